#pragma once
// Inside the widget kit: the widget base class, the per-runtime registry and
// the painting helpers the kinds share. Game code uses widgets.h only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/widgets/dialogs.h"
#include "engine/widgets/widgets.h"

namespace gui {

struct Theme {
  std::string name = "quorvane";
  std::map<std::string, Color> colors;
  std::map<std::string, float> numbers;  // "window.corner", "button.height", ...
  std::string font = "default", boldFont = "bold";
  float fontSize = 16, titleSize = 18, buttonSize = 16;
  std::map<std::string, std::string> sounds;  // role -> file
  std::string iconSheet = "theme/icons.png";
  Color color(const std::string& key) const;
  float number(const std::string& key, float fallback) const;
};

// Touch plumbing: down runs when a touch begins on the target (the touch is
// then focused on it), move while it moves, up when it ends with whether it
// ended inside the target.
struct PressFns {
  std::function<void(float, float)> down;
  std::function<void(float, float)> move;
  std::function<void(float, float, bool)> up;
};

class Widget : public std::enable_shared_from_this<Widget> {
public:
  virtual ~Widget() = default;

  std::string name;
  std::string kind;
  eng::GroupPtr root;  // in the parent's group, at the widget's top-left corner
  eng::GroupPtr skin;  // everything build() draws; cleared on each build
  // The one touch target of an interactive widget. It lives outside `skin`,
  // so a rebuild during a touch keeps the touch's focus.
  eng::RectPtr hit;
  std::string window;  // the owning window's name, or ""
  std::vector<std::string> children;  // names of widgets inside (windows)

  Len gx, gy, gw, gh;  // geometry as given
  std::optional<float> ownScale;
  float w = 0, h = 0;  // resolved size, units
  bool enabled = true;
  float alpha = 1;
  std::optional<Border> borderSpec;

  float s() const;  // the scale this widget uses
  eng::Group* parentGroup() const { return root ? root->parent() : nullptr; }
  bool alive() const { return root && !root->removed(); }

  // Resolves size and position against the parent, then rebuilds.
  void layout();
  // The size the kind takes when none is given; height fitted to `width`.
  virtual float naturalWidth() { return 120 * s(); }
  virtual float naturalHeight(float /*width*/) { return 40 * s(); }
  // Redraws `skin` for the current size and state.
  virtual void build() {}

  virtual std::string getCaption() const { return {}; }
  virtual void putCaption(const std::string&) {}
  virtual int getIcon() const { return 0; }
  virtual void putIcon(int) {}
  virtual double getValue() const { return 0; }
  virtual void putValue(double) {}
  virtual bool getOn() const { return false; }
  virtual void putOn(bool) {}
  // Windows: the group their children go into and its size.
  virtual eng::Group* inner() { return nullptr; }
  virtual eng::Vec2 innerSize() const { return {w, h}; }
  // Makes the widget's touch target (once) with these handlers; sized by layout().
  void ensureHit(PressFns fns);
  // Called just before the widget leaves the registry.
  virtual void onDestroy() {}
};
using WidgetPtr = std::shared_ptr<Widget>;

struct Kit {
  Theme theme;
  bool themeLoaded = false;
  float scale = 1;
  std::map<std::string, WidgetPtr> widgets;
  int anonymous = 0;
  eng::SheetPtr icons;
  // Text input focus and the on-screen keyboard.
  std::string focused;
  eng::GroupPtr keyboard;
  bool shift = false;
  bool keyListener = false;
  // Native dialogs.
  std::vector<DialogRecord> dialogs;
  std::function<void(int)> dialogDone;
};

Kit& kit();
const Theme& theme();

// Registers a fresh widget: frees the name, places the root in its parent
// and lays it out. Returns the widget, owned by the registry.
template <class T>
T* adopt(const std::string& name, const Parent& parent, std::shared_ptr<T> w);
Widget* registerWidget(const std::string& name, const Parent& parent, WidgetPtr w);
template <class T>
T* adopt(const std::string& name, const Parent& parent, std::shared_ptr<T> w) {
  return static_cast<T*>(registerWidget(name, parent, std::move(w)));
}
template <class T>
T* findAs(const std::string& name) {
  return dynamic_cast<T*>(find(name));
}
void copyPlace(Widget& w, const Len& x, const Len& y, const Len& width, const Len& height,
               const std::optional<float>& scale, float opacity, bool enabled);

// Runs a handler with the widget kept alive, whatever the handler destroys.
void fire(const Widget& w, const Handler& h, Event e);

// Makes `target` a press area (touches and taps on it are consumed).
void makePressable(const eng::DisplayPtr& target, PressFns fns);
// A transparent rectangle that takes touches and taps (both consumed).
eng::RectPtr hitArea(eng::Group* g, float x, float y, float w, float h);

// ---- painting (all sizes in units, already scaled) ----
eng::RectPtr rect(eng::Group* g, float x, float y, float w, float h, Color fill, float corner = 0);
eng::RectPtr outline(eng::Group* g, float x, float y, float w, float h, Color stroke, float width, float corner = 0);
// A vertical gradient from top to bottom colour in bands.
void gradient(eng::Group* g, float x, float y, float w, float h, Color top, Color bottom, float corner, int bands = 8);
eng::CirclePtr disc(eng::Group* g, float cx, float cy, float radius, Color fill);
// The kit's panel: shadow, body with a gradient, edge and corner brackets.
void panel(eng::Group* g, float w, float h, float corner, bool shadow, bool brackets);
// A button plate in one of its states.
void plate(eng::Group* g, float w, float h, float corner, bool pressed, bool enabled, bool selected);
// Draws a border spec around 0,0,w,h.
void drawBorder(eng::Group* g, const Border& b, float w, float h, float scale);
eng::TextPtr text(eng::Group* g, const std::string& s, float size, Color c, const std::string& align = "left",
                  float wrap = 0, bool bold = false);
// Size of a text as it would be drawn.
eng::Vec2 measure(const std::string& s, float size, float wrap = 0, bool bold = false);
Color withAlpha(Color c, float a);

// Runs a button's release as a tap would (nothing when disabled or absent).
void releaseButton(const std::string& name);
// The keyboard closes when its input goes.
void inputDestroyed(const std::string& name);

}  // namespace gui
