#pragma once
// The software rasteriser behind the headless target: pictures and shapes
// are drawn straight into a four-byte ARGB surface. SDL's own software
// renderer takes a generic per-pixel path for tinted, faded or stretched
// pictures and allocates for every blended triangle; these loops take four
// pixels at a time and sample stretched or turned pictures on the fly, so no
// scaled copy has to be built in the middle of play.
#include <cstdint>

#include "engine/geometry.h"

struct SDL_Surface;

namespace eng::soft {

enum class Mode { Copy, Blend, Add, Multiply };

// Channels 0..255; a colour of (255, 255, 255, 255) leaves the picture as it is.
struct Tint {
  int r = 255, g = 255, b = 255, a = 255;
  bool identity() const { return (r & g & b & a) == 255; }
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// A target surface with the clip rectangle in force.
struct Canvas {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int width = 0, height = 0;
  PixelRect clip;
  static Canvas of(SDL_Surface* s);
  void setClip(const PixelRect* r);  // nothing = the whole surface
};

// A source picture: ARGB pixels with straight alpha.
struct Source {
  const uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int width = 0, height = 0;
  static Source of(SDL_Surface* s);
};

// Draws the region src (in source pixels) of a picture onto the quad with the
// given corners (target pixels; top-left, top-right, bottom-right,
// bottom-left, a parallelogram), sampling the nearest source pixel.
void drawPicture(Canvas& c, const Source& s, const RectF& src, const Vec2 corners[4], Tint t, Mode m);
// A region given in source pixels, rounded to whole pixels inside the picture.
PixelRect region(const Source& s, const RectF& src);
// The whole pixels an unturned quad covers, as drawPicture places a picture
// of sw x sh source pixels on it; false when the quad is turned or empty.
bool pixelRect(const Vec2 corners[4], int sw, int sh, PixelRect& out, bool& flipX, bool& flipY);
// The source pixels drawPicture takes for a region shown unflipped at w x h,
// written as a w x h picture (pitch in pixels): drawn pixel for pixel, it
// shows exactly what drawing the region itself would.
void sample(const Source& s, PixelRect region, int w, int h, uint32_t* out, int pitch);
// A convex polygon of one colour (target pixels).
void fillConvex(Canvas& c, const Vec2* pts, int n, Tint t, Mode m);
// An axis-aligned rectangle of one colour, edges rounded to whole pixels.
void fillRect(Canvas& c, float x0, float y0, float x1, float y1, Tint t, Mode m);

}  // namespace eng::soft
