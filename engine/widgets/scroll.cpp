// Scroll views and lists. Both clip their content and are dragged; the
// content is passive: presses on it are reported by the view, which takes
// every touch that begins inside it.
#include <algorithm>
#include <cmath>

#include "engine/widgets/kit.h"

namespace gui {

namespace {

// Drag state shared by both kinds, in units.
struct Drag {
  // The flag active is set on touch down and cleared on release; moved latches once the finger
  // passes SLOP, so a drag that returns to its start still doesn't count as a press.
  bool active = false, moved = false;
  // Where the touch began and the scroll offset at that moment. Each move computes the offset from
  // these, not from the previous move, so clamping at an end leaves no accumulated error.
  float x0 = 0, y0 = 0, sx0 = 0, sy0 = 0;
};

// Finger travel below this is still a press. It is compared with raw touch coordinates and isn't
// multiplied by the widget's scale.
constexpr float SLOP = 10;

// The caller's content sits in holder, holder sits in clipper, and scrolling only shifts holder.
// The offsets sx and sy grow as the content moves left and up, and they must pass through
// clampScroll() before applyScroll() shows them.
class ScrollView : public Widget {
public:
  ScrollViewOptions o;
  eng::GroupPtr clipper, holder, bars;
  float sx = 0, sy = 0;  // scroll offset
  Drag drag;
  bool barsShown = false;

  bool horiz() const { return o.direction == "horizontal" || o.direction == "both"; }
  bool vert() const { return o.direction == "vertical" || o.direction == "both"; }
  float m() const { return o.margin * s(); }
  float viewW() const { return std::max(0.f, w - 2 * m()); }
  float viewH() const { return std::max(0.f, h - 2 * m()); }
  // Measured from the holder's origin to the content's right and bottom edges, so an offset of the
  // content counts as scrollable space, while anything left of or above the origin can't be
  // scrolled to.
  eng::Vec2 contentSize() const {
    if (!o.content) return {0, 0};
    auto b = o.content->localBounds();
    return {std::max(0.f, o.content->x + b.right()), std::max(0.f, o.content->y + b.bottom())};
  }
  // Paging runs along x unless the view is purely vertical. A percentage is taken of the view
  // along that axis: 50 percent of a 300 wide view gives 150. A missing, zero or negative width
  // falls back to a whole view.
  float pageSize() const {
    bool byX = horiz() || !vert();
    float given = 0;
    if (o.pageWidth.kind == Len::Kind::Units) given = o.pageWidth.value * s();
    if (o.pageWidth.kind == Len::Kind::Percent) given = o.pageWidth.value / 100.f * (byX ? viewW() : viewH());
    return given > 0 ? given : (byX ? viewW() : viewH());
  }
  bool pagesAlongX() const { return horiz() || !vert(); }
  int pageCount() const {
    float ps = pageSize();
    auto cs = contentSize();
    float len = pagesAlongX() ? cs.x : cs.y;
    // The 0.01 forgives a sliver of overflow: with pages of 300, content 301 long is one page,
    // while 310 makes two. Empty content still counts as one page.
    return ps > 0 ? std::max(1, int(std::ceil(len / ps - 0.01f))) : 1;
  }
  float maxX() const { return std::max(0.f, contentSize().x - viewW()); }
  float maxY() const { return std::max(0.f, contentSize().y - viewH()); }
  void clampScroll() {
    float mx = maxX(), my = maxY();
    // The last page may start beyond the normal scroll limit so that it can line up with its page
    // boundary. With a view and page of 300 and content of 700 there are three pages, and the
    // limit rises from 400 to 600.
    if (o.paged && pagesAlongX()) mx = std::max(mx, pageSize() * float(pageCount() - 1));
    if (o.paged && !pagesAlongX()) my = std::max(my, pageSize() * float(pageCount() - 1));
    sx = std::clamp(sx, 0.f, mx);
    sy = std::clamp(sy, 0.f, my);
  }
  void applyScroll() {
    // The groups exist only after the first build().
    if (!holder) return;
    holder->x = m() - sx;
    holder->y = m() - sy;
    drawBars();
  }
  void drawBars() {
    if (!bars) return;
    bars->clear();
    if (!barsShown || !o.scrollBars) return;
    auto cs = contentSize();
    Color c = withAlpha(theme().color("accent"), 0.7f);
    float t = 4 * s();
    if (horiz() && cs.x > viewW()) {
      // The bar takes the same share of the view as the view takes of the content, with a minimum
      // length. A view of 300 over content of 900 gives a bar of 100; scrolled 300 of 600, it sits
      // at 100 of its 200 free units.
      float len = std::max(20 * s(), viewW() * viewW() / cs.x);
      float pos = maxX() > 0 ? (viewW() - len) * sx / maxX() : 0;
      rect(bars.get(), m() + pos, h - m() - t - 2, len, t, c, t / 2);
    }
    if (vert() && cs.y > viewH()) {
      float len = std::max(20 * s(), viewH() * viewH() / cs.y);
      float pos = maxY() > 0 ? (viewH() - len) * sy / maxY() : 0;
      rect(bars.get(), w - m() - t - 2, m() + pos, t, len, c, t / 2);
    }
  }
  // Topmost named object of the content under a content point.
  std::string targetAt(float cx, float cy) const {
    if (!o.content) return "";
    std::string found;
    // Walks depth first and returns true at the first visible leaf whose bounds hold the point,
    // which ends the search, so objects underneath are not reported even when the hit one has no
    // name.
    std::function<bool(const eng::DisplayPtr&)> walk = [&](const eng::DisplayPtr& d) {
      if (!d->isVisible) return false;
      if (d->isGroup()) {
        auto& kids = static_cast<eng::Group&>(*d).children();
        // Later children are drawn over earlier ones, so the walk goes backwards to meet the
        // topmost first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
          if (walk(*it)) {
            // An unnamed leaf takes the name of its nearest named group: an unnamed picture in a
            // group called "card" reports "card". The content group itself is left out, so a hit
            // with no named object below it gives an empty string.
            if (found.empty() && !d->name.empty() && d != o.content) found = d->name;
            return true;
          }
        return false;
      }
      auto b = d->contentBounds();
      if (!b || !b->contains(cx, cy)) return false;
      found = d->name;
      return true;
    };
    walk(o.content);
    return found;
  }
  // dragDelta is the finger's travel, so a negative value moves forward. With pages of 300, a drag
  // of -60 from the first page passes the limit of 50 and goes to the second, while -40 springs
  // back.
  void snapToPage(float dragDelta) {
    float ps = pageSize();
    if (ps <= 0) return;
    float cur = pagesAlongX() ? sx : sy;
    float start = pagesAlongX() ? drag.sx0 : drag.sy0;
    // Counting from the page where the drag began means one long drag turns a single page, however
    // many it passed over.
    int from = int(std::lround(start / ps));
    int target = from;
    // A drag of a sixth of a page turns it; shorter ones spring back.
    if (dragDelta < -ps / 6) target = from + 1;
    else if (dragDelta > ps / 6) target = from - 1;
    else target = int(std::lround(cur / ps));
    target = std::clamp(target, 0, pageCount() - 1);
    if (pagesAlongX()) sx = float(target) * ps; else sy = float(target) * ps;
    clampScroll();
  }
  void build() override {
    if (borderSpec) drawBorder(skin.get(), *borderSpec, w, h, s());
    // These groups and the touch target are made once and hang from root, not skin, so they
    // outlive the clearing of skin on later builds and a drag isn't cut off by a layout.
    if (!clipper) {
      clipper = eng::newGroup(root.get());
      holder = eng::newGroup(clipper.get());
      if (o.content) holder->insert(o.content);
      bars = eng::newGroup(root.get());
      // The handlers belong to the touch target, which the widget itself holds. A shared pointer
      // in them would form a cycle and the widget would never be freed. Each handler locks the
      // weak one and stops if the widget is gone or its root removed.
      std::weak_ptr<Widget> weak = shared_from_this();
      auto self = [weak] {
        auto p = std::static_pointer_cast<ScrollView>(weak.lock());
        return p && p->alive() ? p : nullptr;
      };
      ensureHit({[self](float x, float y) {
                   auto v = self();
                   if (!v) return;
                   v->drag = Drag{true, false, x, y, v->sx, v->sy};
                 },
                 [self](float x, float y) {
                   auto v = self();
                   if (!v || !v->drag.active || !v->enabled) return;
                   float dx = x - v->drag.x0, dy = y - v->drag.y0;
                   if (!v->drag.moved && std::hypot(dx, dy) < SLOP) return;
                   if (!v->horiz() && !v->vert()) return;
                   v->drag.moved = true;
                   v->barsShown = true;
                   if (v->horiz()) v->sx = v->drag.sx0 - dx;
                   if (v->vert()) v->sy = v->drag.sy0 - dy;
                   v->clampScroll();
                   v->applyScroll();
                 },
                 [self](float x, float y, bool) {
                   auto v = self();
                   if (!v || !v->drag.active) return;
                   v->drag.active = false;
                   // Cleared before applyScroll(), which redraws the bars, so they vanish when the
                   // finger lifts.
                   v->barsShown = false;
                   if (v->drag.moved) {
                     if (v->o.paged) v->snapToPage(v->pagesAlongX() ? x - v->drag.x0 : y - v->drag.y0);
                     v->applyScroll();
                     return;
                   }
                   v->applyScroll();
                   Event e;
                   e.phase = "press";
                   e.x = x;
                   e.y = y;
                   e.target = v->targetAt(x, y);
                   fire(*v, v->o.onPress, e);
                 }});
      // The touch target must lie above the content to receive its touches, and the bars above
      // that.
      hit->toFront();
      bars->toFront();
      // startPage counts from 1 and is applied on the first build only; later layouts keep the
      // user's position.
      if (o.paged) {
        float ps = pageSize();
        if (pagesAlongX()) sx = float(std::max(0, o.startPage - 1)) * ps;
        else sy = float(std::max(0, o.startPage - 1)) * ps;
      }
      clampScroll();
    }
    // Set on every build because the size may have changed since the last one.
    clipper->clip = eng::RectF{m(), m(), viewW(), viewH()};
    applyScroll();
  }
  void onDestroy() override {
    // The content is the caller's: it goes with the view's group unless taken back.
  }
};

// Rows are numbered from 1 towards callers and from 0 inside. They come either from o.rows, drawn
// here, or from custom, the caller's own groups; useCustom says which. A change to rows, selection
// or scroll offset must be followed by layout(), since only the rows in view are drawn.
class List : public Widget {
public:
  ListOptions o;
  std::vector<eng::GroupPtr> custom;  // custom rows, when used
  bool useCustom = false;
  // The selected row's place, counted from 1; 0 means none.
  int selected = 0;
  bool editing = false;
  float sy = 0;
  Drag drag;
  bool barShown = false;
  eng::GroupPtr clipper, holder, drawn;

  float fs() const { return (o.fontSize > 0 ? o.fontSize : theme().fontSize) * s(); }
  // A list with neither a caption nor deletable rows has no header. A deletable one needs it even
  // without a caption, to hold the edit control.
  float headerH() const { return o.caption.empty() && !o.deletable ? 0 : fs() * 1.1f + 18 * s(); }
  // A custom row grows to fit its content plus 4 scaled units but never falls below rowHeight.
  // Other rows share one height: the given one, or one derived from the font, such as 16 * 1.3 +
  // 18 = 38.8 at scale 1.
  float rowH(size_t i) const {
    if (useCustom && i < custom.size()) {
      auto b = custom[i]->localBounds();
      return std::max(o.rowHeight * s(), b.bottom() + 4 * s());
    }
    return o.rowHeight > 0 ? o.rowHeight * s() : fs() * 1.3f + 18 * s();
  }
  size_t count() const { return useCustom ? custom.size() : o.rows.size(); }
  // Row tops as running sums, made again in one pass whenever the rows or
  // their sizes may have changed (every layout), so no question about a
  // row's place walks the rows before it. Summed in double: a float sum of
  // 20,000 rows drifts by rows' worth.
  mutable std::vector<double> tops;
  // Holds one entry more than there are rows, the last being the total height: three rows of 40
  // give 0, 40, 80, 120.
  void measureRows() const {
    tops.resize(count() + 1);
    tops[0] = 0;
    for (size_t k = 0; k < count(); ++k) tops[k + 1] = tops[k] + rowH(k);
  }
  const std::vector<double>& rowTops() const {
    // This catches only a changed row count. A change in row heights alone needs measureRows(),
    // which build() calls.
    if (tops.size() != count() + 1) measureRows();
    return tops;
  }
  float rowTop(size_t i) const { return float(rowTops()[std::min(i, count())]); }
  float totalH() const { return rowTop(count()); }
  // The first row whose bottom lies below y (count() when none does).
  size_t rowBelow(float y) const {
    const auto& t = rowTops();
    // Searches the row bottoms, which start at the second entry. With rows of 40, y = 39 gives
    // index 0 and y = 40 gives index 1, so a shared edge belongs to the lower row.
    auto it = std::upper_bound(t.begin() + 1, t.end(), double(y));
    return size_t(it - (t.begin() + 1));
  }
  float viewH() const { return std::max(0.f, h - headerH()); }
  float naturalWidth() override { return 300 * s(); }
  float naturalHeight(float) override { return 300 * s(); }
  std::string getCaption() const override { return o.caption; }
  void putCaption(const std::string& c) override { o.caption = c; }

  // Gives the row's place from 1, or 0 above the first row or below the last. A point on the
  // header can map to a row scrolled beneath it, so the caller must rule out the header first.
  int rowAt(float cx, float cy) const {
    (void)cx;
    float ly = cy - (root->worldTransform().ty + headerH()) + sy;
    if (ly < 0) return 0;
    size_t i = rowBelow(ly);
    return i < count() ? int(i + 1) : 0;
  }

  void build() override {
    const Theme& t = theme();
    eng::Group* g = skin.get();
    float corner = 8 * s();
    if (borderSpec) drawBorder(g, *borderSpec, w, h, s());
    else panel(g, w, h, corner, true, false);
    float hh = headerH();
    if (hh > 0) {
      gradient(g, 2, 2, w - 4, hh - 2, t.color("buttonTop"), t.color("title"), std::max(0.f, corner - 2), 5);
      rect(g, 2, hh - 1, w - 4, 2 * s(), t.color("accent"));
      float room = w - 24 * s();
      if (o.deletable) {
        // The edit control: a small pill at the header's right.
        std::string label = editing ? o.doneCaption : std::string("Edit");
        float efs = fs() * 0.75f;
        auto sz = measure(label, efs, 0, true);
        float pw = sz.x + 16 * s(), ph = sz.y + 6 * s();
        float px = w - pw - 10 * s(), py = (hh - ph) / 2;
        rect(g, px, py, pw, ph, editing ? withAlpha(t.color("accentWarm"), 0.25f) : Color{0, 0, 0, 0.25f}, ph / 2);
        outline(g, px, py, pw, ph, t.color("accentWarm"), 1.2f, ph / 2);
        auto ed = text(g, label, efs, t.color("accentWarm"), "left", 0, true);
        ed->x = px + 8 * s();
        ed->y = py + (ph - ed->height()) / 2;
        // The caption starts at 12 scaled units, so ending its room 18 before the pill leaves a
        // gap of 6.
        room = px - 18 * s();
      }
      auto cap = text(g, o.caption, fs(), t.color("titleText"), "left", 0, true);
      float cw = cap->width();
      // A caption that is too wide is shrunk evenly, not cut: 200 wide in a room of 150 is drawn
      // at 0.75.
      if (cw > room && cw > 0) cap->xScale = cap->yScale = room / cw;
      cap->x = 12 * s();
      cap->y = (hh - cap->height() * cap->yScale) / 2;
    }
    if (!clipper) {
      clipper = eng::newGroup(root.get());
      holder = eng::newGroup(clipper.get());
      drawn = eng::newGroup(holder.get());
      std::weak_ptr<Widget> weak = shared_from_this();
      auto self = [weak] {
        auto p = std::static_pointer_cast<List>(weak.lock());
        return p && p->alive() ? p : nullptr;
      };
      ensureHit({[self](float x, float y) {
                   if (auto v = self()) v->drag = Drag{true, false, x, y, 0, v->sy};
                 },
                 [self](float, float y) {
                   auto v = self();
                   if (!v || !v->drag.active) return;
                   float dy = y - v->drag.y0;
                   if (!v->drag.moved && std::fabs(dy) < SLOP) return;
                   v->drag.moved = true;
                   v->barShown = true;
                   v->sy = std::clamp(v->drag.sy0 - dy, 0.f, std::max(0.f, v->totalH() - v->viewH()));
                   // Moving the holder isn't enough here: rows that scroll into view have not been
                   // drawn yet, so each move lays the list out again.
                   v->layout();
                 },
                 [self](float x, float y, bool inside) {
                   auto v = self();
                   if (!v || !v->drag.active) return;
                   v->drag.active = false;
                   v->barShown = false;
                   // A drag, a release outside or a disabled list selects nothing; the layout only
                   // takes the scroll bar away.
                   if (v->drag.moved || !inside || !v->enabled) {
                     v->layout();
                     return;
                   }
                   float ly = y - v->root->worldTransform().ty;
                   if (ly < v->headerH()) {
                     if (v->o.deletable) {
                       v->editing = !v->editing;
                       v->layout();
                     }
                     return;
                   }
                   int r = v->rowAt(x, y);
                   if (r == 0) return;
                   float lx = x - v->root->worldTransform().tx;
                   // The delete zone is wider than the badge drawn in build(), which spans 36 to
                   // 12 scaled units from the right edge, so a tap slightly to its left still
                   // counts.
                   if (v->editing && lx > v->w - 44 * v->s()) {
                     // The row is already gone when onDelete runs, so the event's index is the
                     // place it had before and may now belong to the next row.
                     deleteRow(v->name, r);
                     Event e;
                     e.phase = "delete";
                     e.index = r;
                     fire(*v, v->o.onDelete, e);
                     return;
                   }
                   // The selection is stored and drawn before onSelect runs, so a handler that
                   // asks for selection() gets the new row.
                   v->selected = r;
                   v->layout();
                   Event e;
                   e.phase = "select";
                   e.index = r;
                   e.x = x;
                   e.y = y;
                   // A list of custom rows keeps o.rows empty, so indexing it here would read out
                   // of bounds; its events carry the index alone.
                   if (!v->useCustom) {
                     e.text = v->o.rows[size_t(r - 1)].caption;
                     e.data = v->o.rows[size_t(r - 1)].data;
                   }
                   fire(*v, v->o.onSelect, e);
                 }});
      hit->toFront();
    }
    clipper->clip = eng::RectF{2, hh, w - 4, viewH() - 2};
    // The heights must be fresh before the offset is clamped. If rows were removed while scrolled
    // to the end, the clamp pulls the list back: a total of 400 in a view of 300 allows at most
    // 100.
    measureRows();
    sy = std::clamp(sy, 0.f, std::max(0.f, totalH() - viewH()));
    // Rows are redrawn from the list's state, above the custom groups, which
    // are moved, not copied.
    drawn->clear();
    drawn->toFront();
    holder->y = hh - sy;
    // Custom rows are the caller's groups and stay in the list, placed; what
    // the list draws itself is made only for the rows in view, so a list of
    // any length costs one screenful to lay out.
    if (useCustom)
      for (size_t i = 0; i < custom.size(); ++i) {
        auto& row = custom[i];
        if (row->parent() != holder.get()) holder->insert(row);
        row->x = 8 * s();
        row->y = rowTop(i);
      }
    // The range excludes last, hence the + 1. With rows of 40, an offset of 100 and a view of 300,
    // it runs from index 2 up to but not including 11, or to the row count if that is smaller.
    size_t first = rowBelow(sy), last = std::min(count(), rowBelow(sy + viewH()) + 1);
    for (size_t i = first; i < last; ++i) {
      float top = rowTop(i), rh = rowH(i);
      if (int(i + 1) == selected) {
        rect(drawn.get(), 4 * s(), top + 2 * s(), w - 8 * s(), rh - 4 * s(), withAlpha(t.color("buttonPressed"), 0.55f), 5 * s());
        outline(drawn.get(), 4 * s(), top + 2 * s(), w - 8 * s(), rh - 4 * s(), t.color("accent"), 1.2f, 5 * s());
      }
      if (i > 0) rect(drawn.get(), 10 * s(), top, w - 20 * s(), 1, withAlpha(t.color("panelEdge"), 0.35f));
      if (!useCustom) {
        const ListRow& r = o.rows[i];
        float x = 12 * s();
        float is = fs() * 1.4f;
        // Without an icon x stays put, so the caption starts at the row's left padding.
        if (auto ic = newIcon(drawn.get(), r.icon, is)) {
          ic->anchorX = ic->anchorY = 0;
          ic->x = x;
          ic->y = top + (rh - is) / 2;
          x += is + 10 * s();
        }
        auto tx = text(drawn.get(), r.caption, fs(), t.color("text"));
        tx->x = x;
        tx->y = top + (rh - tx->height()) / 2;
      }
      if (editing) {
        float d = 24 * s();
        rect(drawn.get(), w - 12 * s() - d, top + (rh - d) / 2, d, d, Color{0.8f, 0.15f, 0.15f, 1}, d / 2);
        rect(drawn.get(), w - 12 * s() - d + 5 * s(), top + rh / 2 - 1.5f * s(), d - 10 * s(), 3 * s(), Color{1, 1, 1, 1});
      }
    }
    if (barShown && o.scrollBar && totalH() > viewH()) {
      // Same proportions as in the scroll view: 300 of 1200 gives a bar of 75, and at half the
      // scroll range it sits at 112.5.
      float len = std::max(20 * s(), viewH() * viewH() / totalH());
      float pos = (viewH() - len) * sy / std::max(1.f, totalH() - viewH());
      rect(skin.get(), w - 7 * s(), hh + pos, 4 * s(), len, withAlpha(t.color("accent"), 0.7f), 2 * s());
    }
  }
};

template <class T>
void place(T& w, const auto& o) {
  copyPlace(w, o.x, o.y, o.width, o.height, o.scale, o.opacity, o.enabled);
}

}  // namespace

Widget* newScrollView(const std::string& name, const Parent& parent, ScrollViewOptions o) {
  auto w = std::make_shared<ScrollView>();
  w->kind = "scrollview";
  // The options are read here and for the border before they are moved into the widget. The move
  // in turn must come before adopt(), which lays the widget out and so runs build() on them.
  place(*w, o);
  w->borderSpec = o.border;
  // Without content the view gets an empty group, so there is something to scroll and search.
  if (!o.content) o.content = std::make_shared<eng::Group>();
  w->o = std::move(o);
  return adopt(name, parent, w);
}

Widget* newList(const std::string& name, const Parent& parent, ListOptions o) {
  auto w = std::make_shared<List>();
  w->kind = "list";
  place(*w, o);
  w->o = std::move(o);
  return adopt(name, parent, w);
}

// A name that is unknown or belongs to another kind is ignored, because findAs() gives null for
// both. Offsets out of range are clamped.
void setScrollPosition(const std::string& name, float x, float y) {
  if (auto* v = findAs<ScrollView>(name)) {
    v->sx = x;
    v->sy = y;
    v->clampScroll();
    v->applyScroll();
  }
}

eng::Vec2 scrollPosition(const std::string& name) {
  auto* v = findAs<ScrollView>(name);
  return v ? eng::Vec2{v->sx, v->sy} : eng::Vec2{};
}

// Pages count from 1, and p is clamped to the existing ones: with pages of 300, page 3 scrolls to
// 600. The jump is immediate.
void scrollToPage(const std::string& name, int p) {
  if (auto* v = findAs<ScrollView>(name)) {
    float off = float(std::clamp(p, 1, v->pageCount()) - 1) * v->pageSize();
    if (v->pagesAlongX()) v->sx = off; else v->sy = off;
    v->clampScroll();
    v->applyScroll();
  }
}

int page(const std::string& name) {
  auto* v = findAs<ScrollView>(name);
  if (!v) return 0;
  float ps = v->pageSize();
  if (ps <= 0) return 1;
  // Reports the nearest page, even in the middle of a drag: an offset of 440 with pages of 300 is
  // page 2.
  return int(std::lround((v->pagesAlongX() ? v->sx : v->sy) / ps)) + 1;
}

void setRows(const std::string& list, std::vector<ListRow> rows) {
  if (auto* l = findAs<List>(list)) {
    // Custom groups must leave the holder, or they would stay visible under the new rows.
    for (auto& c : l->custom) c->removeSelf();
    l->custom.clear();
    l->useCustom = false;
    l->o.rows = std::move(rows);
    // The old place would point at an unrelated new row. The scroll offset is kept, and build()
    // clamps it to the new height.
    l->selected = 0;
    l->layout();
  }
}

// Takes groups that must not be null. The old ones are detached first; build() then inserts each
// new one whose parent isn't the holder.
void setCustomRows(const std::string& list, std::vector<eng::GroupPtr> rows) {
  if (auto* l = findAs<List>(list)) {
    for (auto& c : l->custom) c->removeSelf();
    l->custom = std::move(rows);
    // Rows are placed by their top-left corner, which needs both anchors at zero.
    for (auto& c : l->custom) c->anchorX = c->anchorY = 0;
    l->useCustom = true;
    l->o.rows.clear();
    l->selected = 0;
    l->layout();
  }
}

// Works for both kinds of row and ignores a place out of range. It does not call onDelete; the
// touch handler does that itself after calling this.
void deleteRow(const std::string& list, int place) {
  auto* l = findAs<List>(list);
  if (!l || place < 1 || size_t(place) > l->count()) return;
  if (l->useCustom) {
    l->custom[size_t(place - 1)]->removeSelf();
    l->custom.erase(l->custom.begin() + (place - 1));
  } else {
    l->o.rows.erase(l->o.rows.begin() + (place - 1));
  }
  // Keeps the same row selected as places shift: with row 5 selected, deleting row 3 makes it 4,
  // and deleting row 5 clears the selection.
  if (l->selected == place) l->selected = 0;
  else if (l->selected > place) --l->selected;
  l->layout();
}

void clearSelection(const std::string& list) {
  if (auto* l = findAs<List>(list)) {
    l->selected = 0;
    l->layout();
  }
}

int selection(const std::string& list) {
  auto* l = findAs<List>(list);
  return l ? l->selected : 0;
}

int rowCount(const std::string& list) {
  auto* l = findAs<List>(list);
  return l ? int(l->count()) : 0;
}

// Returns a copy, so changing it does not alter the list. Custom rows have no such record and give
// nothing.
std::optional<ListRow> row(const std::string& list, int place) {
  auto* l = findAs<List>(list);
  if (!l || l->useCustom || place < 1 || size_t(place) > l->o.rows.size()) return std::nullopt;
  return l->o.rows[size_t(place - 1)];
}

std::optional<eng::RectF> rowBounds(const std::string& list, int place) {
  auto* l = findAs<List>(list);
  if (!l || place < 1 || size_t(place) > l->count()) return std::nullopt;
  // The box follows the scroll offset and isn't cut to the view, so it may lie outside the list.
  // With a header of 40, rows of 40 and an offset of 60, row 3 starts at 40 + 80 - 60 = 60 below
  // the list's top.
  eng::RectF r{0, l->headerH() + l->rowTop(size_t(place - 1)) - l->sy, l->w, l->rowH(size_t(place - 1))};
  return eng::boundsOf(l->root->worldTransform(), r);
}

}  // namespace gui
