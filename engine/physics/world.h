#pragma once
// The physics world of a play scene, on Box2D.
//
// Units. A body lives in the frame of its display object's parent: its
// position is the object's x, y (map units when the object is on a map
// layer) and its angle the object's rotation in degrees, clockwise on screen.
// Every body of one world must therefore sit in one common frame (the map
// layers share theirs). Velocities are units a second, angular velocity
// degrees a second. Box2D sees the units divided by `unitsPerMeter`, which
// keeps its tolerances sensible for sprites hundreds of units wide.
//
// Who moves what. Before each step a position or rotation the game gave the
// object (directly, by a transition or by a glide) is copied onto its body;
// after the step the motion of dynamic and kinematic bodies is written back
// to their objects. Box2D makes contacts only where at least one body is
// dynamic, so callers keep the body types their rules need.
//
// Collision events. Contacts that begin or end during a step are queued and
// delivered after it, so listeners may create and remove bodies freely. Each
// of the two objects gets its own event (its fixture first). No event is
// delivered to or about an object whose body was removed (or whose display
// object was removed) earlier in the same delivery. Removing a body that
// overlaps others gives each survivor an "ended" with the removed object as
// the other; the removed object itself hears nothing more.
//
// Stepping. `attach` registers the step as a runtime system hook owned by
// the caller's owners: it runs once a frame after the enter-frame listeners,
// so after the play scene's frame handler (whose last act is the map step).
// Tests and tools may call `step` themselves instead.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/lifetime.h"

class b2World;
class b2Body;

namespace eng {
class Runtime;
}

namespace eng::physics {

enum class BodyType { Static, Dynamic, Kinematic };

// One fixture. Fixture numbers count from 1 in the order given.
struct FixtureDef {
  enum class Shape { Circle, Box };
  Shape shape = Shape::Circle;
  float radius = 0;            // circle radius in units
  float halfWidth = 0, halfHeight = 0;  // box; 0 = the object's bounding rectangle
  float density = 1, friction = 0.3f, bounce = 0;
  bool sensor = false;

  static FixtureDef circle(float radius, float density, float friction, float bounce, bool sensor = false) {
    FixtureDef f;
    f.radius = radius; f.density = density; f.friction = friction; f.bounce = bounce; f.sensor = sensor;
    return f;
  }
  // The displayed bounding rectangle of the object (its size times its scale).
  static FixtureDef boundingBox(float density, float friction, float bounce, bool sensor = false) {
    FixtureDef f;
    f.shape = Shape::Box; f.density = density; f.friction = friction; f.bounce = bounce; f.sensor = sensor;
    return f;
  }
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  std::vector<FixtureDef> fixtures;
  bool bullet = false;  // continuous collision against other moving bodies
};

struct CollisionEvent {
  std::string phase;       // "began" or "ended"
  DisplayPtr self;         // the listener's own object
  DisplayPtr other;
  int selfElement = 1;     // fixture number of self, from 1
  int otherElement = 1;    // fixture number of other
};
using CollisionListener = std::function<void(const CollisionEvent&)>;

struct RayHit {
  DisplayPtr object;
  int element = 1;         // fixture number
  float x = 0, y = 0;      // hit point in units
  float fraction = 0;      // along the segment, 0 at its start
};
// Return false to skip a fixture (the ray goes on through it).
using RayFilter = std::function<bool(const DisplayObject& obj, int element)>;

// Activity of a body, which the tile map sets from the view (see TileMap).
enum class Activity { Awake, Asleep, Off };

struct WorldOptions {
  bool collisionResponse = true;  // false: contacts are reported, nothing is pushed
  float unitsPerMeter = 32;
  bool continuousPhysics = true;  // off: bullets get no sweep either
};

class World {
public:
  explicit World(WorldOptions opt = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Steps once a frame as a system hook of `rt` while `owners` live.
  void attach(Runtime& rt, Owners owners);
  // Advances the world by ms and delivers the collision events.
  void step(double ms);

  // Gives the object a body, replacing one it had (the old one is removed
  // first, with its "ended" events). Returns false for a removed object or
  // a definition without fixtures. The world holds the object weakly.
  bool addBody(const DisplayPtr& obj, const BodyDef& def);
  // Removes the object's body; false when it had none.
  bool removeBody(const DisplayObject& obj);
  bool hasBody(const DisplayObject& obj) const;
  std::optional<BodyType> bodyType(const DisplayObject& obj) const;
  size_t bodyCount() const;

  // One listener per object; it survives body replacement and ends with the
  // object. An empty function detaches it.
  void setCollisionListener(const DisplayPtr& obj, CollisionListener fn);

  // Velocities in units a second and degrees a second (clockwise positive).
  void setLinearVelocity(const DisplayObject& obj, float vx, float vy);
  Vec2 linearVelocity(const DisplayObject& obj) const;
  void setAngularVelocity(const DisplayObject& obj, float degPerSecond);
  float angularVelocity(const DisplayObject& obj) const;

  // Awake bodies simulate; asleep ones keep still (their velocity is kept
  // and given back on waking) but still collide with awake ones; bodies
  // that are off take no part at all.
  void setActivity(const DisplayObject& obj, Activity a);
  std::optional<Activity> activity(const DisplayObject& obj) const;

  // Every fixture the segment crosses, nearest first (filtered).
  std::vector<RayHit> rayCastAll(float x1, float y1, float x2, float y2, const RayFilter& filter = {}) const;
  // Some one hit, not necessarily the nearest.
  std::optional<RayHit> rayCastAny(float x1, float y1, float x2, float y2, const RayFilter& filter = {}) const;

  const WorldOptions& options() const { return opt_; }

  struct Entry;
  struct PendingEvent;

private:
  class Contacts;
  Entry* entryOf(const DisplayObject& obj) const;
  void destroyEntry(const std::shared_ptr<Entry>& e);
  void syncIn();
  void syncOut();
  void deliver();

  WorldOptions opt_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Contacts> contacts_;
  std::map<const DisplayObject*, std::shared_ptr<Entry>> bodies_;
  struct ListenerReg {
    std::weak_ptr<DisplayObject> obj;
    CollisionListener fn;
  };
  std::map<const DisplayObject*, ListenerReg> listeners_;
  std::vector<PendingEvent> queue_;
  bool delivering_ = false;
  OwnerRef alive_ = Lifetime::make();
};

}  // namespace eng::physics
