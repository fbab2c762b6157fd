#pragma once
// The tile-map engine: one instance per load of a play scene.
//
// Units. Map units are the map's pixels: origin top left, x right, y down,
// no wrapping; a map cell is 2048 map units (the map's "cellSize" property).
// A sprite's x, y on its layer are its map position. Content units are the
// screen's; the view maps one to the other with its centre and scale.
//
// Layers are numbered from 1 in drawing order, bottom first. Both play maps
// share one layout: layer 1 the background (tile set "background", a
// parallax layer), layers 3 and 4 line layers, and one sprite layer for each
// map level (property "level"): level 3 beneath level 2 beneath level 1.
//
// Ownership. The map group and its layers belong to the engine; a placed
// sprite is held by its layer until it is removed from the map or the map
// closes. Glide completions and pinch or drag handling end with the engine
// (or with the map, at closeMap), so none runs into a dead scene.
//
// The frame. `stepMap` advances glides one step, keeps sprites inside the
// map, writes every sprite's mapX/mapY/cellX/cellY, recentres the view on the
// followed sprite, moves the parallax layers and sets each body's activity
// (awake inside the cells the view shows, asleep in the ring just outside,
// off beyond it; sprites placed with keepPhysicsOffscreen stay awake). The
// play scene calls it as the last action of an unpaused frame; the physics
// world steps after it in the same frame (see physics::World).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/easing.h"
#include "engine/lifetime.h"
#include "engine/tilemap/tmx.h"

namespace eng::physics {
class World;
}

namespace eng {

class TileLayerView;

// Sides of the map a sprite is kept inside (its displayed half size away
// from the edge).
struct MapSides {
  bool left = false, top = false, right = false, bottom = false;
  static MapSides all() { return {true, true, true, true}; }
};

struct PlaceOptions {
  std::string name{};               // made unique on the map: "torpedo", "torpedo1", ...
  bool keepPhysicsOffscreen = false;
  MapSides keepInsideMap{};
  bool survivesClose = false;       // closeMap takes it off the map without ending it
};

// The map cell of a map position: ceil(position / cell size), 0 for exactly 0.
int mapCellOf(float position, float cellSize = 2048);

class TileMap {
public:
  TileMap();
  ~TileMap();
  TileMap(const TileMap&) = delete;
  TileMap& operator=(const TileMap&) = delete;

  // Loads a map from the resource folder (or an absolute path), closing the
  // one open before and removing every sprite placed on it. Throws
  // tmx::LoadError naming the file; the engine is then closed.
  void openMap(const std::string& file);
  bool isOpen() const { return open_; }
  const tmx::Map& tmx() const { return map_; }
  float mapWidth() const { return float(map_.pixelWidth()); }
  float mapHeight() const { return float(map_.pixelHeight()); }
  float cellSize() const { return cellSize_; }
  // The cell (column, row) of this map under a map position; a placed
  // sprite's position is its map position.
  std::pair<int, int> cellAt(float x, float y) const { return {mapCellOf(x, cellSize_), mapCellOf(y, cellSize_)}; }

  // The tile set shows another picture, stretched to the geometry the map
  // declares for it. False when no tile set has that name.
  bool setTileSetImage(const std::string& tileSet, const std::string& picture);

  // Scale (clamped to the zoom range) and, when given, the view's centre in
  // map units. `cullMargin` counts tiles drawn beyond the screen's edges;
  // below 0 draws just the tiles the screen touches.
  void setView(float scale, std::optional<Vec2> centre = std::nullopt, int cullMargin = 0);
  // The centre of a map cell (column, row from 1).
  Vec2 cellCentre(int cellX, int cellY) const;
  float zoomMin = 0.1f, zoomMax = 10.f;
  float scale() const { return scale_; }
  Vec2 viewCentre() const { return centre_; }
  // Cells the view shows, columns and rows from 1: {x0, y0, x1, y1}.
  std::array<int, 4> viewCells() const;

  const GroupPtr& mapGroup() const { return group_; }
  // The display group of a layer (from 1), null when there is none.
  Group* layerGroup(int layer) const;
  // The layer number of a level's sprite layer, 0 when the map has none.
  int spriteLayerOfLevel(int level) const;

  // Puts obj on a layer at a map position, displayed mapWidth x mapHeight
  // map units (its scale is set from its own size).
  // False (and nothing placed) for a removed object or a missing layer.
  bool placeOnMap(const DisplayPtr& obj, int layer, float x, float y, float mapWidth, float mapHeight,
                  const PlaceOptions& opt = {});
  // Takes obj off the map: its glide ends without completion, the view stops
  // following it, its name is free again; destroy removes the object (it
  // then has no position), otherwise it is only detached.
  void removeFromMap(const DisplayPtr& obj, bool destroy = true);
  bool isPlaced(const DisplayObject& obj) const;
  // Every object on the map's sprite and line layers (placed or inserted
  // directly), or those with one name; bottom layer first.
  std::vector<DisplayPtr> listMapSprites(const std::string& name = "") const;

  // A glide: ceil(ms / 33.3) steps (at least one), one per stepMap, along
  // the easing curve; the target is clamped into the map; the completion
  // runs once, at the last step. Ignored while obj is gliding or not placed.
  void glideTo(const DisplayPtr& obj, float x, float y, double ms, Easing easing = easing::linear,
               std::function<void()> onComplete = {});
  // A move by an offset within this frame (a one-step glide).
  void glideBy(const DisplayPtr& obj, float dx, float dy);
  // Ends a glide where the sprite stands and runs its completion at once.
  void stopGlide(const DisplayPtr& obj);
  bool isGliding(const DisplayObject& obj) const;

  // Keeps the view centred on obj from now on; null stops following.
  void followWithView(const DisplayPtr& obj);
  DisplayPtr followed() const { return follow_.lock(); }

  // A content point as a position in a layer's frame.
  Vec2 screenToMap(float sx, float sy, int layer) const;
  // The map's opacity over ms.
  void fadeMapTo(float alpha, double ms);
  // A parallax layer scrolls at its factor, kept flush with the map at the
  // given edges ("left"/"right", "top"/"bottom") when the view reaches them.
  void pinParallaxLayer(int layer, const std::string& horizontal, const std::string& vertical);
  // Two fingers zoom (at most 0.025 of scale a move, within the zoom range);
  // so does the mouse wheel, WHEEL_ZOOM of scale a notch, about the view's
  // centre as a pinch zooms.
  void allowPinchZoom(bool on);
  static constexpr float WHEEL_ZOOM = 0.05f;
  // One finger scrolls the view; a drag suspends following until the next
  // followWithView.
  void allowDragScroll(bool on);

  // Bodies of placed sprites get their activity from the view.
  void setPhysics(physics::World* world) { physics_ = world; }

  void stepMap();
  // Removes the map group with its layers and everything on them, except
  // sprites placed to survive, which are only detached. Idempotent.
  void closeMap();

private:
  struct Placed;
  struct Glide;
  Placed* placedOf(const DisplayObject& obj) const;
  void forget(const DisplayObject* key);
  std::string uniqueName(const std::string& base);
  void freeName(const std::string& name);
  void applyView();
  bool onTouch(const struct TouchEvent& e);
  bool onWheel(const struct WheelEvent& e);
  void listen();
  void clampInside(Placed& p, DisplayObject& o) const;

  bool open_ = false;
  tmx::Map map_;
  float cellSize_ = 2048;
  GroupPtr group_;
  std::vector<GroupPtr> layers_;
  std::vector<std::shared_ptr<TileLayerView>> tileViews_;  // by layer, null for others
  std::map<size_t, std::string> pictures_;                 // swapped tile-set pictures
  std::map<const DisplayObject*, std::shared_ptr<Placed>> placed_;
  std::set<std::string> names_;
  struct NameCounter {
    int next = 0;           // numbers below are in use but for the holes
    std::set<int> holes;
  };
  std::map<std::string, NameCounter> counters_;
  float scale_ = 1;
  Vec2 centre_{0, 0};
  int cullMargin_ = 0;
  std::weak_ptr<DisplayObject> follow_;
  struct Pin {
    bool right = false, bottom = false;
  };
  std::map<int, Pin> pins_;
  bool pinch_ = false, drag_ = false, listening_ = false;
  struct Finger {
    float x, y;
  };
  std::map<int64_t, Finger> fingers_;
  physics::World* physics_ = nullptr;
  OwnerRef alive_ = Lifetime::make();
  OwnerRef mapLife_;
};

}  // namespace eng
