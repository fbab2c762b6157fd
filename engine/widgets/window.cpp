// Windows and confirm boxes.
#include <algorithm>
#include <cmath>

#include "engine/widgets/kit.h"

namespace gui {

namespace {

// Stretches a modal blocker over the whole screen, letterbox included, in
// the frame of the widget it sits under.
void coverScreen(const eng::RectPtr& blocker, const eng::Group& root) {
  // Windows that are not modal have no blocker, so build() and the drag handler can call this for
  // any window.
  if (!blocker) return;
  auto& c = eng::rt().content();
  eng::Vec2 o = root.contentToLocal(0, 0);
  float extra = 400;
  blocker->x = o.x - root.x - extra;
  // The blocker is a child of the root, so the root's own position is taken off to pin it to the
  // screen and not to the widget.
  blocker->y = o.y - root.y - extra;
  // The margin counts on both sides: content 1000 wide gives a blocker 1800 wide, running from
  // -400 to 1400.
  blocker->setSize(float(c.width) + 2 * extra, float(c.height) + 2 * extra);
}

class Window : public Widget {
public:
  WindowOptions o;
  eng::GroupPtr content;
  eng::GroupPtr chrome;  // the close button, above the window's own touch area
  eng::RectPtr blocker;
  // Distance from the window's corner to the touch, taken at the press and held through the drag
  // so the window does not jump under the finger.
  float dragDX = 0, dragDY = 0;

  // A margin of 0 is a real setting; only a negative one falls back to the theme.
  float margin() const { return (o.margin >= 0 ? o.margin : theme().number("window.margin", 10)) * s(); }
  float titleHeight() const { return o.titleBar ? theme().number("window.titleHeight", 34) * s() : 0; }
  float naturalWidth() override { return 0.6f * eng::rt().content().width; }
  float naturalHeight(float) override { return 0.6f * eng::rt().content().height; }
  eng::Group* inner() override { return content.get(); }
  eng::Vec2 innerSize() const override {
    float m = margin();
    // At scale 1 with margin 10 and title height 34, a 300 x 200 window leaves 280 x 146. A window
    // smaller than its margins gives 0, never a negative size for children in %.
    return {std::max(0.f, w - 2 * m), std::max(0.f, h - titleHeight() - 2 * m)};
  }
  std::string getCaption() const override { return o.caption; }
  void putCaption(const std::string& c) override { o.caption = c; }

  // Creates the lasting parts once. build() may run again at any time, and the tests on blocker
  // and content keep it from adding second copies or losing the children held in content.
  void ensureParts() {
    if (o.modal && !blocker) {
      // Beneath the window and as wide as any screen: a touch that begins
      // here is taken, so nothing under the window sees it.
      blocker = rect(root.get(), 0, 0, 1, 1, theme().color("modalDim"));
      root->insertAt(0, blocker);
      makePressable(blocker, {});
    }
    if (!content) {
      // The window's own area takes presses (and drags) below its children.
      std::weak_ptr<Widget> weak = shared_from_this();
      // The callbacks hold the window weakly: they are stored in its own display objects, and a
      // strong pointer there would keep it alive through itself.
      ensureHit({[weak](float x, float y) {
                            auto self = std::static_pointer_cast<Window>(weak.lock());
                            if (!self || !self->alive()) return;
                            self->dragDX = x - self->root->x;
                            self->dragDY = y - self->root->y;
                            Event e;
                            e.phase = "press";
                            e.x = x;
                            e.y = y;
                            // Fired last, since the handler may destroy the window.
                            fire(*self, self->o.onPress, e);
                          },
                          [weak](float x, float y) {
                            auto self = std::static_pointer_cast<Window>(weak.lock());
                            if (!self || !self->alive() || !self->o.draggable) return;
                            self->root->x = x - self->dragDX;
                            self->root->y = y - self->dragDY;
                            // The dragged place replaces the requested one, so the next layout
                            // does not send a window set to "center" back to the middle.
                            self->gx = Len(double(self->root->x));
                            self->gy = Len(double(self->root->y));
                          // The blocker has just moved along with the root and must be put back
                          // over the screen at each drag step.
                          coverScreen(self->blocker, *self->root);
                          },
                          {}});
      chrome = eng::newGroup(root.get());
      content = eng::newGroup(root.get());
    }
  }

  void build() override {
    ensureParts();
    // This group outlives a build, so without clearing it each rebuild would stack another close
    // button.
    chrome->clear();
    coverScreen(blocker, *root);
    const Theme& t = theme();
    float corner = t.number("window.corner", 10) * s();
    eng::Group* g = skin.get();
    if (borderSpec) {
      drawBorder(g, *borderSpec, w, h, s());
    } else {
      panel(g, w, h, corner, o.shadow, true);
    }
    std::weak_ptr<Widget> weak = shared_from_this();
    float th = titleHeight();
    if (o.titleBar) {
      gradient(g, 2, 2, w - 4, th - 2, t.color("buttonTop"), t.color("title"), std::max(0.f, corner - 2), 6);
      rect(g, 2, th, w - 4, 2 * s(), t.color("accent"));
      rect(g, 2, th + 2 * s(), w - 4, 4 * s(), withAlpha(t.color("accent"), 0.18f));
      float fs = t.titleSize * s();
      auto cap = text(g, o.caption, fs, t.color("titleText"), "left", 0, true);
      cap->x = 14 * s();
      cap->y = (th - cap->height()) / 2 + 1;
      // The close button is part of the title bar: with titleBar off, closeButton has no effect.
      if (o.closeButton) {
        // With a title height of 34 at scale 1 the button is 24 square, leaving 5 units above and
        // below it.
        float b = th - 10 * s();
        auto cb = eng::newGroup(chrome.get());
        cb->x = w - b - 6 * s();
        cb->y = 5 * s();
        rect(cb.get(), 0, 0, b, b, Color{0.5f, 0.1f, 0.12f, 0.9f}, 5 * s());
        outline(cb.get(), 0, 0, b, b, Color{1, 0.45f, 0.45f, 0.9f}, 1.2f, 5 * s());
        for (float rot : {45.f, -45.f}) {
          auto bar = eng::newRect(cb.get(), b / 2, b / 2, b * 0.62f, 2.5f * s());
          bar->rotation = rot;
          bar->fill = Color{1, 0.92f, 0.92f, 1};
        }
        auto chit = hitArea(cb.get(), 0, 0, b, b);
        makePressable(chit, {{}, {}, [weak](float x, float y, bool inside) {
                               auto self = std::static_pointer_cast<Window>(weak.lock());
                               // A finger that slides off before lifting cancels the close.
                               if (!self || !self->alive() || !inside) return;
                               Event e;
                               e.phase = "release";
                               e.x = x;
                               e.y = y;
                               fire(*self, self->o.onClose, e);
                             }});
      }
    }
    float m = margin();
    content->x = m;
    content->y = th + m;
    // Children sized in % follow the window.
    for (auto& c : children)
      if (auto cw = find(c)) cw->layout();
  }
};

class ConfirmBox : public Widget {
public:
  ConfirmOptions o;
  eng::RectPtr blocker;
  eng::GroupPtr content;

  float pad() const { return theme().number("box.margin", 16) * s(); }
  float titleRow() const { return std::max(30 * s(), theme().titleSize * s() * 1.5f); }
  float buttonRow() const { return o.buttons.empty() ? 0 : theme().number("button.height", 40) * s(); }
  float naturalWidth() override { return 0.65f * eng::rt().content().width; }
  // Adds up the same spacings that build() and placeButtons() use, so a change there must be made
  // here too. At scale 1 with margin 16, title row 30 and text 40 high it gives 114.8; buttons 40
  // high add 6.4 + 40, making 161.2.
  float naturalHeight(float width) override {
    float p = pad();
    float textH = measure(o.text, theme().fontSize * s(), width - 2 * p).y;
    float hgt = p + titleRow() + p * 0.8f + textH + p;
    if (!o.buttons.empty()) hgt += p * 0.4f + buttonRow();
    return hgt;
  }
  eng::Group* inner() override { return content.get(); }
  std::string getCaption() const override { return o.text; }
  void putCaption(const std::string& c) override { o.text = c; }
  int getIcon() const override { return o.titleIcon; }
  void putIcon(int i) override { o.titleIcon = i; }

  void build() override {
    const Theme& t = theme();
    if (!blocker) {
      blocker = rect(root.get(), 0, 0, 1, 1, t.color("modalDim"));
      root->insertAt(0, blocker);
      makePressable(blocker, {});
    }
    coverScreen(blocker, *root);
    if (!content) {
      ensureHit({});
      content = eng::newGroup(root.get());
    }
    eng::Group* g = skin.get();
    float corner = t.number("box.corner", 12) * s(), p = pad();
    panel(g, w, h, corner, true, true);
    float tr = titleRow();
    // Title strip with its icon.
    gradient(g, 2, 2, w - 4, p + tr - 4, t.color("buttonTop"), t.color("title"), std::max(0.f, corner - 2), 6);
    rect(g, 2, p + tr - 2, w - 4, 2 * s(), t.color("accent"));
    float ix = p;
    // The title moves right only when an icon was really drawn; icon 0 or a missing sheet leaves
    // it at the margin.
    if (auto ic = newIcon(g, o.titleIcon, 28 * s())) {
      ic->anchorX = ic->anchorY = 0;
      ic->x = p;
      ic->y = p / 2 + (tr - 28 * s()) / 2;
      ix += 28 * s() + 10 * s();
    }
    auto title = text(g, o.title, t.titleSize * s(), t.color("titleText"), "left", 0, true);
    title->x = ix;
    title->y = p / 2 + (tr - title->height()) / 2;
    auto body = text(g, o.text, t.fontSize * s(), t.color("text"), "center", w - 2 * p);
    body->x = p;
    body->y = p + tr + p * 0.8f;
    // The box may have a new size, so its buttons are placed again; with no children yet this does
    // nothing.
    placeButtons();
  }

  void placeButtons() {
    size_t n = children.size();
    float p = pad(), gap = 14 * s();
    // At scale 1 and margin 16, a box 400 wide gives two buttons (400 - 32 - 14) / 2 = 177 each,
    // at x 16 and 207. A box 600 wide would give 277, so the cap of 220 applies and the pair is
    // centred from x 73. The floor of 1 avoids dividing by zero without buttons.
    float bw = std::min(220 * s(), (w - 2 * p - gap * float(n ? n - 1 : 0)) / std::max<float>(1, float(n)));
    float total = bw * float(n) + gap * float(n ? n - 1 : 0);
    for (size_t i = 0; i < n; ++i) {
      auto* b = find(children[i]);
      if (!b) continue;
      // Sizes in units are multiplied by the scale again in layout, so it is divided out here;
      // positions are not scaled and go in as they are.
      b->gw = Len(double(bw / s()));
      b->gh = Len(double(buttonRow() / s()));
      b->gx = Len(double((w - total) / 2 + float(i) * (bw + gap)));
      b->gy = Len(double(h - p - buttonRow()));
      b->layout();
    }
  }
};

}  // namespace

Widget* newWindow(const std::string& name, const Parent& parent, WindowOptions o) {
  auto w = std::make_shared<Window>();
  w->kind = "window";
  copyPlace(*w, o.x, o.y, o.width, o.height, o.scale, o.opacity, o.enabled);
  w->borderSpec = o.border;
  w->o = std::move(o);
  auto* win = adopt(name, parent, w);
  if (win->o.fadeIn > 0) {
    win->root->alpha = 0.01f;
    eng::TransitionParams p;
    // The fade ends at the opacity asked for, not at 1.
    p.alpha = win->alpha;
    p.time = win->o.fadeIn;
    // Tied to the root's lifetime, so the fade does not outlast a window destroyed midway.
    eng::rt().transitions().to(win->root, p, eng::Owners(win->root->lifetime()), eng::rt().nowMs());
  }
  return win;
}

Widget* newConfirmBox(const std::string& name, ConfirmOptions o, const Parent& parent) {
  auto b = std::make_shared<ConfirmBox>();
  b->kind = "confirm";
  // The unset height makes the box fit its text through naturalHeight().
  copyPlace(*b, "center", "center", o.width, Len(), o.scale, 1, true);
  b->o = std::move(o);
  auto* box = adopt(name, parent, b);
  // Read back from the widget because the given name may be empty, and the buttons need the one it
  // was registered under.
  std::string boxName = box->name;
  // Buttons are children named "<box>:1" and "<box>:2", so tests reach them by name.
  size_t n = std::min<size_t>(box->o.buttons.size(), 2);
  for (size_t i = 0; i < n; ++i) {
    ButtonOptions bo;
    bo.caption = box->o.buttons[i].caption;
    bo.icon = box->o.buttons[i].icon;
    // The buttons must share the box's scale, since placeButtons() divides their sizes by it.
    bo.scale = box->o.scale;
    int number = int(i + 1);
    bo.onRelease = [boxName, number](const Event&) {
      auto* self = findAs<ConfirmBox>(boxName);
      if (!self) return;
      // Copied out first, because the box that stores it is destroyed before it is called.
      auto done = self->o.onButton;
      auto keep = self->shared_from_this();
      destroy(boxName);  // closed and its name free before the answer runs
      if (done) done(number);
    };
    newShapeButton(boxName + ":" + std::to_string(number), boxName, bo);
  }
  // The buttons were added after the box was adopted, so they still need their places.
  box->placeButtons();
  if (box->o.fadeIn > 0) {
    box->root->alpha = 0.01f;
    eng::TransitionParams tp;
    tp.alpha = 1;
    tp.time = box->o.fadeIn;
    eng::rt().transitions().to(box->root, tp, eng::Owners(box->root->lifetime()), eng::rt().nowMs());
  }
  return box;
}

}  // namespace gui
