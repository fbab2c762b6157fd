#pragma once
// The content area: a canvas of content units letterboxed onto the screen.
// With r = long side / short side in pixels: r > 1.5 gives a short side of 640
// and a long side of ceil(640 r); r < 1.5 a long side of 1024 and a short side
// of ceil(1024 / r); r == 1.5 exactly gives 960 by 683. The game runs in
// landscape, so width is the long side.
namespace eng {

struct ContentArea {
  int width = 0, height = 0;          // content units
  float scale = 1;                    // pixels per content unit
  float offsetX = 0, offsetY = 0;     // letterbox margins in pixels
  int pixelWidth = 0, pixelHeight = 0;
};

ContentArea computeContentArea(int pixelWidth, int pixelHeight);
// Recomputes the letterbox for a new pixel size, keeping the content size.
ContentArea fitContentArea(int width, int height, int pixelWidth, int pixelHeight);

}  // namespace eng
