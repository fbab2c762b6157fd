// Labels, buttons, images, text boxes, icon bars and border groups.
#include <algorithm>
#include <cmath>

#include "engine/render.h"
#include "engine/widgets/kit.h"

namespace gui {

namespace {

// Lays out, draws and runs the widgets for captions, pictures, buttons and bars of cells. Each
// widget class works out a natural size from its options and the theme, and its build() draws the
// skin from its options and state fields, so code that changes one of these calls layout()
// afterwards. Touch handlers hold their widget weakly, update its state, lay it out and fire the
// event last. The creating functions copy placement out of the options before moving them into the
// widget and pass it to adopt(). The functions after them look a widget up by name and type, and
// do nothing or return an empty result when it is not found.
float fontOr(float given, float themed) { return given > 0 ? given : themed; }

// An icon and a caption laid out as one row inside a box, aligned as asked.
void iconAndCaption(eng::Group* g, float bx, float by, float bw, float bh, int icon, float iconSize,
                    const std::string& caption, float fs, Color c, const std::string& align, bool iconRight,
                    bool bold, float alpha, int edge, bool shrink = false) {
  // Icon numbers count from 1, so 0 and below mean no icon and take no room.
  bool hasIcon = icon > 0;
  float gap = hasIcon && !caption.empty() ? fs * 0.4f : 0;
  float textW = caption.empty() ? 0 : measure(caption, fs, 0, bold).x;
  // Kept at 1 or more because it becomes the wrap width and the numerator of the shrink factor.
  // With a box 20 wide and an icon of 24 the plain sum would be negative.
  float room = std::max(1.f, bw - (hasIcon ? iconSize + gap : 0));
  bool wraps = textW > room && !shrink;
  // A caption that must stay on one line is drawn smaller to fit.
  float k = textW > room && shrink ? room / textW : 1;
  // For a box 100 wide, an icon of 20 and a font size of 20, the gap is 8 and the room 72. A
  // caption 90 wide then either wraps at 72 or, when shrinking, gets k = 0.8 and is again 72 wide,
  // so the row fills the box exactly.
  float tw = wraps ? room : textW * k;
  float total = (hasIcon ? iconSize + gap : 0) + tw;
  // Any alignment other than "center" or "right" starts the row at the left edge of the box.
  float x0 = align == "center" ? bx + (bw - total) / 2 : align == "right" ? bx + bw - total : bx;
  float tx = x0 + (hasIcon && !iconRight ? iconSize + gap : 0);
  if (hasIcon)
    if (auto ic = newIcon(g, icon, iconSize)) {
      // With the anchor at zero, x and y below give the icon's top left corner. When newIcon
      // returns nothing the caption still keeps its place beside the empty space.
      ic->anchorX = ic->anchorY = 0;
      // With the icon on the right, x0 is where the caption starts, so the icon goes after the
      // caption's drawn width and the gap.
      ic->x = iconRight ? tx + tw + gap : x0;
      ic->y = by + (bh - iconSize) / 2;
      ic->alpha = alpha;
    }
  if (caption.empty()) return;
  // A wrap width of 0 keeps the text on one line.
  float wrap = wraps ? room : 0;
  // edge 1: a drop shadow; 2: a dark outline all round.
  if (edge == 1) {
    // Made before the caption itself so that it lies beneath it in the group.
    auto sh = text(g, caption, fs, Color{0, 0, 0, 0.75f}, align, wrap, bold);
    sh->xScale = sh->yScale = k;
    sh->x = tx + 1.5f;
    // The height is multiplied by k because the text is drawn scaled; without that a shrunken
    // caption would not sit in the middle of the box.
    sh->y = by + (bh - sh->height() * k) / 2 + 1.5f;
  } else if (edge == 2) {
    // The outline grows with the font, a font size of 20 giving 2, but is never thinner than half
    // a unit.
    float d = std::max(0.5f, fs * 0.1f);
    // Eight dark copies are set around the caption, one every 45 degrees, all at the distance d.
    // Each uses the caption's own wrap and scale so the outlines follow its lines.
    for (int i = 0; i < 8; ++i) {
      float a = float(i) * float(M_PI) / 4;
      auto sh = text(g, caption, fs, Color{0, 0, 0, 0.85f * alpha}, align, wrap, bold);
      sh->xScale = sh->yScale = k;
      sh->x = tx + d * std::cos(a);
      sh->y = by + (bh - sh->height() * k) / 2 + d * std::sin(a);
    }
  }
  auto t = text(g, caption, fs, withAlpha(c, alpha), align, wrap, bold);
  t->xScale = t->yScale = k;
  t->x = tx;
  t->y = by + (bh - t->height() * k) / 2;
}

// The caption cut at a code point, with an ellipsis, so that at a size it
// fits a width; the whole caption when it fits.
std::string cutToFit(const std::string& caption, float size, float room, bool bold) {
  // A caption that fits is returned as it is, so the search below deals only with ones that must
  // lose at least one code point.
  if (measure(caption, size, 0, bold).x <= room) return caption;
  std::vector<size_t> starts;  // where each code point begins
  for (size_t i = 0; i < caption.size(); ++i)
    if ((static_cast<unsigned char>(caption[i]) & 0xC0) != 0x80) starts.push_back(i);
  // Keeps the first n code points and adds the ellipsis. Trailing spaces and dots are dropped
  // first, so the first six of "Hello world" give "Hello…" with no space before the ellipsis.
  auto cut = [&](size_t n) {
    std::string head = caption.substr(0, starts[n]);
    while (!head.empty() && (head.back() == ' ' || head.back() == '.')) head.pop_back();
    return head + "\u2026";
  };
  size_t lo = 0, hi = starts.size() - 1;  // the longest head that fits lies in [lo, hi]
  while (lo < hi) {
    // Rounded up so that setting lo to mid always moves it. With lo 3 and hi 4, rounding down
    // would give 3 again and the loop would not end.
    size_t mid = (lo + hi + 1) / 2;
    if (measure(cut(mid), size, 0, bold).x <= room) lo = mid;
    else hi = mid - 1;
  }
  // When not even one code point fits, lo ends at 0 and the result is the ellipsis alone.
  return cut(lo);
}

// A caption with an optional icon, border and shadow. It has two ways to handle a narrow width:
// normally it wraps and grows taller, and with a minimum font size it stays on one line, shrinks
// down to that size and is then cut.
class Label : public Widget {
public:
  LabelOptions o;
  float fs() const { return fontOr(o.fontSize, theme().fontSize) * s(); }
  // Returns 0 when there is no icon, which the size methods use to leave out the gap as well.
  // Without a size of its own the icon follows the font.
  float iconPx() const { return o.icon > 0 ? (o.iconSize > 0 ? o.iconSize * s() : fs() * 1.4f) : 0; }
  float pad() const { return borderSpec ? 6 * s() : 0; }
  bool oneLine() const { return o.minFontSize > 0; }
  // The gap of 0.4 of the font size is the one iconAndCaption puts between icon and caption. Both
  // must change together, or a label at its natural width would no longer fit its own caption on
  // one line.
  float naturalWidth() override {
    float iw = iconPx();
    return measure(o.caption, fs(), 0, o.bold).x + (iw > 0 ? iw + fs() * 0.4f : 0) + 2 * pad();
  }
  float naturalHeight(float width) override {
    float iw = iconPx();
    float room = width - 2 * pad() - (iw > 0 ? iw + fs() * 0.4f : 0);
    float textW = measure(o.caption, fs(), 0, o.bold).x;
    // The half unit of slack keeps a label laid out at its own natural width from being counted as
    // wrapped through rounding.
    bool wraps = textW > room + 0.5f && !oneLine();
    // The wrap width is held at 1 or more because 0 would mean no wrapping at all.
    float th = measure(o.caption, fs(), wraps ? std::max(1.f, room) : 0, o.bold).y;
    return std::max(th, iw) + 2 * pad();
  }
  std::string getCaption() const override { return o.caption; }
  void putCaption(const std::string& c) override { o.caption = c; }
  int getIcon() const override { return o.icon; }
  void putIcon(int i) override { o.icon = i; }
  void build() override {
    if (borderSpec) drawBorder(skin.get(), *borderSpec, w, h, s());
    float p = pad();
    std::string shown = o.caption;
    if (oneLine()) {
      float iw = iconPx();
      float room = std::max(1.f, w - 2 * p - (iw > 0 ? iw + fs() * 0.4f : 0));
      // The cut is measured at the smallest size allowed, not at the size drawn. With a font of 20
      // and a minimum of 12, what is left fits at 12, so iconAndCaption shrinks it to about 0.6 at
      // the least. The min() covers a minimum larger than the font itself.
      shown = cutToFit(o.caption, std::min(fs(), o.minFontSize * s()), room, o.bold);
    }
    // The full font size is passed along with the shrink flag, so a one-line caption is reduced
    // only as far as its room demands.
    iconAndCaption(skin.get(), p, p, w - 2 * p, h - 2 * p, o.icon, iconPx(), shown, fs(),
                   o.color ? *o.color : theme().color("text"), o.align, o.iconRight, o.bold,
                   enabled ? 1.f : 0.5f, o.shadow ? 1 : 0, oneLine());
  }
};

// A button drawn in one of four ways: picture, border, shaped plate or plain bar, tried in that
// order. pressed lasts while a touch is held; o.selected stays and is what a toggle group keeps to
// a single button.
class Button : public Widget {
public:
  ButtonOptions o;
  bool shape = false;
  bool pressed = false;
  float fs() const { return fontOr(o.fontSize, theme().buttonSize) * s(); }
  // For an icon with no caption and no size of its own the result depends on w and h, so it is
  // right only after the button has been given its size.
  float iconPx() const {
    if (o.icon <= 0) return 0;
    if (o.iconSize > 0) return o.iconSize * s();
    // A button of an icon alone shows it as large as it fits.
    return o.caption.empty() && w > 0 ? std::min(w, h) * 0.72f : fs() * 1.5f;
  }
  float naturalWidth() override {
    // A picture sets the button's natural size. If its texture can't be had, the size falls back
    // to the one for icon and caption.
    if (!o.picture.empty()) {
      auto tex = eng::rt().textures().image(o.picture);
      if (tex) return tex->width() * s();
    }
    // The icon's size is worked out here rather than by iconPx(), which may read w and h, the very
    // values this measurement is used to find.
    float iw = o.icon > 0 ? (o.iconSize > 0 ? o.iconSize * s() : fs() * 1.5f) : 0;
    float tw = measure(o.caption, fs(), 0, true).x;
    // The themed height is also the least width, so a short caption does not make a button
    // narrower than that. With the default numbers at scale 1, a caption 50 wide gives 50 + 20 + 8
    // = 78, and one 5 wide gives 40 instead of 33.
    return std::max(theme().number("button.height", 40) * s(),
                    tw + iw + (iw > 0 && tw > 0 ? fs() * 0.4f : 0) + 2 * theme().number("button.padding", 10) * s() + 8 * s());
  }
  float naturalHeight(float) override {
    if (!o.picture.empty()) {
      auto tex = eng::rt().textures().image(o.picture);
      if (tex) return tex->height() * s();
    }
    // Only an icon with a size of its own can make the button taller, with 8 units of margin: a
    // size of 48 asks for 56.
    float iw = o.icon > 0 && o.iconSize > 0 ? o.iconSize * s() + 8 * s() : 0;
    return std::max(theme().number("button.height", 40) * s(), iw);
  }
  std::string getCaption() const override { return o.caption; }
  void putCaption(const std::string& c) override { o.caption = c; }
  int getIcon() const override { return o.icon; }
  void putIcon(int i) override { o.icon = i; }
  bool getOn() const override { return o.selected; }
  // Turning a button on first turns off the others of its group; turning it off leaves the group
  // with none selected. This button is not laid out here, so the caller does that.
  void putOn(bool on) override {
    if (on && !o.toggleGroup.empty()) deselectOthers();
    o.selected = on;
  }

  // Finds the rest of the group by going through the registered names, and lays out only buttons
  // that really change. No events are fired for the buttons turned off.
  void deselectOthers() {
    for (auto& n : names())
      if (auto* b = findAs<Button>(n); b && b != this && b->o.toggleGroup == o.toggleGroup && b->o.selected) {
        b->o.selected = false;
        b->layout();
      }
  }

  void build() override {
    const Theme& t = theme();
    eng::Group* g = skin.get();
    float corner = (shape ? t.number("button.corner", 7) : 3) * s();
    if (!o.picture.empty()) {
      auto img = eng::newImageRect(g, o.picture, w, h);
      img->anchorX = img->anchorY = 0;
      // Disabled is tested first, so a button disabled while held shows the darker tint and not
      // the pressed one.
      float k = !enabled ? 0.45f : pressed ? 0.7f : 1.f;
      img->tint = Color{k, k, k, 1};
      if (o.selected) outline(g, 0, 0, w, h, t.color("marker"), 2, 4 * s());
    } else if (borderSpec) {
      drawBorder(g, *borderSpec, w, h, s());
      if (pressed) rect(g, 0, 0, w, h, Color{1, 1, 1, 0.12f}, borderSpec->size1 * s());
    } else if (shape) {
      plate(g, w, h, corner, pressed, enabled, o.selected);
    } else {
      // The plain button: a flat bar with a lit lower edge.
      rect(g, 0, 2, w, h, withAlpha(t.color("shadow"), 0.5f), corner);
      // Pressed and selected share one colour, so the chosen button of a group looks held down.
      Color body = !enabled ? t.color("buttonDisabled") : pressed || o.selected ? t.color("buttonPressed") : t.color("button");
      gradient(g, 0, 0, w, h, withAlpha(body, 0.85f), body, corner, 4);
      rect(g, 0, h - 2.5f * s(), w, 2.5f * s(), enabled ? t.color("accent") : withAlpha(t.color("accent"), 0.25f));
      outline(g, 0, 0, w, h, withAlpha(t.color("buttonEdge"), enabled ? 0.7f : 0.25f), 1.2f, corner);
    }
    Color c = enabled ? t.color("text") : t.color("textDisabled");
    // An icon alone gets the full width; a caption keeps 8 units clear on either side.
    float padX = o.caption.empty() ? 0 : 8 * s();
    // Captions are bold here, as they are when naturalWidth measures them, and shrink to one line
    // instead of wrapping.
    iconAndCaption(g, padX, 0, w - 2 * padX, h, o.icon, iconPx(), o.caption, fs(), c, "center", o.iconRight, true,
                   enabled ? 1.f : 0.4f, o.captionEdge ? 2 : 0, true);
    // The handlers can be called after the widget has gone, and a weak pointer lets them notice. A
    // strong one kept among the widget's own handlers would hold it alive.
    std::weak_ptr<Widget> weak = shared_from_this();
    ensureHit({[weak](float x, float y) {
                 auto self = std::static_pointer_cast<Button>(weak.lock());
                 if (!self || !self->alive() || !self->enabled) return;
                 // The state is set and drawn before the event goes out, since the callback is
                 // free to remove or change the button. The locked pointer keeps the object itself
                 // valid until the handler returns.
                 self->pressed = true;
                 self->layout();
                 Event e;
                 e.phase = "press";
                 e.x = x;
                 e.y = y;
                 e.on = self->o.selected;
                 fire(*self, self->o.onPress, e);
               },
               {},
               [weak](float x, float y, bool inside) {
                 auto self = std::static_pointer_cast<Button>(weak.lock());
                 // Without an accepted press there is nothing to release, as when the button was
                 // disabled at the time the touch began.
                 if (!self || !self->alive() || !self->pressed) return;
                 self->pressed = false;
                 // Selection happens on a release inside the button, before the layout, so one
                 // redraw shows both the raised and the selected state. Sliding off before letting
                 // go selects nothing.
                 if (inside && self->enabled && !self->o.toggleGroup.empty()) self->putOn(true);
                 // Comes before the checks below, so a button left or disabled while held still
                 // stops looking pressed.
                 self->layout();
                 if (!inside || !self->enabled) return;
                 Event e;
                 e.phase = "release";
                 e.x = x;
                 e.y = y;
                 // Here the event carries the selection after the toggle, while the press event
                 // carried the one before it.
                 e.on = self->o.selected;
                 fire(*self, self->o.onRelease, e);
               }});
  }
};

// Shows a whole picture or one frame of a sheet. A sheet takes precedence over the picture in
// measuring and in drawing.
class Image : public Widget {
public:
  ImageOptions o;
  bool pressed = false;
  float naturalWidth() override {
    if (o.sheet) return float(o.sheet->frameWidth) * s();
    auto tex = eng::rt().textures().image(o.picture);
    // Without a texture the image still takes up a square of 64 units.
    return tex ? tex->width() * s() : 64 * s();
  }
  float naturalHeight(float) override {
    if (o.sheet) return float(o.sheet->frameHeight) * s();
    auto tex = eng::rt().textures().image(o.picture);
    return tex ? tex->height() * s() : 64 * s();
  }
  // For an image the icon number of the common widget interface is the frame in the sheet.
  int getIcon() const override { return o.frame; }
  void putIcon(int f) override { o.frame = f; }
  void build() override {
    eng::ImagePtr img = o.sheet ? eng::newImageFromSheet(skin.get(), o.sheet, o.frame, w, h)
                                : eng::newImageRect(skin.get(), o.picture, w, h);
    img->anchorX = img->anchorY = 0;
    if (pressed) img->tint = Color{0.75f, 0.75f, 0.75f, 1};
    // An image with no handlers asks for no hit area and serves as decoration only.
    if (!o.onPress && !o.onRelease) return;
    std::weak_ptr<Widget> weak = shared_from_this();
    ensureHit({[weak](float x, float y) {
                 auto self = std::static_pointer_cast<Image>(weak.lock());
                 if (!self || !self->alive() || !self->enabled) return;
                 self->pressed = true;
                 self->layout();
                 Event e;
                 e.phase = "press";
                 e.x = x;
                 e.y = y;
                 fire(*self, self->o.onPress, e);
               },
               {},
               [weak](float x, float y, bool inside) {
                 auto self = std::static_pointer_cast<Image>(weak.lock());
                 if (!self || !self->alive() || !self->pressed) return;
                 self->pressed = false;
                 self->layout();
                 if (!inside || !self->enabled) return;
                 Event e;
                 e.phase = "release";
                 e.x = x;
                 e.y = y;
                 fire(*self, self->o.onRelease, e);
               }});
  }
};

class TextBox : public Widget {
public:
  TextBoxOptions o;
  float fs() const { return fontOr(o.fontSize, theme().fontSize) * s(); }
  float pad() const { return borderSpec ? 8 * s() : 0; }
  // Text longer than 400 units wraps instead of widening the box. At scale 1 a text measuring 900
  // gives 400, or 416 with a border and its padding.
  float naturalWidth() override { return std::min(measure(o.text, fs()).x, 400 * s()) + 2 * pad(); }
  float naturalHeight(float width) override { return measure(o.text, fs(), std::max(1.f, width - 2 * pad())).y + 2 * pad(); }
  std::string getCaption() const override { return o.text; }
  void putCaption(const std::string& c) override { o.text = c; }
  void build() override {
    if (borderSpec) drawBorder(skin.get(), *borderSpec, w, h, s());
    auto t = text(skin.get(), o.text, fs(), o.color ? *o.color : theme().color("text"), o.align,
                  std::max(1.f, w - 2 * pad()));
    t->x = pad();
    t->y = pad();
  }
};

// A row of cells of equal width. Cell numbers count from 1 in pressedCell, the marker and the
// events, with 0 for none, while o.cells is indexed from 0; hence the i - 1 and i + 1 throughout.
class IconBar : public Widget {
public:
  IconBarOptions o;
  int pressedCell = 0;
  float naturalWidth() override { return float(eng::rt().content().width); }
  float naturalHeight(float) override { return (o.iconSize + o.textSize * 1.3f + 22) * s(); }
  // In a bar 400 wide with four cells, a point 250 from the left gives floor(2.5) + 1 = 3. The
  // exact right edge would give 5 and is clamped to 4, as are points beyond either end. Only a bar
  // without cells returns 0.
  int cellAt(float cx) const {
    if (o.cells.empty()) return 0;
    float lx = root->contentToLocal(cx, 0).x - root->x;
    // contentToLocal maps into the parent's frame; the bar starts at root->x.
    int i = int(std::floor(lx / (w / float(o.cells.size())))) + 1;
    return std::clamp(i, 1, int(o.cells.size()));
  }
  void build() override {
    const Theme& t = theme();
    eng::Group* g = skin.get();
    gradient(g, 0, 0, w, h, t.color("panelLight"), t.color("panel"), 0, 8);
    rect(g, 0, 0, w, 2 * s(), t.color("accent"));
    rect(g, 0, 2 * s(), w, 5 * s(), withAlpha(t.color("accent"), 0.15f));
    size_t n = o.cells.size();
    // An empty bar keeps its background but gets no hit area, and the division by n below is
    // avoided.
    if (n == 0) return;
    float cw = w / float(n);
    float is = o.iconSize * s(), ts = o.textSize * s();
    for (size_t i = 0; i < n; ++i) {
      const Cell& c = o.cells[i];
      float cx = cw * float(i);
      bool marked = o.marker == int(i + 1);
      bool down = pressedCell == int(i + 1);
      if (i > 0) rect(g, cx, 10 * s(), 1, h - 20 * s(), withAlpha(t.color("panelEdge"), 0.35f));
      if (marked) {
        gradient(g, cx + 3 * s(), 6 * s(), cw - 6 * s(), h - 10 * s(), withAlpha(t.color("marker"), 0.05f),
                 withAlpha(t.color("marker"), 0.28f), 6 * s(), 6);
        rect(g, cx + 8 * s(), h - 5 * s(), cw - 16 * s(), 3 * s(), t.color("marker"), 1.5f * s());
      }
      if (down && c.enabled) rect(g, cx + 3 * s(), 6 * s(), cw - 6 * s(), h - 10 * s(), Color{1, 1, 1, 0.12f}, 6 * s());
      float alpha = c.enabled ? 1.f : 0.35f;
      // Icon and caption are centred as one column; with no caption the icon alone is centred.
      float contentH = is + (c.caption.empty() ? 0 : ts * 1.25f);
      float top = (h - contentH) / 2 + 2 * s();
      if (auto ic = newIcon(g, c.icon, is)) {
        ic->anchorX = ic->anchorY = 0;
        ic->x = cx + (cw - is) / 2;
        ic->y = top;
        ic->alpha = alpha;
      }
      if (!c.caption.empty()) {
        Color col = marked ? t.color("marker") : t.color("text");
        auto tx = text(g, c.caption, ts, withAlpha(col, alpha), "center", 0, true);
        float tw = tx->width();
        if (tw > cw - 4 * s()) {
          // Long captions shrink to their cell rather than run into the next one.
          tx->xScale = tx->yScale = (cw - 4 * s()) / tw;
          // The width is updated to the scaled one, which the centring below depends on.
          tw = cw - 4 * s();
        }
        tx->x = cx + (cw - tw) / 2;
        tx->y = top + is + ts * 0.15f;
      }
    }
    std::weak_ptr<Widget> weak = shared_from_this();
    ensureHit({[weak](float x, float y) {
                 auto self = std::static_pointer_cast<IconBar>(weak.lock());
                 if (!self || !self->alive() || !self->enabled) return;
                 int i = self->cellAt(x);
                 // A disabled cell takes no press, so pressedCell stays 0 and the release that
                 // follows reports nothing.
                 if (i == 0 || !self->o.cells[size_t(i - 1)].enabled) return;
                 self->pressedCell = i;
                 self->layout();
                 Event e;
                 e.phase = "press";
                 e.index = i;
                 e.x = x;
                 e.y = y;
                 fire(*self, self->o.onPress, e);
               },
               {},
               [weak](float x, float y, bool inside) {
                 auto self = std::static_pointer_cast<IconBar>(weak.lock());
                 if (!self || !self->alive()) return;
                 // Read before it is cleared, since the checks below still need to know where the
                 // touch began.
                 int i = self->pressedCell;
                 self->pressedCell = 0;
                 self->layout();
                 // A release counts only over the cell that was pressed: pressing cell 2 and
                 // letting go over cell 3 fires nothing.
                 if (!inside || i == 0 || self->cellAt(x) != i || !self->enabled) return;
                 // setCell may have replaced the cell while it was held, so its enabled flag is
                 // read again.
                 if (size_t(i) > self->o.cells.size() || !self->o.cells[size_t(i - 1)].enabled) return;
                 Event e;
                 e.phase = "release";
                 e.index = i;
                 e.x = x;
                 e.y = y;
                 fire(*self, self->o.onRelease, e);
               }});
  }
};

// A frame drawn around the visible labels whose borderGroup matches its own group. Its natural
// size is zero because fit() sets its place and size from those labels.
class BorderFrame : public Widget {
public:
  BorderOptions o;
  float naturalWidth() override { return 0; }
  float naturalHeight(float) override { return 0; }
  void fit() {
    // Union of the group's labels, in this frame's parent coordinates.
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (auto& n : names()) {
      auto* l = findAs<Label>(n);
      // Hidden labels do not stretch the frame, so showing or hiding one calls for a new fit.
      if (!l || l->o.borderGroup != o.group || !l->root->isVisible) continue;
      auto b = bounds(n);
      if (!b) continue;
      // The bounds are in content coordinates, and the frame is placed in its parent's, so both
      // corners are converted before they are merged.
      eng::Vec2 a = root->contentToLocal(b->x, b->y), c = root->contentToLocal(b->right(), b->bottom());
      if (!any) {
        x0 = a.x; y0 = a.y; x1 = c.x; y1 = c.y;
        any = true;
      } else {
        x0 = std::min(x0, a.x); y0 = std::min(y0, a.y);
        x1 = std::max(x1, c.x); y1 = std::max(y1, c.y);
      }
    }
    float d = o.depth * s();
    // With no visible label the size becomes zero, and build() then draws nothing.
    if (!any) {
      gw = Len(0.0);
      gh = Len(0.0);
      return;
    }
    // The position is stored as measured, while the size is divided by the scale. For labels from
    // 100 to 300 with a depth of 10 at scale 2, d is 20, x becomes 80 and the width is (200 + 40)
    // / 2 = 120.
    gx = Len(double(x0 - d));
    gy = Len(double(y0 - d));
    gw = Len(double((x1 - x0 + 2 * d) / s()));
    gh = Len(double((y1 - y0 + 2 * d) / s()));
  }
  // Just beneath the lowest of its labels in the same group.
  void restack() {
    eng::Group* p = parentGroup();
    if (!p) return;
    // The child count stands for no label found, and the check after the loop then leaves the
    // order alone.
    size_t lowest = p->numChildren();
    for (size_t i = 0; i < p->numChildren(); ++i) {
      auto* l = findAs<Label>(p->child(i)->name);
      // The lookup goes by name, so comparing roots makes sure that this child belongs to the
      // label found and is not another object of the same name.
      if (l && l->root == p->child(i) && l->o.borderGroup == o.group) {
        lowest = i;
        break;
      }
    }
    if (lowest >= p->numChildren()) return;
    // Already beneath its labels: moving it would count its own place twice
    // and land it above the first label.
    for (size_t i = 0; i < lowest; ++i)
      if (p->child(i) == root) return;
    p->insertAt(lowest, root);
  }
  void build() override {
    if (borderSpec && w > 0 && h > 0) drawBorder(skin.get(), *borderSpec, w, h, s());
  }
};

// Works for any options type that has these seven fields. It has to run before the options are
// moved into the widget.
template <class T>
void place(T& w, const auto& o) {
  copyPlace(w, o.x, o.y, o.width, o.height, o.scale, o.opacity, o.enabled);
}

}  // namespace

Widget* newLabel(const std::string& name, const Parent& parent, LabelOptions o) {
  auto w = std::make_shared<Label>();
  w->kind = "label";
  place(*w, o);
  w->borderSpec = o.border;
  w->o = std::move(o);
  return adopt(name, parent, w);
}

namespace {
// The button is adopted unselected and then switched on through putOn, so a button created as
// selected turns off the others of its toggle group just as a touch would. No event is fired for
// this.
Widget* makeButton(const std::string& name, const Parent& parent, ButtonOptions o, bool shape) {
  auto w = std::make_shared<Button>();
  w->kind = shape ? "shapebutton" : "button";
  w->shape = shape;
  place(*w, o);
  w->borderSpec = o.border;
  bool selected = o.selected;
  w->o = std::move(o);
  w->o.selected = false;
  auto* b = adopt(name, parent, w);
  if (selected) {
    b->putOn(true);
    b->layout();
  }
  return b;
}
}  // namespace

Widget* newButton(const std::string& name, const Parent& parent, ButtonOptions o) {
  return makeButton(name, parent, std::move(o), false);
}
Widget* newShapeButton(const std::string& name, const Parent& parent, ButtonOptions o) {
  return makeButton(name, parent, std::move(o), true);
}

Widget* newImage(const std::string& name, const Parent& parent, ImageOptions o) {
  auto w = std::make_shared<Image>();
  w->kind = "image";
  place(*w, o);
  w->o = std::move(o);
  return adopt(name, parent, w);
}

Widget* newTextBox(const std::string& name, const Parent& parent, TextBoxOptions o) {
  auto w = std::make_shared<TextBox>();
  w->kind = "textbox";
  place(*w, o);
  w->borderSpec = o.border;
  w->o = std::move(o);
  return adopt(name, parent, w);
}

Widget* newIconBar(const std::string& name, const Parent& parent, IconBarOptions o) {
  auto w = std::make_shared<IconBar>();
  w->kind = "iconbar";
  place(*w, o);
  w->o = std::move(o);
  return adopt(name, parent, w);
}

// Only the scale is taken from the placement options, because position and size come from fit().
// The frame must be adopted first: restack() needs its parent group and fit() its root. The
// closing layout() then applies the new size.
Widget* newBorder(const std::string& name, const Parent& parent, BorderOptions o) {
  auto w = std::make_shared<BorderFrame>();
  w->kind = "border";
  w->ownScale = o.scale;
  w->borderSpec = o.border;
  w->o = std::move(o);
  auto* b = adopt(name, parent, w);
  b->restack();
  b->fit();
  b->layout();
  return b;
}

// The frame is fitted only on creation and here, so this is to be called after labels of its group
// have moved, changed their caption or been shown or hidden.
void refitBorder(const std::string& name) {
  if (auto* b = findAs<BorderFrame>(name)) {
    b->restack();
    b->fit();
    b->layout();
  }
}

// Replaces a whole cell and redraws the bar. Numbers outside 1 to the cell count are ignored, so
// the count never changes here.
void setCell(const std::string& bar, int i, const Cell& c) {
  auto* b = findAs<IconBar>(bar);
  if (!b || i < 1 || size_t(i) > b->o.cells.size()) return;
  b->o.cells[size_t(i - 1)] = c;
  b->layout();
}

std::optional<Cell> cell(const std::string& bar, int i) {
  auto* b = findAs<IconBar>(bar);
  if (!b || i < 1 || size_t(i) > b->o.cells.size()) return std::nullopt;
  return b->o.cells[size_t(i - 1)];
}

int cellCount(const std::string& bar) {
  auto* b = findAs<IconBar>(bar);
  return b ? int(b->o.cells.size()) : 0;
}

// A number outside the bar clears the marker instead of being ignored.
void setMarker(const std::string& bar, int i) {
  if (auto* b = findAs<IconBar>(bar)) {
    b->o.marker = (i >= 1 && size_t(i) <= b->o.cells.size()) ? i : 0;
    b->layout();
  }
}

int marker(const std::string& bar) {
  auto* b = findAs<IconBar>(bar);
  return b ? b->o.marker : 0;
}

// The cell's box in the bar's own coordinates is passed through the world transform, so scaling
// and position of the parents are included. In a bar 400 wide with four cells, cell 3 starts from
// x 200 with a width of 100.
std::optional<eng::RectF> cellBounds(const std::string& bar, int i) {
  auto* b = findAs<IconBar>(bar);
  if (!b || i < 1 || size_t(i) > b->o.cells.size()) return std::nullopt;
  float cw = b->w / float(b->o.cells.size());
  return eng::boundsOf(b->root->worldTransform(), eng::RectF{cw * float(i - 1), 0, cw, b->h});
}

// Acts as a release without a touch: no press event comes before it, and the event's x and y keep
// their defaults. A disabled button does nothing, as with a real touch.
void releaseButton(const std::string& name) {
  auto* b = findAs<Button>(name);
  if (!b || !b->enabled) return;
  if (!b->o.toggleGroup.empty()) b->putOn(true);
  Event e;
  e.phase = "release";
  e.on = b->o.selected;
  fire(*b, b->o.onRelease, e);
}

void setPicture(const std::string& name, const std::string& picture) {
  if (auto* im = findAs<Image>(name)) {
    im->o.picture = picture;
    // The sheet is dropped because build() prefers it, and the new picture would otherwise not be
    // seen.
    im->o.sheet = nullptr;
    im->layout();
  } else if (auto* b = findAs<Button>(name)) {
    b->o.picture = picture;
    b->layout();
  }
}

void setFrame(const std::string& name, const eng::SheetPtr& sheet, int frame) {
  if (auto* im = findAs<Image>(name)) {
    // A null sheet means keep the present one and change only the frame.
    if (sheet) im->o.sheet = sheet;
    im->o.frame = frame;
    im->layout();
  }
}

}  // namespace gui
