#pragma once
// A picture of fixed size in a scroll view that may be wider than it: the
// content gets a clear spacer the view's width, so the picture sits in the
// middle rather than at one side.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/display.h"
#include "engine/widgets/widgets.h"

namespace galactic {

struct CentredContent {
  eng::Group* inner;  // draw the picture here
  float left, viewW;  // where the picture starts, and the content's width
};

// `share` is the part of the window's width the view takes.
inline CentredContent centredContent(eng::Group* content, const std::string& window, float picW, float picH,
                                     float share) {
  float viewW = picW, left = 0;
  if (auto wb = gui::bounds(window)) viewW = std::max(picW, wb->w * share - 10);
  if (viewW > picW) {
    left = (viewW - picW) / 2;
    auto spacer = eng::newRect(content, 0, 0, viewW, picH);
    spacer->anchorX = spacer->anchorY = 0;
    spacer->setFillColor(0, 0, 0, 0);
  }
  auto inner = eng::newGroup(content);
  inner->x = left;
  return {inner.get(), left, viewW};
}

// The view both pictures scroll in: clear of the warp button along the
// window's foot, which takes the lowest fifth.
inline gui::ScrollViewOptions pictureView(eng::GroupPtr content, const char* width) {
  gui::ScrollViewOptions v;
  v.x = "center";
  v.y = "top";
  v.width = width;
  v.height = "79%";
  v.margin = 1;
  v.content = std::move(content);
  v.direction = "both";
  v.scrollBars = true;
  v.paged = false;
  v.border = gui::Border{"inset", 4, 1, {0, 0, 0, 0.6f}, {0.22f, 0.55f, 0.78f, 0.9f}};
  return v;
}

}  // namespace galactic
