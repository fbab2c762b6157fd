/*
 * Builds the display tree, composes its transforms and turns pictures, text and shapes into
 * texture, polygon and stroke calls on a RenderContext. The factories make an object and attach it
 * to a group, which then shares ownership with the caller. Drawing passes a world transform and an
 * alpha down from group to child, in child order. Removal takes an object out of its parent, then
 * onRemoved flags it, ends its lifetime and drops its listeners, going down through groups.
 * Listeners may change the tree, so dispatch and emit hold a handle to the object and walk a copy
 * of the list.
 */
#include "engine/display.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace eng {

// An object dropped without removeSelf still ends its lifetime here. After a removal this is a
// second call to end().
DisplayObject::~DisplayObject() { lifetime_->end(); }

std::optional<Vec2> DisplayObject::position() const {
  if (removed_) return std::nullopt;
  return Vec2{x, y};
}

Group* DisplayObject::parent() const { return parent_.lock().get(); }

void DisplayObject::removeSelf() {
  if (removed_) return;
  auto keep = shared_from_this();  // the parent may hold the last reference
  if (auto p = parent_.lock()) p->detach(this);
  parent_.reset();
  onRemoved();
}

void DisplayObject::onRemoved() {
  // The flag is set before the lifetime ends, so code that reacts to the end already sees the
  // object as removed.
  removed_ = true;
  lifetime_->end();
  touchListeners_.clear();
  tapListeners_.clear();
}

void DisplayObject::toFront() {
  auto p = parent_.lock();
  if (!p) return;
  // Erasing drops the tree's handle, which may be the last one, so this one keeps the object alive
  // until it is put back.
  auto self = shared_from_this();
  auto& v = p->children_;
  v.erase(std::remove(v.begin(), v.end(), self), v.end());
  v.push_back(self);
}

void DisplayObject::toBack() {
  auto p = parent_.lock();
  if (!p) return;
  auto self = shared_from_this();
  auto& v = p->children_;
  v.erase(std::remove(v.begin(), v.end(), self), v.end());
  v.insert(v.begin(), self);
}

RectF DisplayObject::localBounds() const {
  float w = width(), h = height();
  // With the default anchor of 0.5, a 100 by 40 object gives (-50, -20, 100, 40), so x and y place
  // its centre.
  return {-anchorX * w, -anchorY * h, w, h};
}

Affine DisplayObject::localTransform() const {
  // The rightmost factor acts first: scale, then rotate about the anchor point, then move into the
  // parent's frame.
  return Affine::translate(x, y) * Affine::rotateDeg(rotation) * Affine::scale(xScale, yScale);
}

Affine DisplayObject::worldTransform() const {
  Affine m = localTransform();
  for (Group* p = parent(); p; p = p->parent()) m = p->localTransform() * m;
  return m;
}

// The result lies in the parent's frame, the one x and y use, not in the object's own frame that
// localToContent takes.
Vec2 DisplayObject::contentToLocal(float cx, float cy) const {
  Affine m = Affine{};
  if (Group* p = parent()) m = p->worldTransform();
  return m.inverse().apply(cx, cy);
}

Vec2 DisplayObject::localToContent(float lx, float ly) const { return worldTransform().apply(lx, ly); }

std::optional<RectF> DisplayObject::contentBounds() const {
  if (removed_) return std::nullopt;
  return boundsOf(worldTransform(), localBounds());
}

bool DisplayObject::isShown() const {
  if (removed_) return false;
  const DisplayObject* o = this;
  while (o) {
    if (!o->isVisible || o->alpha <= 0) return false;
    Group* p = o->parent();
    // The climb must end at the stage. Any other object without a parent is the root of a detached
    // tree and is not shown.
    if (!p && o != &rt().stage()) return false;
    o = p;
  }
  return true;
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
  auto keep = shared_from_this();
  Runtime::OwnerScope scope(rt(), rt().ownerOf(*this));
  // A listener may add or clear listeners while this runs. The copy keeps the loop valid, and a
  // listener cleared midway can still get this event. The first one to return true stops the rest.
  auto ls = touchListeners_;
  for (auto& l : ls)
    if (l(e)) return true;
  return false;
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
  auto keep = shared_from_this();
  Runtime::OwnerScope scope(rt(), rt().ownerOf(*this));
  auto ls = tapListeners_;
  for (auto& l : ls)
    if (l(e)) return true;
  return false;
}

void DisplayObject::draw(RenderContext&, const Affine&, float) const {}

// ---- Group ----

void Group::insert(const DisplayPtr& child) { insertAt(children_.size(), child); }

// Moves a child here, taking it out of its old parent without ending its lifetime. A null child,
// the group itself or a removed group makes this a no-op.
void Group::insertAt(size_t index, const DisplayPtr& child) {
  if (!child || child.get() == this || removed_) return;
  if (auto old = child->parent_.lock()) old->detach(child.get());
  // Clamped after the detach, since that may have shortened this same list. With children A, B, C,
  // insertAt(3, A) first leaves B, C, then clamps 3 to 2 and gives B, C, A.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + long(index), child);
  child->parent_ = std::static_pointer_cast<Group>(shared_from_this());
}

// Only unlinks: lifetime and listeners stay intact, so insertAt can use it for a move and
// removeSelf adds the ending itself.
void Group::detach(DisplayObject* c) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == c; });
  if (it != children_.end()) {
    auto keep = *it;
    children_.erase(it);
    keep->parent_.reset();
  }
}

void Group::clear() {
  // The list is moved out first, so anything that runs as a child's lifetime ends finds this group
  // already empty and cannot disturb the loop.
  auto kids = std::move(children_);
  children_.clear();
  for (auto& k : kids) {
    k->parent_.reset();
    k->onRemoved();
  }
}

void Group::onRemoved() {
  // Children go first, so their lifetimes end before the group's own.
  clear();
  DisplayObject::onRemoved();
}

RectF Group::localBounds() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (auto& c : children_) {
    if (!c->isVisible) continue;
    RectF b = boundsOf(c->localTransform(), c->localBounds());
    // Both sides must be empty to skip a child, so a level line still counts. An empty group is
    // kept and adds its origin point. The clip plays no part in these bounds.
    if (b.w <= 0 && b.h <= 0 && !c->isGroup()) continue;
    if (!any) {
      x0 = b.x; y0 = b.y; x1 = b.right(); y1 = b.bottom();
      any = true;
    } else {
      x0 = std::min(x0, b.x); y0 = std::min(y0, b.y);
      x1 = std::max(x1, b.right()); y1 = std::max(y1, b.bottom());
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void Group::draw(RenderContext& rc, const Affine& world, float a) const {
  // The push must be matched by the pop after the loop, or the clip would stay on for whatever is
  // drawn next.
  if (clip) rc.pushClip(boundsOf(world, *clip));
  for (auto& c : children_) {
    if (!c->isVisible || c->alpha <= 0) continue;
    // The alpha passed in already includes this group's own. A child at 0.5 in a group at 0.5
    // draws at 0.25.
    c->draw(rc, world * c->localTransform(), a * c->alpha);
  }
  if (clip) rc.popClip();
}

std::optional<RectF> Group::contentClip() const {
  std::optional<RectF> out;
  for (const Group* g = this; g; g = g->parent()) {
    if (!g->clip) continue;
    RectF r = boundsOf(g->worldTransform(), *g->clip);
    if (!out) {
      out = r;
    } else {
      float x0 = std::max(out->x, r.x), y0 = std::max(out->y, r.y);
      float x1 = std::min(out->right(), r.right()), y1 = std::min(out->bottom(), r.bottom());
      // Clips that do not overlap give a rectangle of zero size, not a negative one. That differs
      // from nullopt, which means no clip at all.
      out = RectF{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
  }
  return out;
}

DisplayPtr Group::findByName(const std::string& n) const {
  for (auto& c : children_) {
    // A child is tested before its own subtree, and that subtree before the next sibling, so the
    // first match in drawing order wins.
    if (c->name == n) return c;
    if (c->isGroup())
      if (auto f = static_cast<Group&>(*c).findByName(n)) return f;
  }
  return nullptr;
}

void Group::findAllByName(const std::string& n, std::vector<DisplayPtr>& out) const {
  for (auto& c : children_) {
    if (c->name == n) out.push_back(c);
    if (c->isGroup()) static_cast<Group&>(*c).findAllByName(n, out);
  }
}

// ---- pictures ----

RectF ImageSheet::frameRect(int f) const {
  if (!texture || frameWidth <= 0) return {};
  int perRow = std::max(1, int(texture->width()) / frameWidth);
  // Frames outside the sheet are clamped to its ends. In a 256 wide texture with 64 by 64 frames
  // there are 4 per row, so frame 6 has i = 5 and lies at (64, 64).
  int i = std::clamp(f, 1, std::max(1, numFrames)) - 1;
  return {float((i % perRow) * frameWidth), float((i / perRow) * frameHeight), float(frameWidth), float(frameHeight)};
}

namespace {
void quadCorners(const Affine& world, const RectF& r, Vec2 out[4]) {
  out[0] = world.apply(r.x, r.y);
  out[1] = world.apply(r.right(), r.y);
  out[2] = world.apply(r.right(), r.bottom());
  out[3] = world.apply(r.x, r.bottom());
}
Color withAlpha(Color c, float a) {
  c.a *= a;
  return c;
}
}  // namespace

void ImageRect::draw(RenderContext& rc, const Affine& world, float a) const {
  // A sheet takes precedence even when its texture is missing; the picture's own texture is not
  // used in its place.
  const Texture* t = sheet ? sheet->texture.get() : texture.get();
  if (!t) return;
  RectF src = sheet ? sheet->frameRect(frame) : RectF{0, 0, t->width(), t->height()};
  Vec2 c[4];
  quadCorners(world, localBounds(), c);
  rc.drawTexture(*t, src, c, withAlpha(tint, a), additive);
}

// ---- sprites ----

const SpriteSequence* Sprite::seq() const {
  if (sequences.empty()) return nullptr;
  return &sequences[size_t(std::clamp(seqIndex_, 0, int(sequences.size()) - 1))];
}

const std::string& Sprite::sequence() const {
  static const std::string none;
  auto s = seq();
  return s ? s->name : none;
}

int Sprite::sheetFrame() const {
  auto s = seq();
  if (!s) return 1;
  // start and frames are 1-based here: start 5 with index 3 gives sheet frame 7.
  return s->sheetFrame(std::clamp(index_, 1, s->frameCount()));
}

void Sprite::emit(const char* phase) {
  auto keep = shared_from_this();
  SpriteEvent e{phase, this};
  auto ls = spriteListeners_;
  for (auto& l : ls) l(e);
}

// Runs from the current frame, not from the first. A finished run that does not bounce stands on
// its last frame, so call setFrame(1) or setSequence before playing it again.
void Sprite::play() {
  if (removed_ || playing_) return;
  playing_ = true;
  needsStart_ = true;
  startIndex_ = index_;
  startMs_ = Runtime::exists() ? rt().nowMs() : 0;
  emit("began");
}

void Sprite::pause() { playing_ = false; }

// An unknown name keeps the current sequence, but playback still stops and rewinds. The caller
// must call play() afterwards.
void Sprite::setSequence(const std::string& n) {
  for (size_t i = 0; i < sequences.size(); ++i)
    if (sequences[i].name == n) {
      seqIndex_ = int(i);
      break;
    }
  playing_ = false;
  index_ = 1;
}

void Sprite::setFrame(int i) {
  auto s = seq();
  if (!s) return;
  index_ = std::clamp(i, 1, s->frameCount());
  // Restarts the run's clock from this frame. Without it the next advance would count from the old
  // start and jump away.
  startIndex_ = index_;
  startMs_ = Runtime::exists() ? rt().nowMs() : 0;
}

// Works out the frame from the time since the run began instead of stepping by one, so a late call
// skips frames and keeps pace. Four frames over 400 ms take 100 ms each; from frame 1, 250 ms
// gives 2 steps and frame 3. At most one event is sent per call.
void Sprite::advance(double nowMs) {
  auto s = seq();
  if (!playing_ || !s || removed_) return;
  int n = s->frameCount();
  // Frame time: the sequence's time shared by its frames, else one app frame.
  double per = s->time > 0 ? s->time / n : FRAME_MS;
  double elapsed = nowMs - startMs_;
  // The small addition makes a time that lands on a frame boundary count as reached despite
  // rounding.
  long steps = long(std::floor(elapsed / per + 1e-6));
  if (needsStart_) needsStart_ = false;
  long pos = (startIndex_ - 1) + steps;  // frames advanced since the run began
  // A bounce does not repeat its end frames: 4 frames make a cycle of 6, shown as 1, 2, 3, 4, 3,
  // 2. For one frame the formula gives 0, and the max avoids dividing by it.
  int cycle = s->bounce ? std::max(1, 2 * n - 2) : n;
  long loop = pos / cycle;
  if (s->loopCount > 0 && loop >= s->loopCount) {
    index_ = s->bounce ? 1 : n;
    // Cleared before the event, so a listener on "ended" can call play() and have it take effect.
    playing_ = false;
    emit("ended");
    return;
  }
  int within = int(pos % cycle);
  int idx = (s->bounce && within >= n) ? (2 * n - 2 - within) + 1 : within + 1;
  if (idx != index_) {
    // A lower index means the run wrapped round. On a bounce it is just the way back, so that
    // reports "next".
    bool looped = idx < index_ && !s->bounce;
    index_ = idx;
    emit(looped ? "loop" : "next");
  }
}

void Sprite::draw(RenderContext& rc, const Affine& world, float a) const {
  if (!sheet || !sheet->texture) return;
  Vec2 c[4];
  quadCorners(world, localBounds(), c);
  rc.drawTexture(*sheet->texture, sheet->frameRect(sheetFrame()), c, withAlpha(tint, a), additive);
}

// ---- text ----

namespace {
// width, height and draw all build their key here, so measuring and drawing ask the cache for the
// same rendered text. Sizes are rounded to whole pixels: 14 units at scale 1.5 ask for 21.
TextKey textKey(const Text& t, float pixelScale) {
  std::string s = t.text;
  return TextKey{s, t.font, t.align, int(std::lround(t.fontSize * pixelScale)),
                 t.wrapWidth > 0 ? int(std::lround(t.wrapWidth * pixelScale)) : 0};
}
// Text is rendered at no less than one pixel per unit, even when the content scale is below 1.
float textPixelScale() { return Runtime::exists() ? std::max(1.f, rt().content().scale) : 1.f; }
}  // namespace

float Text::width() const {
  if (!Runtime::exists() || text.size() > MAX_DRAWN_TEXT_BYTES) return 0;
  float ps = textPixelScale();
  auto tex = rt().textures().text(textKey(*this, ps));
  if (!tex) return 0;
  // A wrapped text reports at least its wrap width, so its anchor refers to the whole box and not
  // to the rendered lines.
  return wrapWidth > 0 ? std::max(wrapWidth, tex->pixelWidth / ps) : tex->pixelWidth / ps;
}

float Text::height() const {
  if (!Runtime::exists() || text.size() > MAX_DRAWN_TEXT_BYTES) return 0;
  float ps = textPixelScale();
  auto tex = rt().textures().text(textKey(*this, ps));
  return tex ? tex->pixelHeight / ps : 0;
}

void Text::draw(RenderContext& rc, const Affine& world, float a) const {
  if (text.size() > MAX_DRAWN_TEXT_BYTES) return;
  float ps = textPixelScale();
  auto tex = rc.cache.text(textKey(*this, ps));
  if (!tex) return;
  float tw = tex->pixelWidth / ps, th = tex->pixelHeight / ps;
  RectF box = localBounds();
  // Within a wrapping box the rendered block is aligned as asked.
  float ox = box.x;
  // In a box of 200 a block 120 wide moves right by 40 when centred and by 80 when aligned right.
  if (wrapWidth > 0 && tw < box.w) ox += align == "center" ? (box.w - tw) / 2 : align == "right" ? box.w - tw : 0;
  Vec2 c[4];
  quadCorners(world, RectF{ox, box.y, tw, th}, c);
  rc.drawTexture(*tex, RectF{0, 0, float(tex->pixelWidth), float(tex->pixelHeight)}, c, withAlpha(color, a), false);
}

// ---- shapes ----

namespace {
std::vector<Vec2> transformed(const Affine& m, const std::vector<Vec2>& pts) {
  std::vector<Vec2> out;
  out.reserve(pts.size());
  for (auto& p : pts) out.push_back(m.apply(p.x, p.y));
  return out;
}
std::vector<Vec2> roundedRect(const RectF& r, float rad) {
  std::vector<Vec2> pts;
  // The radius is held to half the shorter side so that opposite arcs cannot cross: a 100 by 20
  // rectangle allows at most 10.
  rad = std::min({rad, r.w / 2, r.h / 2});
  if (rad <= 0) return {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  const int seg = 6;
  float cx[4] = {r.right() - rad, r.right() - rad, r.x + rad, r.x + rad};
  float cy[4] = {r.y + rad, r.bottom() - rad, r.bottom() - rad, r.y + rad};
  // The arcs start at the top of the upper right corner and run clockwise on screen. Each adds 7
  // points, and the straight sides come from joining one arc's end to the next one's start.
  float start[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= seg; ++i) {
      float ang = (start[k] + 90.f * i / seg) * float(M_PI) / 180.f;
      pts.push_back({cx[k] + rad * std::cos(ang), cy[k] + rad * std::sin(ang)});
    }
  return pts;
}
}  // namespace

void RectShape::draw(RenderContext& rc, const Affine& world, float a) const {
  auto pts = transformed(world, roundedRect(localBounds(), cornerRadius));
  rc.fillPolygon(pts, withAlpha(fill, a), additive);
  // The root of the determinant is the mean scale of the transform: scaling by 2 and 8 makes the
  // stroke 4 times as wide.
  if (strokeWidth > 0) rc.strokePolyline(pts, strokeWidth * std::sqrt(std::fabs(world.a * world.d - world.b * world.c)),
                                         withAlpha(stroke, a), true);
}

void Circle::draw(RenderContext& rc, const Affine& world, float a) const {
  RectF b = localBounds();
  float cx = b.x + radius, cy = b.y + radius;
  float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c)) * rc.pixelScale;
  // Even scaling at any angle keeps a circle round, giving equal a and d and opposite b and c. An
  // uneven scale makes an ellipse, which the disc picture cannot show, so it takes the polygon
  // path below.
  bool round = std::fabs(std::fabs(world.a) - std::fabs(world.d)) < 1e-3f && std::fabs(world.b + world.c) < 1e-3f;
  if (round && !additive && fill.a * a > 0) {
    // A filled disc is a tinted picture of a disc: far cheaper than a fan of
    // triangles on the software renderer.
    int pr = std::max(1, int(std::lround(radius * scale)));
    if (auto disc = rc.cache.disc(pr)) {
      Vec2 c = world.apply(cx, cy);
      // Half the side is the radius plus one pixel, back in content units: 20 pixels at a
      // pixelScale of 2 give 10.5. The quad stays upright because turning a disc changes nothing.
      float half = (pr + 1) / rc.pixelScale;
      Vec2 q[4] = {{c.x - half, c.y - half}, {c.x + half, c.y - half}, {c.x + half, c.y + half}, {c.x - half, c.y + half}};
      rc.drawTexture(*disc, RectF{0, 0, disc->width(), disc->height()}, q, withAlpha(fill, a), false);
      if (strokeWidth > 0) {
        std::vector<Vec2> pts;
        int seg = std::clamp(int(radius * scale / 2), 16, 96);
        for (int i = 0; i < seg; ++i) {
          float ang = 2 * float(M_PI) * i / seg;
          pts.push_back(world.apply(cx + radius * std::cos(ang), cy + radius * std::sin(ang)));
        }
        rc.strokePolyline(pts, strokeWidth, withAlpha(stroke, a), true);
      }
      return;
    }
  }
  // One segment for every two pixels of radius, within limits: a radius of 100 pixels gives 50
  // sides, and tiny circles still get 16.
  int seg = std::clamp(int(radius * scale / 2), 16, 96);
  std::vector<Vec2> pts;
  for (int i = 0; i < seg; ++i) {
    float ang = 2 * float(M_PI) * i / seg;
    pts.push_back(world.apply(cx + radius * std::cos(ang), cy + radius * std::sin(ang)));
  }
  rc.fillPolygon(pts, withAlpha(fill, a), additive);
  if (strokeWidth > 0) rc.strokePolyline(pts, strokeWidth, withAlpha(stroke, a), true);
}

RectF Polygon::localBounds() const {
  if (vertices.empty()) return {};
  float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
  for (auto& v : vertices) {
    x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
  }
  // Vertices are centred on the object whatever their own bounds.
  float w = x1 - x0, h = y1 - y0;
  // Vertices spanning (10, 10) to (30, 50) give (-10, -20, 20, 40) at the default anchor; where
  // they lay originally does not matter.
  return {-anchorX * w, -anchorY * h, w, h};
}
// Size comes from the overridden localBounds. The base version calls width() and height(), so
// without that override these would recurse without end.
float Polygon::width() const { return localBounds().w; }
float Polygon::height() const { return localBounds().h; }

void Polygon::draw(RenderContext& rc, const Affine& world, float a) const {
  if (vertices.size() < 3) return;
  float x0 = vertices[0].x, y0 = vertices[0].y;
  for (auto& v : vertices) { x0 = std::min(x0, v.x); y0 = std::min(y0, v.y); }
  RectF b = localBounds();
  std::vector<Vec2> local;
  // Shifts the vertices so that their minimum corner meets that of the local bounds; drawing and
  // bounds then agree.
  for (auto& v : vertices) local.push_back({v.x - x0 + b.x, v.y - y0 + b.y});
  auto pts = transformed(world, local);
  rc.fillPolygon(pts, withAlpha(fill, a), additive);
  if (strokeWidth > 0) rc.strokePolyline(pts, strokeWidth, withAlpha(stroke, a), true);
}

RectF Line::localBounds() const {
  // Starting from zero includes the origin, which is the line's first point though it is not in
  // the list.
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (auto& p : points) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void Line::draw(RenderContext& rc, const Affine& world, float a) const {
  std::vector<Vec2> pts{{0, 0}};
  pts.insert(pts.end(), points.begin(), points.end());
  float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
  rc.strokePolyline(transformed(world, pts), strokeWidth * scale, withAlpha(stroke, a), false);
}

// ---- factories ----

namespace {
template <class T>
std::shared_ptr<T> attach(Group* parent, std::shared_ptr<T> obj) {
  Group* p = parent ? parent : &rt().overlay();
  // A removed parent ignores the insert. The object is then returned without a parent, held by the
  // caller's handle alone.
  p->insert(obj);
  return obj;
}
}  // namespace

GroupPtr newGroup(Group* parent) { return attach(parent, std::make_shared<Group>()); }

ImagePtr newImageRect(Group* parent, const std::string& path, float w, float h) {
  auto img = std::make_shared<ImageRect>();
  img->path = path;
  img->texture = rt().textures().image(path);
  img->w = w;
  img->h = h;
  return attach(parent, img);
}

ImagePtr newImage(Group* parent, const std::string& path) {
  auto img = newImageRect(parent, path, 0, 0);
  // The texture's size is in base pixels, so an "@2x" picture 200 pixels wide becomes 100 units. A
  // missing picture stays 0 by 0.
  if (img->texture) img->setSize(img->texture->width(), img->texture->height());
  return img;
}

ImagePtr newImageFromSheet(Group* parent, const SheetPtr& sheet, int frame, float w, float h) {
  auto img = std::make_shared<ImageRect>();
  img->sheet = sheet;
  img->path = sheet ? sheet->path : "";
  img->frame = frame;
  img->w = w;
  img->h = h;
  return attach(parent, img);
}

SheetPtr newImageSheet(const std::string& path, int fw, int fh, int n) {
  auto s = std::make_shared<ImageSheet>();
  s->path = path;
  s->texture = rt().textures().image(path);
  s->frameWidth = fw;
  s->frameHeight = fh;
  s->numFrames = n;
  return s;
}

SpritePtr newSprite(Group* parent, const SheetPtr& sheet, std::vector<SpriteSequence> sequences) {
  auto s = std::make_shared<Sprite>();
  s->sheet = sheet;
  s->sequences = std::move(sequences);
  // Without sequences a default one covers the whole sheet, one frame per app frame, repeating
  // endlessly.
  if (s->sequences.empty()) {
    SpriteSequence all;
    all.name = "default";
    all.count = sheet ? sheet->numFrames : 1;
    s->sequences.push_back(all);
  }
  if (sheet) {
    s->w = float(sheet->frameWidth);
    s->h = float(sheet->frameHeight);
  }
  // The runtime calls advance() each frame, so a sprite has to be registered to animate.
  rt().registerSprite(s);
  return attach(parent, s);
}

TextPtr newText(Group* parent, const std::string& text, float x, float y, const std::string& font, float size,
                float wrapWidth, const std::string& align) {
  auto t = std::make_shared<Text>();
  t->text = text;
  t->x = x;
  t->y = y;
  t->font = font.empty() ? "default" : font;
  t->fontSize = size;
  t->wrapWidth = wrapWidth;
  t->align = align;
  return attach(parent, t);
}

RectPtr newRect(Group* parent, float x, float y, float w, float h) {
  auto r = std::make_shared<RectShape>();
  r->x = x;
  r->y = y;
  r->w = w;
  r->h = h;
  return attach(parent, r);
}

CirclePtr newCircle(Group* parent, float x, float y, float radius) {
  auto c = std::make_shared<Circle>();
  c->x = x;
  c->y = y;
  c->radius = radius;
  return attach(parent, c);
}

PolygonPtr newPolygon(Group* parent, float x, float y, std::vector<Vec2> vertices) {
  auto p = std::make_shared<Polygon>();
  p->x = x;
  p->y = y;
  p->vertices = std::move(vertices);
  return attach(parent, p);
}

LinePtr newLine(Group* parent, float x1, float y1, float x2, float y2) {
  auto l = std::make_shared<Line>();
  l->x = x1;
  l->y = y1;
  // The second point is stored relative to the first: (10, 20) to (40, 60) puts the object at (10,
  // 20) with the point (30, 40).
  l->points.push_back({x2 - x1, y2 - y1});
  return attach(parent, l);
}

}  // namespace eng
