#pragma once
// A picture of fixed size shown in a scroll view as wide as the view: the
// picture's group is scaled up so that it fills the view's width (and so
// its height, the view scrolling along it), with a small border all round
// so that an icon at the picture's edge shows whole. Positions inside the
// group stay in the picture's own units.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/display.h"
#include "engine/widgets/widgets.h"

namespace galactic {

struct CentredContent {
  eng::Group* inner;    // draw the picture here, in its own units
  float scale;          // of the inner group
  float border;         // picture units between the content's edge and the picture
  float width, height;  // the content's size in the view
  // Where a point of the picture lies in the content.
  eng::Vec2 shown(float x, float y) const { return {(border + x) * scale, (border + y) * scale}; }
};

// `share` is the part of the window's inner width the view takes.
inline CentredContent centredContent(eng::Group* content, const std::string& window, float picW, float picH,
                                     float share, float border = 12) {
  float k = gui::GUIScale();
  float fullW = picW + 2 * border, fullH = picH + 2 * border;
  float viewW = fullW;
  // The window's margin and the view's are 4 and 1 units.
  if (auto wb = gui::bounds(window)) viewW = (wb->w - 8 * k) * share - 2 * k;
  float scale = std::max(1.f, viewW / fullW);
  auto spacer = eng::newRect(content, 0, 0, fullW * scale, fullH * scale);
  spacer->anchorX = spacer->anchorY = 0;
  spacer->setFillColor(0, 0, 0, 0);
  auto inner = eng::newGroup(content);
  inner->xScale = inner->yScale = scale;
  inner->x = inner->y = border * scale;
  return {inner.get(), scale, border, fullW * scale, fullH * scale};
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
