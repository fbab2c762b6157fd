// Sliders, progress bars, switches, radio buttons, check boxes, text inputs
// and the kit's on-screen keyboard.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/widgets/kit.h"

namespace gui {

namespace {

// Draws and runs the widgets that hold a value, and the text entry they share. A touch stores the
// new value, calls layout() to redraw and then fires the event, so a callback sees the finished
// state. Text entry has one focus at a time: kit() keeps the focused input's name, the shift state
// and the keyboard's group, while board() keeps the key boxes and the listener's lifetime.
// openKeyboard() sets these up and closeKeyboard() takes them down. Screen keys, physical keys and
// typeText() all change the text through insert(), which applies the input's allowed characters.
template <class T>
void place(T& w, const auto& o) {
  copyPlace(w, o.x, o.y, o.width, o.height, o.scale, o.opacity, o.enabled);
}

// Fourteen significant digits hide binary rounding and drop trailing zeros: 0.1 + 0.2 is shown as
// 0.3 and 5.0 as 5.
std::string shortNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

// A role the theme gives no sound for is silently skipped.
void playThemeSound(const std::string& role) {
  auto it = theme().sounds.find(role);
  if (it == theme().sounds.end()) return;
  // Loaded once per runtime; a missing file stays silent.
  auto& slot = eng::rt().service("gui.sound." + role);
  // The slot holds a pointer to the SoundPtr, not the sound itself. It is therefore filled even
  // when loading failed, and the load is not tried again at each touch.
  if (!slot) slot = std::make_shared<eng::SoundPtr>(eng::rt().audio().load(it->second));
  auto& snd = *static_cast<eng::SoundPtr*>(slot.get());
  // Played for the app's owner and not the widget's, so the sound does not depend on the widget
  // staying alive.
  if (snd) eng::rt().audio().play(snd, {}, eng::Owners(eng::rt().appOwner()), eng::rt().nowMs());
}

// A knob on a track, horizontal or vertical. fractionOf() and valueAt() are inverses of each
// other, apart from snapping and clamping, and must be changed together. min may be greater than
// max.
class Slider : public Widget {
public:
  SliderOptions o;
  bool dragging = false;
  float naturalWidth() override { return o.vertical ? 44 * s() : 240 * s(); }
  float naturalHeight(float) override { return o.vertical ? 240 * s() : 44 * s(); }
  double getValue() const override { return o.value; }
  void putValue(double v) override { o.value = snap(v); }
  // Steps are counted from o.min, and the ends can be reached even when they are not on a step.
  // With 0 to 10 in steps of 4, a value of 9 goes to 8, while 10 rounds to 12 and is clamped back
  // to 10.
  double snap(double v) const {
    // std::clamp needs its bounds in order, so a range given backwards is sorted first.
    double lo = std::min(o.min, o.max), hi = std::max(o.min, o.max);
    if (o.step > 0) v = o.min + std::round((v - o.min) / o.step) * o.step;
    return std::clamp(v, lo, hi);
  }
  float knob() const { return 11 * s(); }
  // The track is shorter by the knob's radius at each end so the knob stays inside the widget: 240
  // units leave 218. It is at least 1 because valueAt() divides by it.
  float length() const { return std::max(1.f, (o.vertical ? h : w) - 2 * knob()); }
  // Fraction along the track from its start (left, or top when vertical).
  float fractionOf(double v) const {
    double span = o.max - o.min;
    // An empty range puts the knob at fraction 0 and avoids a division by zero.
    float f = span != 0 ? float((v - o.min) / span) : 0;
    // Vertical sliders grow upwards; reversed flips either way.
    if (o.vertical != o.reversed) f = 1 - f;
    return std::clamp(f, 0.f, 1.f);
  }
  // At scale 1 in a slider 240 wide, a touch 120 from the left gives (120 - 11) / 218 = 0.5, so a
  // range of 0 to 10 yields 5. Touches beyond the track's ends count as the ends.
  double valueAt(float cx, float cy) const {
    eng::Vec2 l = root->contentToLocal(cx, cy);
    float along = o.vertical ? l.y - root->y : l.x - root->x;
    float f = std::clamp((along - knob()) / length(), 0.f, 1.f);
    // The same flip as in fractionOf(); if the two differed, the knob would move away from the
    // finger.
    if (o.vertical != o.reversed) f = 1 - f;
    return snap(o.min + f * (o.max - o.min));
  }
  void moveTo(float x, float y) {
    double v = valueAt(x, y);
    // With snapping, many small moves land on the same value. These neither redraw nor fire an
    // event.
    if (v == o.value) return;
    o.value = v;
    layout();
    Event e;
    e.phase = "change";
    e.value = v;
    fire(*this, o.onChange, e);
  }
  // Draws from the bottom up: a shifted shadow, the coloured rim, a light cap and a small centre
  // dot.
  void knobAt(eng::Group* g, float cx, float cy, float k) {
    const Theme& t = theme();
    disc(g, cx + 1, cy + 2, k, withAlpha(t.color("shadow"), 0.6f));
    disc(g, cx, cy, k, enabled ? t.color("accent") : t.color("off"));
    disc(g, cx, cy - k * 0.15f, k * 0.72f, Color{1, 1, 1, enabled ? 0.9f : 0.5f});
    disc(g, cx, cy, k * 0.3f, enabled ? t.color("accent") : t.color("off"));
  }
  void build() override {
    const Theme& t = theme();
    eng::Group* g = skin.get();
    float k = knob(), tr = 6 * s();
    float pos = k + fractionOf(o.value) * length();
    float fromStart = fractionOf(o.vertical != o.reversed ? o.max : o.min) * length() + k;
    Color fill = enabled ? t.color("fillBar") : t.color("off");
    if (o.vertical) {
      float cx = w / 2;
      rect(g, cx - tr / 2, k, tr, length(), t.color("track"), tr / 2);
      outline(g, cx - tr / 2, k, tr, length(), withAlpha(t.color("panelEdge"), 0.6f), 1, tr / 2);
      float a = std::min(pos, fromStart), b = std::max(pos, fromStart);
      rect(g, cx - tr / 2, a, tr, b - a, fill, tr / 2);
      // The 1e-9 saves the last tick when adding up overshoots the end: three times 0.1 comes out
      // slightly above 0.3. The test for positive ticks also keeps the loop from running without
      // end.
      if (o.ticks > 0 && o.max != o.min)
        for (double v = std::min(o.min, o.max); v <= std::max(o.min, o.max) + 1e-9; v += o.ticks)
          rect(g, cx + tr, k + fractionOf(v) * length() - 0.5f, 6 * s(), 1.2f, withAlpha(t.color("textDim"), 0.8f));
      knobAt(g, cx, pos, k);
    } else {
      float cy = h / 2;
      rect(g, k, cy - tr / 2, length(), tr, t.color("track"), tr / 2);
      outline(g, k, cy - tr / 2, length(), tr, withAlpha(t.color("panelEdge"), 0.6f), 1, tr / 2);
      float a = std::min(pos, fromStart), b = std::max(pos, fromStart);
      rect(g, a, cy - tr / 2, b - a, tr, fill, tr / 2);
      if (o.ticks > 0 && o.max != o.min)
        for (double v = std::min(o.min, o.max); v <= std::max(o.min, o.max) + 1e-9; v += o.ticks)
          rect(g, k + fractionOf(v) * length() - 0.5f, cy + tr, 1.2f, 6 * s(), withAlpha(t.color("textDim"), 0.8f));
      knobAt(g, pos, cy, k);
    }
    // The value bubble shows only during a drag, above the knob or, on a vertical slider, to the
    // right of it.
    if (dragging && o.bubble) {
      std::string label = shortNumber(o.value);
      float fs = 14 * s();
      auto sz = measure(label, fs, 0, true);
      float bw = sz.x + 14 * s(), bh = sz.y + 6 * s();
      float bx = o.vertical ? w / 2 + k + 6 * s() : pos - bw / 2;
      float by = o.vertical ? pos - bh / 2 : h / 2 - k - bh - 6 * s();
      rect(g, bx, by, bw, bh, t.color("panelLight"), 5 * s());
      outline(g, bx, by, bw, bh, t.color("accent"), 1.2f, 5 * s());
      auto tx = text(g, label, fs, t.color("titleText"), "left", 0, true);
      tx->x = bx + 7 * s();
      tx->y = by + 3 * s();
    }
    std::weak_ptr<Widget> weak = shared_from_this();
    // Yields the slider only while it exists and is enabled, so a slider disabled in the middle of
    // a drag stops following the finger.
    auto self = [weak] {
      auto p = std::static_pointer_cast<Slider>(weak.lock());
      return p && p->alive() && p->enabled ? p : nullptr;
    };
    ensureHit({[self](float x, float y) {
                 if (auto v = self()) {
                   v->dragging = true;
                   // Laid out before the move because moveTo() returns early when the value stays
                   // the same, and the bubble would then not appear.
                   v->layout();
                   v->moveTo(x, y);
                 }
               },
               [self](float x, float y) {
                 if (auto v = self(); v && v->dragging) v->moveTo(x, y);
               },
               [weak](float, float, bool) {
                 // Uses the weak pointer and not self(), which is null for a disabled slider;
                 // otherwise one disabled while held would keep its dragging state.
                 auto v = std::static_pointer_cast<Slider>(weak.lock());
                 if (!v || !v->alive()) return;
                 v->dragging = false;
                 v->layout();
               }});
  }
};

// Shows a value where 1 is a full bar, with an optional text from the formatter on top.
class ProgressBar : public Widget {
public:
  ProgressOptions o;
  float fs() const { return (o.fontSize > 0 ? o.fontSize : theme().fontSize * 0.85f) * s(); }
  float naturalWidth() override { return 240 * s(); }
  float naturalHeight(float) override { return std::max(20 * s(), fs() * 1.5f); }
  double getValue() const override { return o.value; }
  // Only negative values are cut off. A value of 1.2 is kept and handed to the formatter, while
  // the bar is drawn full.
  void putValue(double v) override { o.value = std::max(0.0, v); }
  std::string getCaption() const override { return o.formatter ? o.formatter(o.value) : ""; }
  void build() override {
    const Theme& t = theme();
    eng::Group* g = skin.get();
    float r = std::min(h / 2, 6 * s());
    rect(g, 0, 0, w, h, t.color("track"), r);
    float f = float(std::clamp(o.value, 0.0, 1.0));
    float inset = 2 * s();
    if (f > 0) {
      // The fill is never narrower than its two rounded ends. For a bar 240 wide at scale 1 with r
      // = 6, a value of 0.01 would give 2.36 and is drawn 12 wide.
      float fw = std::max(2 * r, (w - 2 * inset) * f);
      gradient(g, inset, inset, fw, h - 2 * inset, t.color("fillBarTop"), t.color("fillBar"), std::max(0.f, r - inset), 5);
      rect(g, inset + 2, inset + 1, std::max(0.f, fw - 4), (h - 2 * inset) * 0.35f, Color{1, 1, 1, 0.18f}, r / 2);
    }
    outline(g, 0, 0, w, h, t.color("panelEdge"), 1.2f, r);
    std::string label = getCaption();
    if (!label.empty()) {
      // The shadow is created first so it lies beneath, but is placed last, since its position is
      // taken from the centred label.
      auto sh = text(g, label, fs(), Color{0, 0, 0, 0.8f}, "left", 0, true);
      auto tx = text(g, label, fs(), o.color ? *o.color : t.color("titleText"), "left", 0, true);
      tx->x = (w - tx->width()) / 2;
      tx->y = (h - tx->height()) / 2;
      sh->x = tx->x + 1;
      sh->y = tx->y + 1;
    }
    // Without a press handler the bar gets no hit area.
    if (!o.onPress) return;
    std::weak_ptr<Widget> weak = shared_from_this();
    ensureHit({[weak](float x, float y) {
                 auto v = std::static_pointer_cast<ProgressBar>(weak.lock());
                 if (!v || !v->alive() || !v->enabled) return;
                 Event e;
                 e.phase = "press";
                 e.x = x;
                 e.y = y;
                 e.value = v->o.value;
                 fire(*v, v->o.onPress, e);
               },
               {},
               {}});
  }
};

// Switches, radio buttons and check boxes: a two-state widget toggled on release.
class Toggle : public Widget {
public:
  // The style decides the drawing, the natural size, whether others are turned off and the phase
  // name in the event.
  enum class Style { Switch, Radio, Check } style = Style::Switch;
  bool on = false;
  std::string caption, group;
  float fontSize = 0;
  Handler handler;
  float fs() const { return (fontSize > 0 ? fontSize : theme().fontSize) * s(); }
  float mark() const { return style == Style::Switch ? 30 * s() : fs() * 1.3f; }
  float naturalWidth() override {
    if (style == Style::Switch) return 62 * s();
    // The gap of 10 units is the one build() leaves between the mark and the caption.
    return mark() + (caption.empty() ? 0 : 10 * s() + measure(caption, fs()).x);
  }
  float naturalHeight(float) override { return style == Style::Switch ? 32 * s() : std::max(mark(), fs() * 1.3f); }
  bool getOn() const override { return on; }
  // A radio button that goes on first turns off the others of its group. The caller lays out this
  // widget, while offOthers() lays out those it changes.
  void putOn(bool v) override {
    if (v && style == Style::Radio) offOthers();
    on = v;
  }
  std::string getCaption() const override { return caption; }
  void putCaption(const std::string& c) override { caption = c; }
  // Only radio buttons with exactly the same group name are touched, and no events are fired for
  // those turned off.
  void offOthers() {
    for (auto& n : names())
      if (auto* r = findAs<Toggle>(n); r && r != this && r->style == Style::Radio && r->group == group && r->on) {
        r->on = false;
        r->layout();
      }
  }
  void build() override {
    const Theme& t = theme();
    eng::Group* g = skin.get();
    float a = enabled ? 1.f : 0.4f;
    if (style == Style::Switch) {
      float r = h / 2;
      rect(g, 0, 0, w, h, withAlpha(on ? t.color("on") : t.color("off"), a), r);
      rect(g, 2, 2, w - 4, h * 0.4f, Color{1, 1, 1, 0.1f}, r);
      outline(g, 0, 0, w, h, withAlpha(t.color("buttonEdge"), 0.7f * a), 1.2f, r);
      // The knob leaves 3 units free on each side. At the natural size of 62 by 32 its radius is
      // 13, and its centre moves from 16 when off to 46 when on.
      float k = (h - 6 * s()) / 2;
      float kx = on ? w - k - 3 * s() : k + 3 * s();
      disc(g, kx + 1, h / 2 + 2, k, withAlpha(t.color("shadow"), 0.5f));
      disc(g, kx, h / 2, k, Color{0.78f, 0.85f, 0.92f, a});
      disc(g, kx, h / 2 - k * 0.12f, k * 0.8f, Color{1, 1, 1, a});
    } else {
      float m = mark(), y0 = (h - m) / 2;
      float corner = style == Style::Radio ? m / 2 : 4 * s();
      if (style == Style::Radio) {
        // An open ring, the same on any backdrop; the chosen one holds a dot.
        outline(g, 0, y0, m, m, withAlpha(on ? t.color("accent") : t.color("buttonEdge"), a), 2 * s(), corner);
        if (on) disc(g, m / 2, y0 + m / 2, m * 0.26f, withAlpha(t.color("accent"), a));
      } else {
        rect(g, 0, y0, m, m, t.color("inputBack"), corner);
        outline(g, 0, y0, m, m, withAlpha(on ? t.color("accent") : t.color("buttonEdge"), a), 1.6f, corner);
      }
      if (on && style == Style::Check) {
        // A tick from two bars.
        auto l1 = eng::newRect(g, m * 0.36f, y0 + m * 0.62f, m * 0.34f, 3 * s());
        l1->rotation = 45;
        l1->fill = withAlpha(t.color("accent"), a);
        auto l2 = eng::newRect(g, m * 0.6f, y0 + m * 0.48f, m * 0.6f, 3 * s());
        l2->rotation = -50;
        l2->fill = withAlpha(t.color("accent"), a);
      }
      if (!caption.empty()) {
        auto tx = text(g, caption, fs(), withAlpha(t.color("text"), a));
        tx->x = m + 10 * s();
        tx->y = (h - tx->height()) / 2;
      }
    }
    std::weak_ptr<Widget> weak = shared_from_this();
    // Only the release matters, so sliding off before letting go leaves the state as it was.
    ensureHit({{}, {}, [weak](float x, float y, bool inside) {
                 auto v = std::static_pointer_cast<Toggle>(weak.lock());
                 if (!v || !v->alive() || !v->enabled || !inside) return;
                 if (v->style == Style::Radio && v->on) return;  // one stays on
                 v->putOn(!v->on);
                 v->layout();
                 playThemeSound("toggle");
                 Event e;
                 // Check boxes report "press" where switches and radio buttons report "change";
                 // handlers that test the phase depend on this.
                 e.phase = v->style == Style::Check ? "press" : "change";
                 e.x = x;
                 e.y = y;
                 e.on = v->on;
                 fire(*v, v->handler, e);
               }});
  }
};

// A one-line field whose text is edited through the keyboard. It keeps no focus flag of its own:
// it is focused while kit().focused holds its name, so at most one name has the focus.
class TextInput : public Widget {
public:
  TextInputOptions o;
  std::string accepted;  // the last text left behind, restored by notEmpty
  float fs() const { return (o.fontSize > 0 ? o.fontSize : theme().fontSize) * s(); }
  float naturalWidth() override { return 240 * s(); }
  float naturalHeight(float) override { return std::max(theme().number("input.height", 34) * s(), fs() * 1.8f); }
  std::string getCaption() const override { return o.text; }
  // Text set from code counts as accepted at once, so notEmpty falls back to it and not to
  // something older.
  void putCaption(const std::string& c) override { o.text = c; accepted = c; }
  bool focused() const { return kit().focused == name; }
  void build() override;
};

// Counts the bytes that are not UTF-8 continuation bytes, so a two-byte letter such as é counts as
// one.
size_t utf8Len(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Splits by the length each lead byte announces. A stray continuation byte becomes a piece of its
// own, and a sequence cut off at the end gives a shorter last piece, since substr() stops at the
// string's end.
std::vector<std::string> utf8Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = 1;
    unsigned char c = s[i];
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// An empty list allows everything. Otherwise the match is exact, so upper and lower case must both
// be listed to be accepted.
bool allowedChar(const TextInput& in, const std::string& ch) {
  if (in.o.allowed.empty()) return true;
  for (auto& a : utf8Chars(in.o.allowed))
    if (a == ch) return true;
  return false;
}

void TextInput::build() {
  const Theme& t = theme();
  eng::Group* g = skin.get();
  float corner = t.number("input.corner", 5) * s();
  bool f = focused();
  rect(g, 0, 0, w, h, t.color("inputBack"), corner);
  rect(g, 0, 0, w, 3 * s(), Color{0, 0, 0, 0.5f}, corner);
  outline(g, 0, 0, w, h, f ? t.color("accent") : withAlpha(t.color("buttonEdge"), enabled ? 0.7f : 0.3f), f ? 2.f : 1.3f,
          corner);
  std::string shown = o.text;
  if (o.masked) {
    shown.clear();
    // One dot for each code point, not each byte, so accented letters do not make the masked text
    // longer.
    for (size_t i = 0; i < utf8Len(o.text); ++i) shown += "\u2022";
  }
  float pad = 8 * s();
  auto holder = eng::newGroup(g);
  // Text that runs beyond the field is cut off here, which lets a long text be shifted left
  // without showing outside.
  holder->clip = eng::RectF{pad / 2, 0, std::max(0.f, w - pad), h};
  float tw = 0;
  if (!shown.empty()) {
    auto tx = text(holder.get(), shown, fs(), o.color ? *o.color : t.color("text"));
    tw = tx->width();
    // Keep the end of a long text in view while typing.
    tx->x = pad + std::min(0.f, (w - 2 * pad) - tw);
    tx->y = (h - tx->height()) / 2;
    // Turns the width into the caret's offset from the padding. At scale 1 in a field 240 wide, a
    // text of 300 is shifted to x = -68, so this gives 224 and the caret stands at 234, still
    // inside the clip.
    tw = tx->x + tw - pad;
  }
  if (f) rect(holder.get(), pad + tw + 2 * s(), h * 0.2f, 2 * s(), h * 0.6f, t.color("accent"));
  // The handler keeps the name and looks the input up at each touch, so it holds no pointer that
  // could outlive the widget.
  std::string n = name;
  ensureHit({{}, {}, [n](float, float, bool inside) {
               auto* self = findAs<TextInput>(n);
               if (self && self->enabled && inside && !self->focused()) openKeyboard(n);
             }});
}

// ---- the keyboard ----

struct Key {
  std::string label, ch;  // ch: the character typed, or "shift", "back", "done", "space"
  eng::RectF r;
};

// State that belongs to the on-screen keys. keys lists only what can be pressed at the moment and
// is rebuilt at every drawing.
struct Keyboard {
  std::vector<Key> keys;
  eng::OwnerRef focusLife;  // owns the key listener of this focus
  float top = 0;
};

// Made on first use and kept by the runtime, so it outlasts a single opening of the keyboard.
Keyboard& board() {
  auto& slot = eng::rt().service("gui.keyboard");
  if (!slot) slot = std::make_shared<Keyboard>();
  return *static_cast<Keyboard*>(slot.get());
}

void drawKeyboard();

// Applies the characters in order, with "\b" removing the last one: "ab\bc" adds "ac" to an empty
// field. The whole run gives a single redraw and a single event.
void insert(TextInput& in, const std::string& chars) {
  bool changed = false;
  for (auto& ch : utf8Chars(chars)) {
    if (ch == "\b") {
      auto cs = utf8Chars(in.o.text);
      if (cs.empty()) continue;
      // Shortened by the byte length of the last character, so a multi-byte letter is removed
      // whole.
      in.o.text.resize(in.o.text.size() - cs.back().size());
      changed = true;
    } else if (allowedChar(in, ch)) {
      in.o.text += ch;
      changed = true;
    }
  }
  // Refused characters, or a backspace in an empty field, cause no event.
  if (!changed) return;
  in.layout();
  drawKeyboard();
  Event e;
  e.phase = "change";
  e.text = in.o.text;
  fire(in, in.o.onChange, e);
}

void drawKeyboard();

// Handles a key by its ch value. Done and shift return before the sound and leave the text alone;
// the others go through insert().
void pressKey(const Key& k) {
  Kit& kt = kit();
  auto* in = findAs<TextInput>(kt.focused);
  if (!in) return;
  if (k.ch == "done") {
    closeKeyboard();
    return;
  }
  if (k.ch == "shift") {
    kt.shift = !kt.shift;
    drawKeyboard();
    return;
  }
  playThemeSound("key");
  if (k.ch == "back") insert(*in, "\b");
  else if (k.ch == "space") insert(*in, " ");
  else insert(*in, kt.shift ? std::string(1, char(std::toupper((unsigned char)k.ch[0]))) : k.ch);
}

void drawKeyboard() {
  Kit& kt = kit();
  auto* in = findAs<TextInput>(kt.focused);
  if (!in || !kt.keyboard) return;
  const Theme& t = theme();
  Keyboard& kb = board();
  auto& c = eng::rt().content();
  float W = float(c.width), H = float(c.height);
  const Len& hl = in->o.keyboardHeight;
  // A percentage is taken of the content height, units are scaled by the input's scale, and any
  // other kind means half the height. In a content height of 640, 50 percent gives 320.
  float kh = hl.kind == Len::Kind::Percent ? hl.value / 100.f * H : hl.kind == Len::Kind::Units ? hl.value * in->s() : H / 2;
  kh = std::clamp(kh, 120.f, H);
  float fs = in->o.keyboardFontSize * in->s();
  // Child 1 is the group openKeyboard() adds after the blocker. Only this group is cleared, so the
  // blocker and the touch it is following survive a redraw.
  auto skin = std::static_pointer_cast<eng::Group>(kt.keyboard->child(1));
  skin->clear();
  // Emptied together with the drawing, so the boxes tested for touches match the keys on screen.
  // Any pointer to a Key is invalid from here on.
  kb.keys.clear();
  kb.top = H - kh;
  eng::Group* g = skin.get();
  gradient(g, 0, H - kh, W, kh, t.color("panelLight"), t.color("panel"), 0, 8);
  rect(g, 0, H - kh, W, 2, t.color("accent"));
  static const char* const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl-", "zxcvbnm"};
  float pad = 6, rowsN = 5;
  // The text being typed, above the keys: the input itself may lie under them.
  float ph = fs * 1.7f;
  {
    std::string shown = in->o.text;
    if (in->o.masked) {
      shown.clear();
      for (size_t i = 0; i < utf8Len(in->o.text); ++i) shown += "\u2022";
    }
    float px = W * 0.15f, pw = W * 0.7f, py = H - kh + pad;
    rect(g, px, py, pw, ph, t.color("inputBack"), 5);
    outline(g, px, py, pw, ph, t.color("accent"), 1.5f, 5);
    auto tx = text(g, shown, fs, t.color("text"));
    // The caret stops 24 short of the preview's width when the text is longer than that.
    float tw = shown.empty() ? 0 : std::min(tx->width(), pw - 24);
    tx->x = px + 10;
    tx->y = py + (ph - tx->height()) / 2;
    rect(g, px + 12 + tw, py + ph * 0.2f, 2, ph * 0.6f, t.color("accent"));
  }
  float keysTop = H - kh + ph + pad;
  // From here kh is the height left for the keys alone, below the preview line.
  kh -= ph + pad;
  // Five rows with six gaps. With kh at 280 and a pad of 6, each key is (280 - 36) / 5 = 48.8
  // high.
  float kH = (kh - pad * (rowsN + 1)) / rowsN;
  // Sized for ten keys and eleven gaps, the longest row: a width of 480 gives 41.4.
  float kW = (W - pad * 11) / 10;
  auto addKey = [&](const std::string& label, const std::string& ch, float x, float y, float w2) {
    Key k{label, ch, {x, y, w2, kH}};
    // Names longer than one character mark the keys that act or type a space, and these are always
    // usable.
    bool special = ch.size() > 1;
    // Tests the character that would really be typed, so with capitals not allowed, shift greys
    // the letters out.
    bool usable = special || allowedChar(*in, kt.shift ? std::string(1, char(std::toupper((unsigned char)ch[0]))) : ch);
    bool lit = ch == "shift" && kt.shift;
    // Named so tests can find a key: "#key:q", "#key:shift", "#key:done".
    rect(g, x, y + 2, w2, kH, withAlpha(t.color("shadow"), 0.6f), 6)->name = "#key:" + ch;
    gradient(g, x, y, w2, kH, lit ? t.color("buttonPressed") : t.color("buttonTop"),
             special ? t.color("title") : t.color("button"), 6, 4);
    outline(g, x, y, w2, kH, withAlpha(t.color("buttonEdge"), usable ? 0.8f : 0.25f), 1.2f, 6);
    std::string shown = label;
    if (kt.shift && !special) shown = std::string(1, char(std::toupper((unsigned char)label[0])));
    auto tx = text(g, shown, special ? fs * 0.8f : fs, usable ? t.color("titleText") : t.color("textDisabled"), "left", 0,
                   true);
    tx->x = x + (w2 - tx->width()) / 2;
    tx->y = y + (kH - tx->height()) / 2;
    // A key that can't be used is drawn but not listed, so a touch on it finds no key.
    if (usable) kb.keys.push_back(k);
  };
  for (int r = 0; r < 4; ++r) {
    std::string row = rows[r];
    float y = keysTop + pad + float(r) * (kH + pad);
    float rowW = float(row.size()) * kW + float(row.size() - 1) * pad;
    // Shorter rows are centred. At a width of 480 the seven letters of the last row start at 77.1,
    // just clear of the shift key, which ends at 68.1.
    float x = (W - rowW) / 2;
    if (r == 3) {
      float sw = kW * 1.5f;
      addKey("shift", "shift", pad, y, sw);
      addKey("del", "back", W - pad - sw, y, sw);
    }
    for (char ch : row) {
      addKey(std::string(1, ch), std::string(1, ch), x, y, kW);
      x += kW + pad;
    }
  }
  float y = keysTop + pad + 4 * (kH + pad);
  float doneW = kW * 2;
  addKey("space", "space", (W - kW * 5) / 2, y, kW * 5);
  addKey("Done", "done", W - pad - doneW, y, doneW);
}

// Returning true takes the key from later listeners. Without a focused input everything is passed
// on.
bool physicalKey(const eng::KeyEvent& e) {
  Kit& kt = kit();
  auto* in = findAs<TextInput>(kt.focused);
  if (!in) return false;
  const std::string& k = e.keyName;
  if (k == "left shift" || k == "right shift" || k == "shift") {
    // A physical shift holds only while it is down, whereas the one on screen switches over at
    // each press.
    kt.shift = e.phase == "down";
    drawKeyboard();
    return true;
  }
  if (e.phase != "down") return true;  // a focused input takes every key
  if (k == "enter" || k == "back" || k == "tab") closeKeyboard();
  else if (k == "deleteBack") insert(*in, "\b");
  else if (k == "space") insert(*in, " ");
  else if (k.size() == 1) insert(*in, kt.shift ? std::string(1, char(std::toupper((unsigned char)k[0]))) : k);
  return true;
}

}  // namespace

void openKeyboard(const std::string& name) {
  auto* in = findAs<TextInput>(name);
  if (!in || !in->enabled) return;
  Kit& kt = kit();
  // The previous input is closed first, so it gets its leave event and settles its text before the
  // focus moves.
  if (!kt.focused.empty() && kt.focused != name) closeKeyboard();
  // Checked after the close because the leave handler may itself have opened the keyboard for this
  // input.
  if (kt.focused == name) return;
  kt.focused = name;
  kt.shift = false;
  // Remembers the text from before the editing, which closeKeyboard() puts back if the field is
  // left empty against notEmpty.
  in->accepted = in->o.text;
  in->layout();
  // The keyboard lives on the stage above everything; a touch elsewhere
  // leaves the input and is taken.
  kt.keyboard = eng::newGroup(nullptr);
  kt.keyboard->name = "#keyboard";
  auto& c = eng::rt().content();
  // An invisible sheet reaching 2000 units past the content on every side, so touches outside the
  // content area are caught too. It must stay the first child, as drawKeyboard() expects the keys
  // second.
  auto blocker = rect(kt.keyboard.get(), -2000, -2000, float(c.width) + 4000, float(c.height) + 4000, Color{0, 0, 0, 0});
  eng::newGroup(kt.keyboard.get());  // child 1: the keys
  Keyboard& kb = board();
  auto keyAt = [](float x, float y) -> const Key* {
    for (auto& k : board().keys)
      if (k.r.contains(x, y)) return &k;
    return nullptr;
  };
  // Shared by the press and release handlers to remember where the touch began: a key's ch,
  // "#outside" above the keyboard, or an empty string between keys. It stores text, not a pointer,
  // because a redraw in between would invalidate one.
  auto target = std::make_shared<std::string>();
  makePressable(blocker, {[keyAt, target](float x, float y) {
                            const Key* k = keyAt(x, y);
                            *target = k ? k->ch : (y >= board().top ? "" : "#outside");
                          },
                          {},
                          [keyAt, target](float x, float y, bool) {
                            const Key* k = keyAt(x, y);
                            // Closing needs both the press and the release above the keyboard, and
                            // a key counts only when released where it was pressed.
                            if (*target == "#outside" && y < board().top) {
                              closeKeyboard();
                            } else if (k && k->ch == *target) {
                              // Copied because pressKey() can redraw the keyboard, which clears
                              // the list k points into while the key is still in use.
                              Key copy = *k;
                              pressKey(copy);
                            }
                          }});
  drawKeyboard();
  // A new lifetime for each focus, so ending it in closeKeyboard() stops this listener without
  // affecting a later one.
  kb.focusLife = eng::Lifetime::make();
  // Asked before the app's own key listeners, so typed keys never reach them.
  eng::rt().input().addPriorityKeyListener(physicalKey, eng::Owners(kb.focusLife).add(kt.keyboard->lifetime()));
  // An input removed with its scene takes the keyboard with it.
  eng::rt().addEnterFrame(
      [] {
        if (!kit().focused.empty() && !exists(kit().focused)) closeKeyboard();
      },
      eng::Owners(kt.keyboard->lifetime()));
  // Fired last, when the keyboard is fully set up, so the callback may already type or close it.
  Event e;
  e.phase = "focus";
  e.text = in->o.text;
  fire(*in, in->o.onFocus, e);
}

void closeKeyboard() {
  Kit& kt = kit();
  std::string name = kt.focused;
  // Cleared before the layout and the event below, so the input draws itself unfocused and a leave
  // handler can open another one.
  kt.focused.clear();
  if (board().focusLife) board().focusLife->end();
  board().keys.clear();
  if (kt.keyboard) kt.keyboard->removeSelf();
  kt.keyboard = nullptr;
  auto* in = findAs<TextInput>(name);
  if (!in) return;
  // If "Anna" was deleted and the field left empty, "Anna" comes back, and the leave event reports
  // it.
  if (in->o.notEmpty && in->o.text.empty()) in->o.text = in->accepted;
  in->accepted = in->o.text;
  in->layout();
  Event e;
  e.phase = "leave";
  e.text = in->o.text;
  fire(*in, in->o.onLeave, e);
}

// The name can outlast its widget until the next frame's check closes the keyboard, so existence
// is tested here as well.
std::string focusedInput() { return exists(kit().focused) ? kit().focused : ""; }

// Takes the same path as the keys, so refused characters are skipped, "\b" deletes and onChange
// fires.
void typeText(const std::string& chars) {
  if (auto* in = findAs<TextInput>(kit().focused)) insert(*in, chars);
}

// Takes the keyboard down as closeKeyboard() does, but leaves the input alone: no text is
// restored, nothing is laid out and no leave event is fired.
void inputDestroyed(const std::string& name) {
  Kit& kt = kit();
  if (kt.focused != name) return;
  kt.focused.clear();
  if (board().focusLife) board().focusLife->end();
  if (kt.keyboard) kt.keyboard->removeSelf();
  kt.keyboard = nullptr;
}

Widget* newSlider(const std::string& name, const Parent& parent, SliderOptions o) {
  auto w = std::make_shared<Slider>();
  w->kind = "slider";
  place(*w, o);
  w->o = std::move(o);
  // Done after the move because snap() reads the range and step from the widget's own options.
  w->o.value = w->snap(w->o.value);
  return adopt(name, parent, w);
}

Widget* newProgressBar(const std::string& name, const Parent& parent, ProgressOptions o) {
  auto w = std::make_shared<ProgressBar>();
  w->kind = "progress";
  place(*w, o);
  w->o = std::move(o);
  // The same lower limit as in putValue(), which a starting value does not pass through.
  w->o.value = std::max(0.0, w->o.value);
  return adopt(name, parent, w);
}

namespace {
// The widget is adopted while off and then switched on through putOn(), so a radio button created
// as on turns off the others of its group. The handler is not called for this.
template <class O>
Widget* makeToggle(const std::string& name, const Parent& parent, const O& o, Toggle::Style st, const char* kind,
                   bool on, std::string caption, std::string group, float fontSize, Handler h) {
  auto w = std::make_shared<Toggle>();
  w->kind = kind;
  w->style = st;
  place(*w, o);
  w->caption = std::move(caption);
  w->group = std::move(group);
  w->fontSize = fontSize;
  w->handler = std::move(h);
  auto* t = adopt(name, parent, w);
  if (on) {
    t->putOn(true);
    t->layout();
  }
  return t;
}
}  // namespace

Widget* newSwitch(const std::string& name, const Parent& parent, SwitchOptions o) {
  return makeToggle(name, parent, o, Toggle::Style::Switch, "switch", o.on, "", "", 0, o.onChange);
}
Widget* newRadioButton(const std::string& name, const Parent& parent, RadioOptions o) {
  return makeToggle(name, parent, o, Toggle::Style::Radio, "radio", o.on, o.caption, o.group, o.fontSize, o.onChange);
}
Widget* newCheckBox(const std::string& name, const Parent& parent, CheckBoxOptions o) {
  return makeToggle(name, parent, o, Toggle::Style::Check, "checkbox", o.ticked, o.caption, "", o.fontSize, o.onPress);
}

Widget* newTextInput(const std::string& name, const Parent& parent, TextInputOptions o) {
  auto w = std::make_shared<TextInput>();
  w->kind = "textinput";
  place(*w, o);
  w->o = std::move(o);
  // The starting text counts as accepted, as does any text set later from code.
  w->accepted = w->o.text;
  return adopt(name, parent, w);
}

}  // namespace gui
