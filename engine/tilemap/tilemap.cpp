/*
 * Shows a tile map as one display group with a child group for each layer, and moves placed
 * sprites and the view over it. Opening a map builds the layers; tile layers get a view that draws
 * from the loaded map data, while object layers take sprites through placeOnMap, which keeps a
 * record beside the display object. Changes to scale or centre end in applyView, which turns them
 * into group and parallax offsets. Once a frame, stepMap moves sprites first, then the view, then
 * body activity, and runs glide completions last because they may close the map or destroy the
 * engine.
 */
#include "engine/tilemap/tilemap.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/input.h"
#include "engine/physics/world.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"

namespace eng {

namespace {

// The frame length the glide rule counts in.
constexpr double kGlideStepMs = 33.3;

// The visible area in content units, grown by `margin` on all four sides.
RectF screenRect(float margin) {
  const ContentArea& c = rt().content();
  return {-margin, -margin, float(c.width) + 2 * margin, float(c.height) + 2 * margin};
}

// Rectangles that merely touch count as overlapping.
bool overlaps(const RectF& a, const RectF& b) {
  return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

// Sprite and line layers skip what lies off the screen when drawing.
class SpriteLayer : public Group {
public:
  void draw(RenderContext& rc, const Affine& world, float a) const override {
    RectF screen = screenRect(32);
    for (auto& c : children()) {
      if (!c->isVisible || c->alpha <= 0) continue;
      Affine cw = world * c->localTransform();
      if (!c->isGroup()) {
        // Bounds are compared after the full transform, in content units, so zoom and parallax are
        // already included. Groups skip this test, and an object with no size is drawn wherever it
        // is.
        RectF b = boundsOf(cw, c->localBounds());
        if ((b.w > 0 || b.h > 0) && !overlaps(b, screen)) continue;
      }
      c->draw(rc, cw, a * c->alpha);
    }
  }
};

}  // namespace

// Draws the tiles of one tile layer that the screen shows.
class TileLayerView : public DisplayObject {
public:
  const tmx::Map* map = nullptr;
  size_t layer = 0;
  const std::map<size_t, std::string>* pictures = nullptr;  // tile set index -> picture
  const int* cullMargin = nullptr;

  RectF localBounds() const override {
    return {0, 0, float(map->pixelWidth()), float(map->pixelHeight())};
  }

  void draw(RenderContext& rc, const Affine& world, float a) const override {
    const tmx::Layer& l = map->layers[layer];
    float tw = float(map->tileWidth), th = float(map->tileHeight);
    // The screen's corners are taken back into layer units, and the box around all four is used,
    // so a rotated or mirrored transform still covers the visible tiles.
    Affine inv = world.inverse();
    RectF s = screenRect(0);
    Vec2 p[4] = {inv.apply(s.x, s.y), inv.apply(s.right(), s.y), inv.apply(s.x, s.bottom()), inv.apply(s.right(), s.bottom())};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
      x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    int m = std::max(0, *cullMargin);
    // Inclusive column range, cut to the layer so the index into gids stays valid. With 32-unit
    // tiles, a left edge at 70 starts at column 2, before the margin.
    int c0 = std::max(0, int(std::floor(x0 / tw)) - m), c1 = std::min(l.width - 1, int(std::floor(x1 / tw)) + m);
    // Tiles taller than the grid reach up into the rows above.
    int r0 = std::max(0, int(std::floor(y0 / th)) - m), r1 = std::min(l.height - 1, int(std::floor(y1 / th)) + m + 1);
    // Lives for one draw, so a tile set's picture is fetched from the cache once a frame, and a
    // failed fetch is remembered as null too.
    std::map<size_t, TexturePtr> textures;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        uint32_t raw = l.gids[size_t(r) * size_t(l.width) + size_t(c)];
        // The top bits of a cell carry flip flags; what is left is the tile number, with 0 for an
        // empty cell.
        uint32_t gid = raw & tmx::GID_MASK;
        if (!gid) continue;
        const tmx::TileSet* ts = map->tileSetOf(gid);
        if (!ts) continue;
        // tileSetOf points into map->tileSets, so the distance from its start is the index that
        // pictures_ is keyed by.
        size_t tsIndex = size_t(ts - map->tileSets.data());
        int lid = int(gid) - ts->firstGid;
        TexturePtr tex;
        RectF src;
        float dw = float(ts->tileWidth), dh = float(ts->tileHeight);
        auto tileIt = ts->tiles.find(lid);
        // A tile with its own image is drawn whole, at its declared size or, when none is
        // declared, at the texture's size.
        if (tileIt != ts->tiles.end() && tileIt->second.image) {
          tex = rc.cache.image(tileIt->second.image->path);
          if (!tex) continue;
          src = {0, 0, tex->width(), tex->height()};
          dw = tileIt->second.image->width > 0 ? float(tileIt->second.image->width) : tex->width();
          dh = tileIt->second.image->height > 0 ? float(tileIt->second.image->height) : tex->height();
        } else {
          if (!ts->image) continue;
          auto it = textures.find(tsIndex);
          if (it == textures.end()) {
            auto pic = pictures->find(tsIndex);
            it = textures.emplace(tsIndex, rc.cache.image(pic != pictures->end() ? pic->second : ts->image->path)).first;
          }
          tex = it->second;
          if (!tex) continue;
          // At least one column, since the column count divides the tile id below. With margin 1,
          // spacing 2, 32-pixel tiles and 4 columns, id 6 is column 2, row 1, so its source starts
          // at 69, 35.
          int cols = std::max(1, ts->columns);
          // In 64 bits: a tile set without a tile count takes any id, however far down.
          float sx = float(ts->margin + int64_t(lid % cols) * (ts->tileWidth + ts->spacing));
          float sy = float(ts->margin + int64_t(lid / cols) * (ts->tileHeight + ts->spacing));
          // A swapped picture is stretched over the declared geometry.
          float fx = ts->image->width > 0 ? tex->width() / float(ts->image->width) : 1;
          // The source rectangle is worked out in declared pixels and scaled to the real texture:
          // declared 256 wide and loaded 512 wide gives a factor of 2.
          float fy = ts->image->height > 0 ? tex->height() / float(ts->image->height) : 1;
          src = {sx * fx, sy * fy, float(ts->tileWidth) * fx, float(ts->tileHeight) * fy};
        }
        // Tiles stand on the bottom edge of their cell. With 32-unit rows, a 48-high tile in row 2
        // starts at 96 - 48 = 48, 16 above its own row.
        float lx = float(c) * tw, ly = float(r + 1) * th - dh;
        Vec2 q[4] = {world.apply(lx, ly), world.apply(lx + dw, ly), world.apply(lx + dw, ly + dh), world.apply(lx, ly + dh)};
        // Flips reorder the corners the picture's corners land on.
        if (raw & tmx::FLIP_D) std::swap(q[1], q[3]);
        if (raw & tmx::FLIP_H) { std::swap(q[0], q[1]); std::swap(q[2], q[3]); }
        if (raw & tmx::FLIP_V) { std::swap(q[0], q[3]); std::swap(q[1], q[2]); }
        rc.drawTexture(*tex, src, q, Color{1, 1, 1, a}, false);
      }
  }
};

// Start and target are map positions; `done` counts up to `steps`, one for each stepMap.
struct TileMap::Glide {
  float sx = 0, sy = 0, tx = 0, ty = 0;
  int steps = 1, done = 0;
  Easing easing;
  std::function<void()> onComplete;
};

// What the engine remembers about a placed sprite. The pointer is weak, so the record never keeps
// the object alive. The half sizes are those given at placement and do not follow later scaling.
struct TileMap::Placed {
  std::weak_ptr<DisplayObject> obj;
  int layer = 0;
  std::string name;
  bool keepPhysics = false;
  bool survives = false;
  MapSides inside;
  float halfW = 0, halfH = 0;
  std::optional<Glide> glide;
};

// Cells count from 1 and include their far edge: with a size of 2048, position 2048 is cell 1 and
// 2049 is cell 2.
int mapCellOf(float position, float cellSize) {
  if (position == 0) return 0;
  // Far-flung or broken positions land in a far cell rather than overflowing an int.
  double cell = std::ceil(double(position) / double(cellSize));
  if (std::isnan(cell)) return 0;
  return int(std::clamp(cell, -1e9, 1e9));
}

TileMap::TileMap() = default;

// Closing ends what belongs to the open map; ending alive_ then tells a stepMap still running its
// completions to stop.
TileMap::~TileMap() {
  closeMap();
  alive_->end();
}

void TileMap::openMap(const std::string& file) {
  closeMap();
  // Loading may throw. The old map is already closed and open_ is still false, so the engine is
  // left closed rather than half built.
  map_ = tmx::load(resourcePath(file));
  cellSize_ = float(map_.properties.num("cellSize", 2048));
  // The cell size is a divisor later on, so an unusable value falls back to the default.
  if (!std::isfinite(cellSize_) || cellSize_ < 1) cellSize_ = 2048;
  mapLife_ = Lifetime::make();
  group_ = std::make_shared<Group>();
  group_->name = "tileMap";
  pictures_.clear();
  // layers_ and tileViews_ grow in step with map_.layers, with a null view where the layer holds
  // no tiles, so one index serves all three.
  for (size_t i = 0; i < map_.layers.size(); ++i) {
    const tmx::Layer& l = map_.layers[i];
    GroupPtr g = l.kind == tmx::Layer::Kind::Objects ? std::make_shared<SpriteLayer>() : std::make_shared<Group>();
    g->name = l.name;
    g->alpha = l.opacity;
    g->isVisible = l.visible;
    g->x = l.offsetX;
    g->y = l.offsetY;
    group_->insert(g);
    std::shared_ptr<TileLayerView> view;
    if (l.kind == tmx::Layer::Kind::Tiles) {
      view = std::make_shared<TileLayerView>();
      view->map = &map_;
      view->layer = i;
      view->pictures = &pictures_;
      view->cullMargin = &cullMargin_;
      // Tile positions are counted from the layer's top left corner, so the view must be anchored
      // there.
      view->anchorX = view->anchorY = 0;
      g->insert(view);
    } else if (l.kind == tmx::Layer::Kind::Image && l.image) {
      auto img = newImageRect(g.get(), l.image->path, float(l.image->width), float(l.image->height));
      img->anchorX = img->anchorY = 0;
    }
    layers_.push_back(g);
    tileViews_.push_back(view);
  }
  // Must come before applyView, which does nothing while the map is closed.
  open_ = true;
  centre_ = {mapWidth() / 2, mapHeight() / 2};
  if ((pinch_ || drag_) && !listening_) listen();
  applyView();
}

// Registers both listeners once for each open map, whichever gesture was allowed first. They are
// tied to the map's life as well as the engine's, and the handlers check the flags themselves, so
// turning a gesture off needs no unregistering.
void TileMap::listen() {
  listening_ = true;
  Owners owners(mapLife_);
  owners.add(alive_);
  rt().input().addTouchListener([this](const TouchEvent& e) { return onTouch(e); }, owners);
  rt().input().addWheelListener([this](const WheelEvent& e) { return onWheel(e); }, owners);
}

// The first tile set with the name wins. openMap clears the swaps, so call this after opening.
bool TileMap::setTileSetImage(const std::string& tileSet, const std::string& picture) {
  for (size_t i = 0; i < map_.tileSets.size(); ++i)
    if (map_.tileSets[i].name == tileSet) {
      pictures_[i] = picture;
      return true;
    }
  return false;
}

void TileMap::setView(float scale, std::optional<Vec2> centre, int cullMargin) {
  scale_ = scale;
  if (centre) centre_ = *centre;
  cullMargin_ = cullMargin;
  applyView();
}

// With a cell size of 2048, cell 1 has its centre at 1024.
Vec2 TileMap::cellCentre(int cellX, int cellY) const {
  return {(float(cellX) - 0.5f) * cellSize_, (float(cellY) - 0.5f) * cellSize_};
}

// With content 640 wide, scale 1 and centre x 2048, the view spans 1728 to 2368, which is columns
// 1 to 2. The result is held within the map's cells, and there is at least one column and row even
// for an empty map.
std::array<int, 4> TileMap::viewCells() const {
  const ContentArea& c = rt().content();
  float hw = float(c.width) / 2 / scale_, hh = float(c.height) / 2 / scale_;
  int cols = std::max(1, int(std::ceil(mapWidth() / cellSize_))), rows = std::max(1, int(std::ceil(mapHeight() / cellSize_)));
  auto cell = [&](float v, int n) { return std::clamp(mapCellOf(v, cellSize_), 1, n); };
  return {cell(centre_.x - hw, cols), cell(centre_.y - hh, rows), cell(centre_.x + hw, cols), cell(centre_.y + hh, rows)};
}

Group* TileMap::layerGroup(int layer) const {
  if (layer < 1 || size_t(layer) > layers_.size()) return nullptr;
  return layers_[size_t(layer) - 1].get();
}

// The first matching object layer wins. The 0 for no match is a number layerGroup rejects, so
// passing it on to placeOnMap places nothing.
int TileMap::spriteLayerOfLevel(int level) const {
  for (size_t i = 0; i < map_.layers.size(); ++i)
    if (map_.layers[i].kind == tmx::Layer::Kind::Objects && map_.layers[i].properties.has("level") &&
        int(map_.layers[i].properties.num("level")) == level)
      return int(i) + 1;
  return 0;
}

TileMap::Placed* TileMap::placedOf(const DisplayObject& obj) const {
  auto it = placed_.find(&obj);
  if (it == placed_.end()) return nullptr;
  // The key is a bare address that a new object may reuse after the old one is gone; comparing
  // with the live pointer keeps a stale record from passing as the new object's.
  if (it->second->obj.lock().get() != &obj) return nullptr;
  return it->second.get();
}

// Drops the record and with it a running glide, whose completion is not called. The name becomes
// free for the next placement.
void TileMap::forget(const DisplayObject* key) {
  auto it = placed_.find(key);
  if (it == placed_.end()) return;
  if (!it->second->name.empty()) freeName(it->second->name);
  placed_.erase(it);
}

// A freed name is a hole in every counter it could be a number of: "ray12"
// is number 12 of "ray", number 2 of "ray1" and number 0 of "ray12".
void TileMap::freeName(const std::string& name) {
  names_.erase(name);
  auto hole = [&](const std::string& base, int number) {
    auto c = counters_.find(base);
    if (c != counters_.end() && number < c->second.next) c->second.holes.insert(number);
  };
  hole(name, 0);
  // Numbers carry no leading zero and stay far below the int range.
  for (size_t k = name.size(); k > 1 && name.size() - k < 9 && std::isdigit((unsigned char)name[k - 1]); --k)
    if (name[k - 1] != '0') hole(name.substr(0, k - 1), std::stoi(name.substr(k - 1)));
}

// The first of base, base1, base2 ... not in use. Every number below the
// counter's `next` is in use unless it is one of its holes, so a hole (still
// free) or else the first free number from `next` on is that first name,
// and placing n objects of one name costs n look-ups rather than n squared.
std::string TileMap::uniqueName(const std::string& base) {
  auto nameOf = [&](int number) { return number == 0 ? base : base + std::to_string(number); };
  NameCounter& c = counters_[base];
  // Lowest hole first: with "ray", "ray1" and "ray2" in use, freeing "ray1" makes the next "ray"
  // become "ray1". A hole may have been filled through another base, as number 2 of "ray1" is also
  // "ray12", so it is checked before use.
  while (!c.holes.empty()) {
    int number = *c.holes.begin();
    c.holes.erase(c.holes.begin());
    if (!names_.count(nameOf(number))) return nameOf(number);
  }
  while (names_.count(nameOf(c.next))) ++c.next;
  return nameOf(c.next++);
}

bool TileMap::placeOnMap(const DisplayPtr& obj, int layer, float x, float y, float w, float h, const PlaceOptions& opt) {
  Group* g = layerGroup(layer);
  // Tile layers are refused too: a non-null view marks them. Nothing has been changed yet at this
  // point.
  if (!open_ || !obj || obj->removed() || !g || tileViews_[size_t(layer) - 1]) return false;
  // Placing an object again starts afresh: the old glide ends silently and the old name can be
  // given out again.
  forget(obj.get());
  g->insert(obj);
  obj->x = x;
  obj->y = y;
  // The scale comes from the object's unscaled size; a zero size on either side leaves that axis
  // as it was.
  if (obj->width() > 0 && w > 0) obj->xScale = w / obj->width();
  if (obj->height() > 0 && h > 0) obj->yScale = h / obj->height();
  auto p = std::make_shared<Placed>();
  p->obj = obj;
  p->layer = layer;
  p->keepPhysics = opt.keepPhysicsOffscreen;
  p->survives = opt.survivesClose;
  p->inside = opt.keepInsideMap;
  p->halfW = w / 2;
  p->halfH = h / 2;
  if (!opt.name.empty()) {
    p->name = uniqueName(opt.name);
    names_.insert(p->name);
    obj->name = p->name;
  }
  clampInside(*p, *obj);
  placed_[obj.get()] = p;
  return true;
}

void TileMap::removeFromMap(const DisplayPtr& obj, bool destroy) {
  if (!obj) return;
  if (follow_.lock() == obj) follow_.reset();
  forget(obj.get());
  if (destroy) {
    obj->removeSelf();
    return;
  }
  // Only an object still sitting on one of the map's layers is detached; one moved to another
  // parent stays there.
  for (auto& g : layers_)
    if (obj->parent() == g.get()) {
      auto scratch = std::make_shared<Group>();
      scratch->insert(obj);  // detaches; the scratch group goes at once
      break;
    }
}

bool TileMap::isPlaced(const DisplayObject& obj) const { return placedOf(obj) != nullptr; }

// The list is a copy that shares ownership, so a caller may remove sprites while walking it.
std::vector<DisplayPtr> TileMap::listMapSprites(const std::string& name) const {
  std::vector<DisplayPtr> out;
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (map_.layers[i].kind != tmx::Layer::Kind::Objects) continue;
    for (auto& c : layers_[i]->children())
      if (name.empty() || c->name == name) out.push_back(c);
  }
  return out;
}

void TileMap::glideTo(const DisplayPtr& obj, float x, float y, double ms, Easing easing, std::function<void()> onComplete) {
  if (!obj) return;
  Placed* p = placedOf(*obj);
  if (!p || p->glide || obj->removed()) return;
  Glide g;
  g.sx = obj->x;
  g.sy = obj->y;
  // Only the centre is held to the map here; sides the sprite must keep clear of are applied by
  // clampInside at each step.
  g.tx = std::clamp(x, 0.f, mapWidth());
  g.ty = std::clamp(y, 0.f, mapHeight());
  // 1000 ms gives ceil(30.03) = 31 steps. The small subtraction keeps an exact multiple such as
  // 333 ms at 10 steps despite rounding, and zero or negative times still take one.
  g.steps = std::max(1, int(std::ceil(ms / kGlideStepMs - 1e-9)));
  g.easing = easing ? std::move(easing) : Easing(easing::linear);
  g.onComplete = std::move(onComplete);
  p->glide = std::move(g);
}

void TileMap::glideBy(const DisplayPtr& obj, float dx, float dy) {
  if (!obj) return;
  glideTo(obj, obj->x + dx, obj->y + dy, 1);
}

void TileMap::stopGlide(const DisplayPtr& obj) {
  if (!obj) return;
  Placed* p = placedOf(*obj);
  if (!p || !p->glide) return;
  // The completion is taken out and the glide cleared before the call, so it may start a new glide
  // on the same sprite or remove it.
  auto done = std::move(p->glide->onComplete);
  p->glide.reset();
  if (done) done();
}

bool TileMap::isGliding(const DisplayObject& obj) const {
  Placed* p = placedOf(obj);
  return p && p->glide;
}

// The view jumps to the object at once instead of waiting for the next stepMap.
void TileMap::followWithView(const DisplayPtr& obj) {
  follow_ = obj;
  if (obj && !obj->removed()) {
    centre_ = {obj->x, obj->y};
    applyView();
  }
}

// Goes through the layer's own transform, so on a parallax layer the same screen point gives a
// different position than on a layer that moves with the map.
Vec2 TileMap::screenToMap(float sx, float sy, int layer) const {
  Group* g = layerGroup(layer);
  if (!g) return {};
  return g->worldTransform().inverse().apply(sx, sy);
}

void TileMap::fadeMapTo(float alpha, double ms) {
  if (!open_) return;
  TransitionParams p;
  p.alpha = alpha;
  p.time = ms;
  Owners owners(mapLife_);
  owners.add(alive_);
  transitionTo(group_, p, owners);
}

// Any word other than "right" or "bottom" means left or top. The pin has no effect on a layer
// whose parallax factors are both 1, and closeMap forgets it.
void TileMap::pinParallaxLayer(int layer, const std::string& horizontal, const std::string& vertical) {
  pins_[layer] = Pin{horizontal == "right", vertical == "bottom"};
  applyView();
}

void TileMap::allowPinchZoom(bool on) {
  pinch_ = on;
  if (on && open_ && !listening_) listen();
}

void TileMap::allowDragScroll(bool on) {
  drag_ = on;
  if (on && open_ && !listening_) listen();
}

bool TileMap::onTouch(const TouchEvent& e) {
  if (!open_) return false;
  if (e.phase == TouchPhase::Began) {
    // Recorded but not consumed, so other listeners still get the press. Moves of a finger whose
    // start was not recorded are ignored below.
    fingers_[e.id] = {e.x, e.y};
    return false;
  }
  auto it = fingers_.find(e.id);
  if (it == fingers_.end()) return false;
  if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
    fingers_.erase(it);
    return false;
  }
  Finger before = it->second;
  bool handled = false;
  if (fingers_.size() >= 2 && pinch_) {
    // The two lowest finger ids make the pinch; a third finger is tracked but does not zoom.
    auto a = fingers_.begin(), b = std::next(a);
    if (it == a || it == b) {
      Finger& o = it == a ? b->second : a->second;
      float d0 = std::hypot(before.x - o.x, before.y - o.y);
      float d1 = std::hypot(e.x - o.x, e.y - o.y);
      // Nearly touching fingers give no usable ratio, so the scale stays. Otherwise it follows the
      // change in distance, limited for each move: from 100 to 110 at scale 1 asks for +0.1 and
      // gets +0.025.
      if (d0 > 1) {
        float delta = std::clamp(scale_ * (d1 / d0) - scale_, -0.025f, 0.025f);
        scale_ += delta;
        applyView();
      }
      handled = true;
    }
  } else if (fingers_.size() == 1 && drag_) {
    // The view moves against the finger, in map units: 20 to the right at scale 2 shifts the
    // centre 10 to the left.
    centre_.x -= (e.x - before.x) / scale_;
    centre_.y -= (e.y - before.y) / scale_;
    // Without this, the next stepMap would pull the view back to the followed sprite.
    follow_.reset();
    applyView();
    handled = true;
  }
  // Stored even when the move was not used, so a gesture that starts later measures from here and
  // does not jump.
  it->second = {e.x, e.y};
  return handled;
}

bool TileMap::onWheel(const WheelEvent& e) {
  if (!open_ || !pinch_) return false;
  // As a pinch, which only the map's own touches make: a turn over a window
  // or a control above the map is not the map's.
  for (auto& o : rt().input().hitTest(e.x, e.y)) {
    // Objects without touch listeners are passed over; the first one with them decides, and the
    // wheel zooms only if that object lies inside the map group. With no such object the map takes
    // the wheel.
    if (!o->hasTouchListeners()) continue;
    const Group* g = o->parent();
    while (g && g != group_.get()) g = g->parent();
    if (!g) return false;
    break;
  }
  // A flung wheel reports many notches at once; a pinch never jumps that far.
  scale_ += std::clamp(e.notches, -4.f, 4.f) * WHEEL_ZOOM;
  // One event changes the scale by at most 4 * 0.05 = 0.2, and applyView then holds it to the zoom
  // range.
  applyView();
  return true;
}

// On a map 1000 wide, a sprite of half width 50 kept in on both sides stays within 50 to 950. One
// of half width 600 gets 500 for both limits and sits in the middle, so the limits never cross, as
// std::clamp requires. A side not asked for still stops the centre at the map's edge.
void TileMap::clampInside(Placed& p, DisplayObject& o) const {
  float w = mapWidth(), h = mapHeight();
  float lo = p.inside.left ? std::min(p.halfW, w / 2) : 0, hi = p.inside.right ? std::max(w - p.halfW, w / 2) : w;
  o.x = std::clamp(o.x, lo, hi);
  lo = p.inside.top ? std::min(p.halfH, h / 2) : 0;
  hi = p.inside.bottom ? std::max(h - p.halfH, h / 2) : h;
  o.y = std::clamp(o.y, lo, hi);
}

void TileMap::applyView() {
  if (!open_) return;
  // A range with its ends reversed switches the limit off. The scale divides below, so it must not
  // become zero.
  if (zoomMin <= zoomMax) scale_ = std::clamp(scale_, zoomMin, zoomMax);
  const ContentArea& c = rt().content();
  float W = float(c.width), H = float(c.height);
  group_->xScale = group_->yScale = scale_;
  // Puts centre_ in the middle of the screen: with width 1000, centre 300 and scale 2 the group
  // sits at -100, and map point 300 lands at 600 - 100 = 500.
  group_->x = W / 2 - centre_.x * scale_;
  group_->y = H / 2 - centre_.y * scale_;
  float L = centre_.x - W / 2 / scale_, R = centre_.x + W / 2 / scale_;
  float T = centre_.y - H / 2 / scale_, B = centre_.y + H / 2 / scale_;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const tmx::Layer& l = map_.layers[i];
    if (l.parallaxX == 1 && l.parallaxY == 1) continue;
    Pin pin = pins_.count(int(i) + 1) ? pins_.at(int(i) + 1) : Pin{};
    // Factor 0.5 with the view's left edge at 200 shifts the layer by 100, so it scrolls at half
    // speed; factor 0 keeps it still on the screen. A right pin measures from the right edge
    // instead, so the shift is zero when the view reaches the map's end.
    float ox = pin.right ? (R - mapWidth()) * (1 - l.parallaxX) : L * (1 - l.parallaxX);
    float oy = pin.bottom ? (B - mapHeight()) * (1 - l.parallaxY) : T * (1 - l.parallaxY);
    layers_[i]->x = l.offsetX + ox;
    layers_[i]->y = l.offsetY + oy;
  }
}

void TileMap::stepMap() {
  if (!open_) return;
  // Local copies, so they can still be asked after a completion has destroyed this object.
  OwnerRef life = mapLife_, token = alive_;
  std::vector<std::function<void()>> completions;
  std::vector<const DisplayObject*> gone;
  // A copy that shares the records, so an easing function that places or removes sprites cannot
  // upset the loop.
  auto snapshot = placed_;
  for (auto& [key, p] : snapshot) {
    auto o = p->obj.lock();
    // Sprites destroyed or moved to another parent elsewhere are noticed here, and their records
    // dropped after the loop.
    if (!o || o->removed() || !layerGroup(p->layer) || o->parent() != layerGroup(p->layer)) {
      gone.push_back(key);
      continue;
    }
    if (p->glide) {
      Glide& g = *p->glide;
      ++g.done;
      if (g.done >= g.steps) {
        // The last step takes the target itself, so neither rounding nor a curve that does not end
        // at 1 leaves the sprite beside it.
        o->x = g.tx;
        o->y = g.ty;
        completions.push_back(std::move(g.onComplete));
        p->glide.reset();
      } else {
        double e = g.easing(double(g.done) / g.steps);
        o->x = float(g.sx + (g.tx - g.sx) * e);
        o->y = float(g.sy + (g.ty - g.sy) * e);
      }
    }
    // Applied to sprites without a glide too, so positions set directly by the game are held to
    // the map as well.
    clampInside(*p, *o);
  }
  for (auto* k : gone) forget(k);

  // Read after the sprites have moved, so the view does not trail the followed one by a frame.
  if (auto f = follow_.lock(); f && !f->removed()) centre_ = {f->x, f->y};
  applyView();

  if (physics_) {
    auto [x0, y0, x1, y1] = viewCells();
    for (auto& [key, p] : placed_) {
      auto o = p->obj.lock();
      if (!o || !physics_->hasBody(*o)) continue;
      physics::Activity a = physics::Activity::Awake;
      if (!p->keepPhysics) {
        // Position 0 gives cell 0, which counts as the first cell here.
        int cx = std::max(1, mapCellOf(o->x, cellSize_)), cy = std::max(1, mapCellOf(o->y, cellSize_));
        // The distance in cells from the view, by the farther axis: with columns 2 to 3 in view, a
        // sprite in column 4 of a visible row is at 1 and sleeps, one in column 5 is at 2 and is
        // switched off.
        int d = std::max({x0 - cx, cx - x1, y0 - cy, cy - y1, 0});
        a = d == 0 ? physics::Activity::Awake : d == 1 ? physics::Activity::Asleep : physics::Activity::Off;
      }
      physics_->setActivity(*o, a);
    }
  }

  for (auto& done : completions) {
    // An earlier completion may have closed the map or destroyed the engine; the rest are then
    // dropped.
    if (!life->alive() || !token->alive()) break;
    if (done) done();
  }
}

void TileMap::closeMap() {
  if (!open_) return;
  // Cleared first, so calls arriving during the teardown find the map closed.
  open_ = false;
  mapLife_->end();
  follow_.reset();
  fingers_.clear();
  listening_ = false;
  auto scratch = std::make_shared<Group>();
  for (auto& [key, p] : placed_) {
    auto o = p->obj.lock();
    // Survivors must leave their layers before the map group is removed, or they would go with it.
    if (p->survives && o && !o->removed()) scratch->insert(o);
  }
  placed_.clear();
  names_.clear();
  counters_.clear();
  pins_.clear();
  group_->removeSelf();
  layers_.clear();
  tileViews_.clear();
  // Survivors leave with no parent; the scratch group is not removed, so
  // their lifetimes go on.
  scratch.reset();
  // Reset last, after the group and its tile views are gone, because the views index into this
  // map's layers.
  map_ = tmx::Map{};
}

}  // namespace eng
