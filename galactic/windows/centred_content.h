#pragma once
// A picture of fixed size in a scroll view that may be wider than it: the
// content gets a clear spacer the view's width, so the picture sits in the
// middle rather than at one side.
#include <algorithm>
#include <string>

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

}  // namespace galactic
