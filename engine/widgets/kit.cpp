// The registry, the theme, geometry and the painting helpers of the kit.
#include "engine/widgets/kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"

namespace gui {

// ---- values ----

Len::Len(const char* t) {
  // A null pointer counts as an empty string, and both return early, leaving kind and value at
  // their member defaults.
  std::string s = t ? t : "";
  if (s.empty()) return;
  if (s == "left" || s == "top") {
    kind = Kind::Start;
  } else if (s == "center" || s == "centre") {
    kind = Kind::Center;
  } else if (s == "right" || s == "bottom") {
    kind = Kind::End;
  } else if (s.back() == '%') {
    // The number stays in percent: "50%" stores 50, since strtof stops at the sign, and layout()
    // divides by 100.
    kind = Kind::Percent;
    value = std::strtof(s.c_str(), nullptr);
  } else {
    // Anything else is read as a number. strtof ignores trailing characters and gives 0 when no
    // number leads, so an unknown word becomes 0 units.
    kind = Kind::Units;
    value = std::strtof(s.c_str(), nullptr);
  }
}

bool Border::operator==(const Border& o) const {
  auto same = [](const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  return kind == o.kind && size1 == o.size1 && size2 == o.size2 && same(fill, o.fill) && same(outline, o.outline);
}

// Multiplies the alpha instead of replacing it: a colour with alpha 0.8 and a = 0.5 comes out at
// 0.4.
Color withAlpha(Color c, float a) {
  c.a *= a;
  return c;
}

// Both text() and measure() pass through here, so a '|' breaks the line in what is drawn and in
// what is measured.
std::string lineBreaks(const std::string& t) {
  std::string out = t;
  std::replace(out.begin(), out.end(), '|', '\n');
  return out;
}

// ---- theme ----

Color Theme::color(const std::string& key) const {
  // A key the theme lacks yields opaque magenta, so callers need no check of their own.
  auto it = colors.find(key);
  return it != colors.end() ? it->second : Color{1, 0, 1, 1};
}

float Theme::number(const std::string& key, float fallback) const {
  auto it = numbers.find(key);
  return it != numbers.end() ? it->second : fallback;
}

// The kit lives in the runtime's "gui" service slot and is created on first use. The static_cast
// relies on nothing but a Kit being stored under that name.
Kit& kit() {
  auto& slot = eng::rt().service("gui");
  if (!slot) slot = std::make_shared<Kit>();
  return *static_cast<Kit*>(slot.get());
}

void loadTheme(const std::string& folder) {
  Kit& k = kit();
  // Set before reading, so a missing or broken theme file still counts as loaded and theme() does
  // not try again on each call.
  k.themeLoaded = true;
  Theme t;
  auto textOf = eng::readFile(eng::resourcePath(folder + "/theme.json"));
  if (!textOf) {
    eng::logOnce("widget theme missing: " + folder);
  } else {
    // With exceptions turned off, bad JSON gives a discarded value, which is_object() rejects, and
    // the defaults of Theme stay.
    auto j = nlohmann::json::parse(*textOf, nullptr, false);
    if (j.is_object()) {
      t.name = j.value("name", t.name);
      // operator[] on a missing key inserts null, so an absent section simply fails the
      // is_object() test and is skipped.
      if (auto& f = j["fonts"]; f.is_object()) {
        t.font = f.value("regular", t.font);
        t.boldFont = f.value("bold", t.boldFont);
        t.fontSize = f.value("size", t.fontSize);
        t.titleSize = f.value("titleSize", t.titleSize);
        t.buttonSize = f.value("buttonSize", t.buttonSize);
      }
      if (auto& c = j["colors"]; c.is_object())
        for (auto& [key, v] : c.items())
          if (v.is_array() && v.size() == 4) t.colors[key] = Color{v[0], v[1], v[2], v[3]};
      // Two levels are flattened into one key: a value "corner" inside a section "button" is
      // stored as "button.corner", the form number() must be asked for. Values that are not
      // numbers are dropped.
      if (auto& fr = j["frames"]; fr.is_object())
        for (auto& [kindName, vals] : fr.items())
          for (auto& [key, v] : vals.items())
            if (v.is_number()) t.numbers[kindName + "." + key] = v;
      if (auto& s = j["sounds"]; s.is_object())
        for (auto& [key, v] : s.items()) t.sounds[key] = v;
      if (auto& ic = j["icons"]; ic.is_object()) t.iconSheet = ic.value("sheet", t.iconSheet);
    }
  }
  // The whole theme is replaced, so keys of the former theme that the new one lacks do not linger.
  k.theme = t;
  // The sheet is drawn by the asset generator; until it exists icons draw nothing.
  auto sheet = eng::newImageSheet(t.iconSheet, 32, 32, 256);
  k.icons = sheet->texture ? sheet : nullptr;
}

const Theme& theme() {
  if (!kit().themeLoaded) loadTheme();
  return kit().theme;
}

// Zero and negative values become 1, which keeps the division in shareInUnits() valid. Only the
// number is stored: existing widgets keep their size until their next layout().
void setGUIScale(float s) { kit().scale = s > 0 ? s : 1; }
float GUIScale() { return kit().scale; }

// Divides by the scale because layout() multiplies units by it again. With content 1000 wide, a
// share of 0.5 and scale 2, this returns 250 units, which are laid out as 500. A widget with its
// own scale does not cancel out this way.
eng::Vec2 shareInUnits(float widthShare, float heightShare) {
  const eng::ContentArea& c = eng::rt().content();
  return {widthShare * float(c.width) / GUIScale(), heightShare * float(c.height) / GUIScale()};
}

eng::ImagePtr newIcon(eng::Group* parent, int icon, float size) {
  // Called for its side effect: kit().icons is filled by loadTheme(), so the theme has to be
  // loaded before the sheet is read.
  theme();
  auto& sheet = kit().icons;
  // Icons count from 1, and the upper limit matches the 256 frames requested in loadTheme().
  // Callers must expect null, also when there is no sheet.
  if (icon <= 0 || icon > 256 || !sheet) return nullptr;
  return eng::newImageFromSheet(parent, sheet, icon, size, size);
}

// ---- registry ----

namespace {
void forget(const std::string& name);

// Nearly all by-name access goes through here. The shared pointer it returns keeps the widget
// alive while the caller works on it, even if its entry is removed meanwhile.
WidgetPtr lookup(const std::string& name) {
  auto& ws = kit().widgets;
  auto it = ws.find(name);
  if (it == ws.end()) return nullptr;
  if (!it->second->alive()) {
    // Its display group went with a scene or a map: the name is free again.
    forget(name);
    return nullptr;
  }
  return it->second;
}

void forget(const std::string& name) {
  auto& ws = kit().widgets;
  auto it = ws.find(name);
  if (it == ws.end()) return;
  // This copy keeps the widget alive after its map entry is erased, for the steps below.
  WidgetPtr w = it->second;
  // The entry goes before onDestroy() runs, so code called from there no longer finds the name and
  // cannot start the same removal twice.
  ws.erase(it);
  w->onDestroy();
  inputDestroyed(name);
  // Each child looks for its window in the map to take itself off the children list. This window
  // is already erased, so the list is not changed while the loop walks it.
  for (auto& c : w->children) forget(c);
  // A widget removed on its own must leave its window's list, or the window would later forget
  // whatever new widget had taken that name.
  if (!w->window.empty()) {
    auto p = ws.find(w->window);
    if (p != ws.end()) {
      auto& v = p->second->children;
      v.erase(std::remove(v.begin(), v.end(), name), v.end());
    }
  }
  if (w->root) w->root->removeSelf();
}

// Drops every entry whose group is gone, so names() and exists() agree.
void prune() {
  // Names are collected first because forget() erases from the map, which would invalidate the
  // iterator of the loop. A name that already went with its window is skipped by forget().
  std::vector<std::string> dead;
  for (auto& [n, w] : kit().widgets)
    if (!w->alive()) dead.push_back(n);
  for (auto& n : dead) forget(n);
}
}  // namespace

float Widget::s() const { return ownScale ? *ownScale : GUIScale(); }

// Takes shared ownership of a widget, gives it its groups and lays it out. The raw pointer
// returned is kept valid by the registry entry, so it should not be held past the widget's
// removal.
Widget* registerWidget(const std::string& givenName, const Parent& parent, WidgetPtr w) {
  Kit& k = kit();
  theme();
  // Unnamed widgets get "#widget1", "#widget2" and so on. The leading '#' is what names() and
  // windows() filter out.
  std::string name = givenName.empty() ? "#widget" + std::to_string(++k.anonymous) : givenName;
  if (lookup(name)) forget(name);  // a name in use: the old widget goes first
  w->name = name;
  eng::Group* group = parent.group;
  if (!parent.window.empty()) {
    WidgetPtr win = lookup(parent.window);
    // A widget without an inner group cannot hold others. In that case w->window stays unset too,
    // so layout() measures against the content area.
    if (win && win->inner()) {
      group = win->inner();
      w->window = parent.window;
      win->children.push_back(name);
    } else {
      eng::logOnce("widget " + name + ": no window named " + parent.window + ", placed on the stage");
    }
  }
  w->root = eng::newGroup(group);  // null: the stage overlay
  w->root->name = name;
  w->root->str["widget"] = w->kind;
  // The skin holds what build() paints and is cleared on each layout, while the root persists and
  // carries position, alpha and the hit area.
  w->skin = eng::newGroup(w->root.get());
  w->root->alpha = w->alpha;
  // Entered before layout(), so code run by build() can already find the widget by name. layout()
  // itself needs the root and skin made above.
  k.widgets[name] = w;
  w->layout();
  return w.get();
}

// Only stores the values. They take effect when registerWidget() copies the alpha to the root and
// runs layout().
void copyPlace(Widget& w, const Len& x, const Len& y, const Len& width, const Len& height,
               const std::optional<float>& scale, float opacity, bool enabled) {
  w.gx = x;
  w.gy = y;
  w.gw = width;
  w.gh = height;
  w.ownScale = scale;
  w.alpha = opacity;
  w.enabled = enabled;
}

// Works out size, then position, then repaints from scratch. The order matters: height may depend
// on width, alignment needs the size, and build() paints with the final w and h.
void Widget::layout() {
  if (!alive()) return;
  // The parent's extent: a window's inner area, else the content area.
  float pw = float(eng::rt().content().width), ph = float(eng::rt().content().height);
  if (!window.empty())
    if (auto win = lookup(window)) {
      auto in = win->innerSize();
      pw = in.x;
      ph = in.y;
    }
  // Units are scaled, percentages are not: 100 units at scale 1.5 give 150, while 50% of an 800
  // wide parent gives 400 at any scale. Other kinds fall back to the natural size.
  auto size = [&](const Len& l, float extent, float natural) {
    switch (l.kind) {
      case Len::Kind::Units: return l.value * s();
      case Len::Kind::Percent: return l.value / 100.f * extent;
      default: return natural;
    }
  };
  w = std::max(0.f, size(gw, pw, naturalWidth()));
  // The natural height is asked for with the width just found, as wrapped text needs.
  h = std::max(0.f, size(gh, ph, gh.isAuto() ? naturalHeight(w) : 0));
  // Unlike sizes, positions in units are not multiplied by the scale; moveBy() relies on this when
  // it stores root coordinates. Kinds not listed are centred: a width of 200 in 800 lands at 300.
  auto place = [&](const Len& l, float extent, float own) {
    switch (l.kind) {
      case Len::Kind::Units: return l.value;
      case Len::Kind::Percent: return l.value / 100.f * extent;
      case Len::Kind::Start: return 0.f;
      case Len::Kind::End: return extent - own;
      default: return (extent - own) / 2;
    }
  };
  root->x = place(gx, pw, w);
  root->y = place(gy, ph, h);
  skin->clear();
  // The hit area belongs to the root, so clearing the skin leaves it and a press in progress in
  // place; only its size needs to follow.
  if (hit) hit->setSize(w, h);
  build();
}

// Only the first call has an effect. Later calls from a rebuild drop their fns, so the callbacks
// should read the widget's current state and not capture values that a layout may change.
void Widget::ensureHit(PressFns fns) {
  if (hit) return;
  hit = hitArea(root.get(), 0, 0, w, h);
  makePressable(hit, std::move(fns));
}

bool exists(const std::string& name) { return lookup(name) != nullptr; }
Widget* find(const std::string& name) { return lookup(name).get(); }
void destroy(const std::string& name) {
  if (lookup(name)) forget(name);
}

std::vector<std::string> names() {
  prune();
  std::vector<std::string> out;
  for (auto& [n, w] : kit().widgets)
    if (n[0] != '#') out.push_back(n);
  return out;
}

namespace {
// The child places from the stage down to an object: the order of two such
// paths is the order in which the objects are drawn.
std::vector<size_t> drawPath(const eng::DisplayObject* o) {
  std::vector<size_t> path;
  // Climbs one level per turn: o becomes the group just searched and p its parent, until a group
  // has no parent.
  for (const eng::Group* p = o->parent(); p; o = p, p = p->parent()) {
    const auto& ch = p->children();
    path.push_back(size_t(std::find_if(ch.begin(), ch.end(), [&](const auto& c) { return c.get() == o; }) - ch.begin()));
  }
  // Indices were gathered from the object upwards. An object at place 1 in a group at place 2
  // gives {1, 2}, turned here into {2, 1}.
  std::reverse(path.begin(), path.end());
  return path;
}
}  // namespace

std::vector<std::string> windows() {
  prune();
  std::vector<std::pair<std::vector<size_t>, std::string>> found;
  for (auto& [n, w] : kit().widgets)
    if (n[0] != '#' && w->kind == "window") found.push_back({drawPath(w->root.get()), n});
  // Vectors compare element by element, so {0, 5} sorts before {1, 0}, and a path that is the
  // start of another comes first. The result runs from the rearmost window to the frontmost.
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

std::string kind(const std::string& name) {
  auto w = lookup(name);
  return w ? w->kind : "";
}

void setCaption(const std::string& name, const std::string& c) {
  if (auto w = lookup(name)) {
    w->putCaption(c);
    w->layout();
  }
}
std::string caption(const std::string& name) {
  auto w = lookup(name);
  return w ? w->getCaption() : "";
}
void setIcon(const std::string& name, int icon) {
  if (auto w = lookup(name)) {
    w->putIcon(icon);
    w->layout();
  }
}
int icon(const std::string& name) {
  auto w = lookup(name);
  return w ? w->getIcon() : 0;
}
void setEnabled(const std::string& name, bool on) {
  // An unchanged state returns without a layout, so repeated calls do not rebuild the skin.
  if (auto w = lookup(name); w && w->enabled != on) {
    w->enabled = on;
    w->layout();
  }
}
bool isEnabled(const std::string& name) {
  auto w = lookup(name);
  return w && w->enabled;
}
void setOpacity(const std::string& name, float a) {
  if (auto w = lookup(name)) {
    w->alpha = a;
    // Alpha sits on the root and covers skin and contents together, so no repaint is needed.
    w->root->alpha = a;
  }
}
float opacity(const std::string& name) {
  auto w = lookup(name);
  return w ? w->alpha : 0;
}
void setVisible(const std::string& name, bool on) {
  if (auto w = lookup(name)) w->root->isVisible = on;
}
bool isVisible(const std::string& name) {
  auto w = lookup(name);
  return w && w->root->isShown();
}
void setSize(const std::string& name, Len width, Len height) {
  if (auto w = lookup(name)) {
    w->gw = width;
    w->gh = height;
    w->layout();
  }
}
void setWidth(const std::string& name, Len width) {
  if (auto w = lookup(name)) {
    w->gw = width;
    // Divided by the scale because layout() multiplies by it again: a height of 90 at scale 1.5 is
    // stored as 60 units. From then on the height is fixed and no longer follows the content.
    if (w->gh.isAuto()) w->gh = Len(double(w->h / w->s()));  // keep the height it has
    w->layout();
  }
}
void setPosition(const std::string& name, Len x, Len y) {
  if (auto w = lookup(name)) {
    w->gx = x;
    w->gy = y;
    w->layout();
  }
}
// Moves the root directly, then stores the result as units so that the next layout() does not undo
// it. A centred widget at x = 300 moved by 20 becomes fixed at 320 and no longer follows its
// parent's size.
void moveBy(const std::string& name, float dx, float dy) {
  if (auto w = lookup(name)) {
    w->root->x += dx;
    w->root->y += dy;
    w->gx = Len(double(w->root->x));
    w->gy = Len(double(w->root->y));
  }
}
std::optional<eng::Vec2> position(const std::string& name) {
  auto w = lookup(name);
  if (!w) return std::nullopt;
  return eng::Vec2{w->root->x, w->root->y};
}
std::optional<eng::RectF> bounds(const std::string& name) {
  auto w = lookup(name);
  if (!w) return std::nullopt;
  // position() is relative to the parent group; this takes the widget's own rectangle through the
  // world transform, so parent offsets and scaling count.
  return eng::boundsOf(w->root->worldTransform(), eng::RectF{0, 0, w->w, w->h});
}
void setBorder(const std::string& name, const Border& b) {
  if (auto w = lookup(name)) {
    w->borderSpec = b;
    w->layout();
  }
}
std::optional<Border> border(const std::string& name) {
  auto w = lookup(name);
  if (!w) return std::nullopt;
  return w->borderSpec;
}
void toFront(const std::string& name) {
  // This changes the child order, and so also the order windows() reports.
  if (auto w = lookup(name)) w->root->toFront();
}
eng::Group* contentGroup(const std::string& name) {
  auto w = lookup(name);
  return w ? w->inner() : nullptr;
}
void setValue(const std::string& name, double v) {
  if (auto w = lookup(name)) {
    w->putValue(v);
    w->layout();
  }
}
double value(const std::string& name) {
  auto w = lookup(name);
  return w ? w->getValue() : 0;
}
void setOn(const std::string& name, bool on) {
  if (auto w = lookup(name)) {
    w->putOn(on);
    w->layout();
  }
}
bool isOn(const std::string& name) {
  auto w = lookup(name);
  return w && w->getOn();
}
void setText(const std::string& name, const std::string& t) { setCaption(name, t); }
std::string text(const std::string& name) { return caption(name); }

// ---- events ----

void fire(const Widget& w, const Handler& h, Event e) {
  if (!h) return;
  // Holds the widget through the callback, which may destroy it by name. shared_from_this()
  // requires that a shared pointer already owns the widget.
  auto keep = const_cast<Widget&>(w).shared_from_this();
  // The event is a copy, so filling in the name does not touch the caller's; a name already set is
  // kept.
  if (e.name.empty()) e.name = w.name;
  Handler copy = h;  // the widget may be destroyed, and its handler with it
  copy(e);
}

void makePressable(const eng::DisplayPtr& target, PressFns fns) {
  // The listener is stored on the target itself; a strong pointer captured in it would form a
  // cycle and keep the target from being freed.
  std::weak_ptr<eng::DisplayObject> weak = target;
  target->addTouchListener([weak, fns](const eng::TouchEvent& e) {
    // The lock also keeps the target alive if a callback below removes it from the display.
    auto t = weak.lock();
    if (!t) return true;
    switch (e.phase) {
      case eng::TouchPhase::Began:
        eng::rt().input().setFocus(t, e.id);
        if (fns.down) fns.down(e.x, e.y);
        break;
      case eng::TouchPhase::Moved:
        if (fns.move) fns.move(e.x, e.y);
        break;
      case eng::TouchPhase::Ended:
      case eng::TouchPhase::Cancelled: {
        // up() runs for a cancelled touch as well, so the pressed look can be undone, but then
        // inside is false and the release does not count as a click.
        auto b = t->contentBounds();
        bool inside = e.phase == eng::TouchPhase::Ended && b && b->contains(e.x, e.y);
        if (fns.up) fns.up(e.x, e.y, inside);
        break;
      }
    }
    return true;
  });
  // Taps are a separate event from touches, so they are consumed too and do not pass on to what
  // lies behind.
  target->addTapListener([](const eng::TapEvent&) { return true; });
}

eng::RectPtr hitArea(eng::Group* g, float x, float y, float w, float h) {
  auto r = eng::newRect(g, x, y, w, h);
  // With both anchors at 0, x and y mean the top left corner, as in the painting helpers below.
  r->anchorX = r->anchorY = 0;
  r->fill = {0, 0, 0, 0};  // drawn as nothing, but shown, so taps stop here
  return r;
}

// ---- painting ----

eng::RectPtr rect(eng::Group* g, float x, float y, float w, float h, Color fill, float corner) {
  auto r = eng::newRect(g, x, y, w, h);
  r->anchorX = r->anchorY = 0;
  r->fill = fill;
  r->cornerRadius = corner;
  return r;
}

eng::RectPtr outline(eng::Group* g, float x, float y, float w, float h, Color stroke, float width, float corner) {
  auto r = rect(g, x, y, w, h, {0, 0, 0, 0}, corner);
  r->stroke = stroke;
  r->strokeWidth = width;
  return r;
}

void gradient(eng::Group* g, float x, float y, float w, float h, Color top, Color bottom, float corner, int bands) {
  // Horizontal strips of the rounded shape, each an exact slice of its outline.
  if (w <= 0 || h <= 0) return;
  // The corner may not exceed half of either side: a 40 by 20 area with corner 16 uses 10.
  float r = std::min({corner, w / 2, h / 2});
  // How far the rounded edge is drawn in at height yy, from the circle equation. With r = 10 and
  // yy = 2, dy is 8 and the inset 10 - sqrt(36) = 4; between the corners dy is 0 and so is the
  // inset. The max keeps rounding from putting a negative number under the root.
  auto inset = [&](float yy) {
    float dy = yy < r ? r - yy : yy > h - r ? yy - (h - r) : 0;
    return r - std::sqrt(std::max(0.f, r * r - dy * dy));
  };
  // Tall areas get more strips, so no step between them shows.
  bands = std::max({1, bands, int(h / 4)});
  for (int i = 0; i < bands; ++i) {
    float y0 = h * float(i) / float(bands), y1 = h * float(i + 1) / float(bands);
    // Colour is taken at the middle of the strip, so with 6 strips the first is at 1/12 and
    // neither end colour is reached in full.
    float t = (float(i) + 0.5f) / float(bands);
    Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
            top.a + (bottom.a - top.a) * t};
    std::vector<eng::Vec2> pts;
    const int steps = 4;
    // Down the left edge here, then up the right edge below, so the points run round the strip
    // without crossing.
    for (int k = 0; k <= steps; ++k) {
      float yy = y0 + (y1 - y0) * float(k) / steps;
      pts.push_back({x + inset(yy), y + yy});
    }
    for (int k = steps; k >= 0; --k) {
      float yy = y0 + (y1 - y0) * float(k) / steps;
      pts.push_back({x + w - inset(yy), y + yy});
    }
    // In a top corner the first point is not the leftmost, because the edge widens downwards. The
    // polygon is therefore placed by the smallest x and y of its points.
    float minX = pts[0].x, minY = pts[0].y;
    for (auto& p : pts) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
    }
    auto poly = eng::newPolygon(g, minX, minY, pts);
    poly->anchorX = poly->anchorY = 0;
    poly->fill = c;
  }
}

eng::CirclePtr disc(eng::Group* g, float cx, float cy, float radius, Color fill) {
  auto c = eng::newCircle(g, cx, cy, radius);
  c->fill = fill;
  return c;
}

// Later shapes cover earlier ones, so the calls run from back to front: shadows, glow, body,
// gradient, edges, brackets.
void panel(eng::Group* g, float w, float h, float corner, bool shadow, bool brackets) {
  const Theme& t = theme();
  if (shadow) {
    rect(g, 3, 6, w + 2, h + 2, withAlpha(t.color("shadow"), 0.6f), corner + 2);
    rect(g, -2, 2, w + 4, h + 4, withAlpha(t.color("shadow"), 0.35f), corner + 3);
  }
  outline(g, -2, -2, w + 4, h + 4, t.color("panelGlow"), 3, corner + 2);
  // The body hides what lies beneath; the theme's alpha only tints it.
  rect(g, 0, 0, w, h, withAlpha(t.color("panel"), 0.9f), corner);
  gradient(g, 0, 0, w, h, t.color("panelLight"), t.color("panel"), corner);
  outline(g, 0, 0, w, h, t.color("panelEdge"), 1.5f, corner);
  outline(g, 3, 3, w - 6, h - 6, withAlpha(t.color("panelEdge"), 0.25f), 1, std::max(0.f, corner - 3));
  if (!brackets) return;
  Color a = t.color("accent");
  // Brackets shrink on small panels: 60 by 200 gives min(18, 12, 40) = 12. The offsets of corner *
  // 0.3 below keep them clear of the rounding.
  float L = std::min({18.f, w / 5, h / 5}), th = 2.5f, o = 1;
  // Bright corner brackets give the frame its instrument-panel look.
  rect(g, o, o + corner * 0.3f, th, L, a);
  rect(g, o + corner * 0.3f, o, L, th, a);
  rect(g, w - o - th, o + corner * 0.3f, th, L, a);
  rect(g, w - o - L - corner * 0.3f, o, L, th, a);
  rect(g, o, h - o - L - corner * 0.3f, th, L, a);
  rect(g, o + corner * 0.3f, h - o - th, L, th, a);
  rect(g, w - o - th, h - o - L - corner * 0.3f, th, L, a);
  rect(g, w - o - L - corner * 0.3f, h - o - th, L, th, a);
}

void plate(eng::Group* g, float w, float h, float corner, bool pressed, bool enabled, bool selected) {
  const Theme& t = theme();
  rect(g, 1, 3, w, h, withAlpha(t.color("shadow"), 0.5f), corner);
  // A disabled plate is flat and returns here, so pressed and selected have no effect on it.
  if (!enabled) {
    rect(g, 0, 0, w, h, t.color("buttonDisabled"), corner);
    outline(g, 0, 0, w, h, withAlpha(t.color("buttonEdge"), 0.3f), 1.2f, corner);
    return;
  }
  // A selected plate that is not pressed takes the pressed colour only at its top and keeps the
  // normal one at the bottom.
  Color top = pressed || selected ? t.color("buttonPressed") : t.color("buttonTop");
  Color bottom = pressed ? withAlpha(t.color("buttonPressed"), 0.85f) : t.color("button");
  gradient(g, 0, 0, w, h, top, bottom, corner, 6);
  // Gloss on the upper half.
  rect(g, 2, 2, w - 4, h * 0.45f, Color{1, 1, 1, pressed ? 0.04f : 0.09f}, std::max(0.f, corner - 2));
  outline(g, 0, 0, w, h, selected ? t.color("marker") : t.color("buttonEdge"), selected ? 2.f : 1.4f, corner);
}

void drawBorder(eng::Group* g, const Border& b, float w, float h, float scale) {
  float corner = b.size1 * scale, width = b.size2 * scale;
  // The shadow is only an addition: fill and outline still follow below for this kind.
  if (b.kind == "shadow") rect(g, 3 * scale, 4 * scale, w, h, theme().color("shadow"), corner);
  if (b.kind == "inset") {
    // An inset always has a back: a fully transparent fill is replaced by the theme's input
    // colour, whereas other kinds then draw no fill.
    rect(g, 0, 0, w, h, b.fill.a > 0 ? b.fill : theme().color("inputBack"), corner);
    // Dark upper rim, light lower rim: the plate sits below its frame.
    rect(g, 0, 0, w, std::min(h, 3 * scale), Color{0, 0, 0, 0.45f}, corner);
    rect(g, 0, h - std::min(h, 1.5f * scale), w, std::min(h, 1.5f * scale), Color{1, 1, 1, 0.12f}, corner);
  } else if (b.fill.a > 0) {
    rect(g, 0, 0, w, h, b.fill, corner);
  }
  if (b.outline.a > 0 && width > 0) outline(g, 0, 0, w, h, b.outline, width, corner);
}

eng::TextPtr text(eng::Group* g, const std::string& s, float size, Color c, const std::string& align, float wrap,
                  bool bold) {
  auto t = eng::newText(g, lineBreaks(s), 0, 0, bold ? theme().boldFont : theme().font, size, wrap, align);
  t->anchorX = t->anchorY = 0;
  t->color = c;
  return t;
}

// Gives the room text() would take with the same arguments. An empty string has no width but keeps
// one line of height: size 20 gives {0, 24}.
eng::Vec2 measure(const std::string& s, float size, float wrap, bool bold) {
  // Too long to draw is too long to measure: it takes no room.
  if (s.empty() || s.size() > eng::MAX_DRAWN_TEXT_BYTES) return {0, size * 1.2f};
  // A local text object with no group, used only for its metrics. Line breaks, font, size and wrap
  // must match those in text(), or layouts would not fit what is drawn.
  eng::Text t;
  t.text = lineBreaks(s);
  t.font = bold ? theme().boldFont : theme().font;
  t.fontSize = size;
  t.wrapWidth = wrap;
  float hgt = t.height();
  // A text ending in a line break still takes its empty last line.
  return {t.width(), std::max(hgt, size * 1.2f)};
}

}  // namespace gui
