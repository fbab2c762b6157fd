/*
 * Runs a Box2D world behind display objects, converting between their units and degrees and
 * Box2D's metres and radians. A step copies object moves onto the bodies, simulates, writes body
 * motion back and then hands the queued contact events to listeners. An entry ties an object to
 * its body: the body carries a bare pointer to it, while the map and the queued events share its
 * ownership, so an event can outlast the body it speaks of. Ray casts read the bodies as they
 * stand, so a move made on an object since the last step is not seen by them.
 */
#include "engine/physics/world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"

namespace eng::physics {

namespace {
constexpr float kDegPerRad = 180.f / float(M_PI);
}

// Must be owned by a shared_ptr, because the contact listener turns the bare pointer in a body's
// user data back into a shared one.
struct World::Entry : std::enable_shared_from_this<Entry> {
  std::weak_ptr<DisplayObject> obj;
  const DisplayObject* key = nullptr;
  b2Body* body = nullptr;
  BodyType type = BodyType::Dynamic;
  // Stays readable after the map has dropped the entry, which is how deliver() tells the removed
  // side of a queued event.
  bool removed = false;
  // What the body was last told, so that only real changes cross over.
  float objX = 0, objY = 0, objRot = 0;
  // Position and angle in metres and radians as last agreed with the object; syncOut writes back
  // only what differs from them.
  b2Vec2 setPos{0, 0};
  float setAngle = 0;
  Activity activity = Activity::Awake;
  // Stand in for the body's own velocities while it is not awake, in metres and radians a second.
  b2Vec2 keptVel{0, 0};
  float keptAngVel = 0;

  // Null once either the body or the display object is gone, even if someone still holds the
  // object. The returned pointer keeps the object alive while the caller works on it.
  DisplayPtr live() const {
    auto o = obj.lock();
    if (removed || !o || o->removed()) return nullptr;
    return o;
  }
};

struct World::PendingEvent {
  std::shared_ptr<Entry> a, b;
  DisplayPtr objA, objB;  // held from the moment of the contact, for the removal case
  int fa = 1, fb = 1;
  bool began = true;
  bool fromRemoval = false;
};

class World::Contacts : public b2ContactListener {
public:
  explicit Contacts(World& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { queue(c, true); }
  void EndContact(b2Contact* c) override { queue(c, false); }
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    // Box2D drops this setting after each step, so it is made again in every PreSolve. Begin and
    // end are still reported, since they depend on touching and not on the response.
    if (!w_.opt_.collisionResponse) c->SetEnabled(false);
  }
  // True only while destroyEntry destroys a body, so that the ends reported meanwhile are marked
  // as coming from a removal.
  bool removing = false;

private:
  void queue(b2Contact* c, bool began) {
    auto* ea = reinterpret_cast<Entry*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
    auto* eb = reinterpret_cast<Entry*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
    if (!ea || !eb) return;
    PendingEvent ev;
    ev.a = ea->shared_from_this();
    ev.b = eb->shared_from_this();
    // Locked now because the object may be released before delivery, and survivors are still to be
    // told which object left.
    ev.objA = ea->obj.lock();
    ev.objB = eb->obj.lock();
    ev.fa = int(c->GetFixtureA()->GetUserData().pointer);
    ev.fb = int(c->GetFixtureB()->GetUserData().pointer);
    ev.began = began;
    ev.fromRemoval = removing;
    w_.queue_.push_back(std::move(ev));
  }
  World& w_;
};

World::World(WorldOptions opt) : opt_(opt) {
  world_ = std::make_unique<b2World>(b2Vec2(0, 0));
  // Box2D must not put resting bodies to sleep by itself, since setActivity keeps its own record
  // of who is awake.
  world_->SetAllowSleeping(false);
  world_->SetContinuousPhysics(opt_.continuousPhysics);
  contacts_ = std::make_unique<Contacts>(*this);
  world_->SetContactListener(contacts_.get());
}

World::~World() {
  alive_->end();
  // Bodies go with the Box2D world; nothing is delivered any more.
  world_->SetContactListener(nullptr);
  // A delivery under way may still hold entries after the map is gone, so each must read as
  // removed and without a body.
  for (auto& [k, e] : bodies_) {
    e->removed = true;
    e->body = nullptr;
  }
  world_.reset();
}

void World::attach(Runtime& rt, Owners owners) {
  // The hook captures a bare this, so the world's own token has to be among the owners that bound
  // its life.
  owners.add(alive_);
  rt.addSystemHook([this] { step(FRAME_MS); }, std::move(owners));
}

// The map is keyed by address, and a new object can be allocated where a dead one stood. Comparing
// the locked pointer keeps the newcomer from inheriting the old body.
World::Entry* World::entryOf(const DisplayObject& obj) const {
  auto it = bodies_.find(&obj);
  if (it == bodies_.end() || it->second->removed) return nullptr;
  auto o = it->second->obj.lock();
  if (o.get() != &obj) return nullptr;  // a stale entry of an object long gone
  return it->second.get();
}

bool World::addBody(const DisplayPtr& obj, const BodyDef& def) {
  // Tested before the old body is touched, so a refused call leaves an existing body in place.
  if (!obj || obj->removed() || def.fixtures.empty()) return false;
  auto old = bodies_.find(obj.get());
  if (old != bodies_.end()) destroyEntry(old->second);

  auto e = std::make_shared<Entry>();
  e->obj = obj;
  e->key = obj.get();
  e->type = def.type;
  b2BodyDef bd;
  bd.type = def.type == BodyType::Static ? b2_staticBody : def.type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
  bd.position.Set(obj->x / opt_.unitsPerMeter, obj->y / opt_.unitsPerMeter);
  bd.angle = obj->rotation / kDegPerRad;
  bd.allowSleep = false;
  bd.bullet = def.bullet;
  // Read back by the contact listener and the ray collector. It stays valid because destroyEntry
  // destroys the body before the map lets go of the entry.
  bd.userData.pointer = reinterpret_cast<uintptr_t>(e.get());
  e->body = world_->CreateBody(&bd);
  // Recording the starting state keeps the first syncIn from taking it for a move by the game.
  e->objX = obj->x;
  e->objY = obj->y;
  e->objRot = obj->rotation;
  e->setPos = bd.position;
  e->setAngle = bd.angle;

  int n = 0;
  for (const FixtureDef& f : def.fixtures) {
    ++n;
    // Locals will do for the shapes, because CreateFixture clones the one it is given.
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    if (f.shape == FixtureDef::Shape::Circle) {
      circle.m_radius = std::max(f.radius, 0.01f) / opt_.unitsPerMeter;
      fd.shape = &circle;
    } else {
      float hw = f.halfWidth, hh = f.halfHeight;
      // One missing half size replaces both. An object 100 wide at xScale -0.5 gets a half width
      // of 25; the absolute value is for mirrored objects.
      if (hw <= 0 || hh <= 0) {
        hw = obj->width() * std::fabs(obj->xScale) / 2;
        hh = obj->height() * std::fabs(obj->yScale) / 2;
      }
      box.SetAsBox(std::max(hw, 0.01f) / opt_.unitsPerMeter, std::max(hh, 0.01f) / opt_.unitsPerMeter);
      fd.shape = &box;
    }
    fd.density = f.density;
    fd.friction = f.friction;
    fd.restitution = f.bounce;
    fd.isSensor = f.sensor;
    fd.userData.pointer = uintptr_t(n);
    e->body->CreateFixture(&fd);
  }
  bodies_[obj.get()] = e;
  return true;
}

void World::destroyEntry(const std::shared_ptr<Entry>& e) {
  if (e->removed) return;
  // Flagged before DestroyBody, so a second call does nothing and the entry already counts as gone
  // for anyone who looks it up.
  e->removed = true;
  if (e->body) {
    // Box2D reports the end of every touching contact while it destroys
    // the body: those become the survivors' "ended" events.
    contacts_->removing = true;
    world_->DestroyBody(e->body);
    contacts_->removing = false;
    e->body = nullptr;
  }
  // The erase has to stay last: the parameter may refer to the very pointer stored in the map,
  // which dies with its slot.
  auto it = bodies_.find(e->key);
  if (it != bodies_.end() && it->second == e) bodies_.erase(it);
}

bool World::removeBody(const DisplayObject& obj) {
  Entry* e = entryOf(obj);
  if (!e) return false;
  // The temporary shared pointer keeps the entry alive until destroyEntry returns, after the map
  // has let go of it.
  destroyEntry(e->shared_from_this());
  return true;
}

bool World::hasBody(const DisplayObject& obj) const { return entryOf(obj) != nullptr; }

std::optional<BodyType> World::bodyType(const DisplayObject& obj) const {
  if (Entry* e = entryOf(obj)) return e->type;
  return std::nullopt;
}

// Still counts bodies whose display object has gone, until the next syncIn clears them out.
size_t World::bodyCount() const { return bodies_.size(); }

void World::setCollisionListener(const DisplayPtr& obj, CollisionListener fn) {
  if (!obj) return;
  if (!fn) {
    listeners_.erase(obj.get());
    return;
  }
  // No body is needed for this. The weak pointer beside the address lets deliver() notice that
  // another object now lives there.
  listeners_[obj.get()] = ListenerReg{obj, std::move(fn)};
}

void World::setLinearVelocity(const DisplayObject& obj, float vx, float vy) {
  Entry* e = entryOf(obj);
  if (!e) return;
  b2Vec2 v(vx / opt_.unitsPerMeter, vy / opt_.unitsPerMeter);
  // A body that is not awake only has its stored velocity changed, which takes effect on waking.
  // At 32 units to the metre, 64 units a second become 2.
  if (e->activity == Activity::Awake) e->body->SetLinearVelocity(v);
  else e->keptVel = v;
}

Vec2 World::linearVelocity(const DisplayObject& obj) const {
  Entry* e = entryOf(obj);
  if (!e) return {};
  b2Vec2 v = e->activity == Activity::Awake ? e->body->GetLinearVelocity() : e->keptVel;
  return {v.x * opt_.unitsPerMeter, v.y * opt_.unitsPerMeter};
}

void World::setAngularVelocity(const DisplayObject& obj, float degPerSecond) {
  Entry* e = entryOf(obj);
  if (!e) return;
  if (e->activity == Activity::Awake) e->body->SetAngularVelocity(degPerSecond / kDegPerRad);
  else e->keptAngVel = degPerSecond / kDegPerRad;
}

float World::angularVelocity(const DisplayObject& obj) const {
  Entry* e = entryOf(obj);
  if (!e) return 0;
  return (e->activity == Activity::Awake ? e->body->GetAngularVelocity() : e->keptAngVel) * kDegPerRad;
}

void World::setActivity(const DisplayObject& obj, Activity a) {
  Entry* e = entryOf(obj);
  if (!e || e->activity == a) return;
  b2Body* b = e->body;
  // Velocities are saved only on leaving Awake. Going from Asleep to Off must not overwrite them
  // with the zeros the sleeping body holds.
  if (e->activity == Activity::Awake) {
    e->keptVel = b->GetLinearVelocity();
    e->keptAngVel = b->GetAngularVelocity();
  }
  e->activity = a;
  if (a == Activity::Off) {
    // Box2D destroys the contacts of a disabled body, so touching ones queue ordinary "ended"
    // events for both sides.
    b->SetEnabled(false);
    return;
  }
  b->SetEnabled(true);
  if (a == Activity::Asleep) {
    b->SetAwake(false);  // also zeroes the velocities, which we keep above
  } else {
    b->SetAwake(true);
    b->SetLinearVelocity(e->keptVel);
    b->SetAngularVelocity(e->keptAngVel);
  }
}

std::optional<Activity> World::activity(const DisplayObject& obj) const {
  if (Entry* e = entryOf(obj)) return e->activity;
  return std::nullopt;
}

void World::syncIn() {
  // Collected first, because destroyEntry erases from the map this loop is walking.
  std::vector<std::shared_ptr<Entry>> gone;
  for (auto& [k, e] : bodies_) {
    auto o = e->live();
    if (!o) {
      gone.push_back(e);
      continue;
    }
    // Compared with what the object last held and not with the body, so rounding in the unit
    // conversion cannot pass for a move.
    if (o->x != e->objX || o->y != e->objY || o->rotation != e->objRot) {
      e->setPos.Set(o->x / opt_.unitsPerMeter, o->y / opt_.unitsPerMeter);
      e->setAngle = o->rotation / kDegPerRad;
      e->body->SetTransform(e->setPos, e->setAngle);
      e->objX = o->x;
      e->objY = o->y;
      e->objRot = o->rotation;
    }
  }
  for (auto& e : gone) destroyEntry(e);
}

void World::syncOut() {
  for (auto& [k, e] : bodies_) {
    if (e->type == BodyType::Static || e->activity != Activity::Awake) continue;
    auto o = e->live();
    if (!o) continue;
    b2Vec2 p = e->body->GetPosition();
    float a = e->body->GetAngle();
    // Unmoved bodies leave the object's own numbers alone; converting there and back each frame
    // could shift them slightly.
    if (p.x != e->setPos.x || p.y != e->setPos.y) {
      o->x = p.x * opt_.unitsPerMeter;
      o->y = p.y * opt_.unitsPerMeter;
      e->setPos = p;
    }
    if (a != e->setAngle) {
      o->rotation = a * kDegPerRad;
      e->setAngle = a;
    }
    // Without this the next syncIn would take the motion just written for a move by the game and
    // set the transform again.
    e->objX = o->x;
    e->objY = o->y;
    e->objRot = o->rotation;
  }
}

void World::step(double ms) {
  if (delivering_) return;  // a listener asking for a step: not while events are out
  syncIn();
  // Box2D takes seconds, so 50 ms become 0.05, with 8 velocity and 3 position iterations. At zero
  // ms nothing moves, but syncing and delivery still run, which lets events from removals out.
  if (ms > 0) world_->Step(float(ms / 1000.0), 8, 3);
  syncOut();
  deliver();
}

void World::deliver() {
  delivering_ = true;
  // A listener may destroy the world; this local reference keeps the token readable afterwards.
  auto token = alive_;
  auto send = [&](const std::shared_ptr<Entry>& self, const DisplayPtr& selfObj, const DisplayPtr& other,
                  int fs, int fo, bool began) {
    auto it = listeners_.find(self->key);
    if (it == listeners_.end()) return;
    if (it->second.obj.lock() != selfObj) return;
    CollisionEvent ev{began ? "began" : "ended", selfObj, other, fs, fo};
    auto fn = it->second.fn;  // the listener may replace itself
    fn(ev);
  };
  // Events raised by removals inside listeners join the end of the queue.
  for (size_t i = 0; i < queue_.size() && token->alive(); ++i) {
    // Copied, since a removal inside a listener can grow the queue and move its elements. The loop
    // goes by index for the same reason.
    PendingEvent ev = queue_[i];
    if (ev.fromRemoval) {
      // If a was removed with fixture 2 while touching fixture 1 of b, then b hears "ended" with
      // selfElement 1 and otherElement 2.
      bool aGone = ev.a->removed;
      auto& survivor = aGone ? ev.b : ev.a;
      auto obj = survivor->live();
      if (!obj) continue;
      const DisplayPtr& other = aGone ? ev.objA : ev.objB;
      send(survivor, obj, other, aGone ? ev.fb : ev.fa, aGone ? ev.fa : ev.fb, false);
      continue;
    }
    for (int side = 0; side < 2 && token->alive(); ++side) {
      auto& self = side == 0 ? ev.a : ev.b;
      auto& other = side == 0 ? ev.b : ev.a;
      // Looked up again for each side, because the first listener may have removed either object;
      // the second side then hears nothing.
      auto so = self->live(), oo = other->live();
      if (!so || !oo) break;
      send(self, so, oo, side == 0 ? ev.fa : ev.fb, side == 0 ? ev.fb : ev.fa, ev.began);
    }
  }
  if (!token->alive()) return;
  queue_.clear();
  for (auto it = listeners_.begin(); it != listeners_.end();)
    it = it->second.obj.expired() ? listeners_.erase(it) : std::next(it);
  delivering_ = false;
}

namespace {
// The return value steers Box2D: -1 ignores the fixture, 0 ends the cast and 1 goes on at full
// length. The filter is held by reference and must outlast the cast.
class RayCollector : public b2RayCastCallback {
public:
  RayCollector(const RayFilter& f, bool any, float upm) : filter_(f), any_(any), upm_(upm) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override {
    auto* e = reinterpret_cast<World::Entry*>(fixture->GetBody()->GetUserData().pointer);
    if (!e) return -1;
    auto obj = entryLive(e);
    if (!obj) return -1;
    int element = int(fixture->GetUserData().pointer);
    if (filter_ && !filter_(*obj, element)) return -1;
    hits.push_back(RayHit{obj, element, point.x * upm_, point.y * upm_, fraction});
    return any_ ? 0.f : 1.f;
  }
  static DisplayPtr entryLive(World::Entry* e);
  std::vector<RayHit> hits;

private:
  const RayFilter& filter_;
  bool any_;
  float upm_;
};
}  // namespace

// Defined here, where Entry is complete.
DisplayPtr RayCollector::entryLive(World::Entry* e) { return e->live(); }

std::vector<RayHit> World::rayCastAll(float x1, float y1, float x2, float y2, const RayFilter& filter) const {
  if (x1 == x2 && y1 == y2) return {};  // Box2D needs a segment of some length
  RayCollector rc(filter, false, opt_.unitsPerMeter);
  world_->RayCast(&rc, b2Vec2(x1 / opt_.unitsPerMeter, y1 / opt_.unitsPerMeter),
                  b2Vec2(x2 / opt_.unitsPerMeter, y2 / opt_.unitsPerMeter));
  // Box2D reports fixtures in no particular order, so nearest first comes from this sort on the
  // fraction.
  std::stable_sort(rc.hits.begin(), rc.hits.end(), [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
  return rc.hits;
}

std::optional<RayHit> World::rayCastAny(float x1, float y1, float x2, float y2, const RayFilter& filter) const {
  if (x1 == x2 && y1 == y2) return std::nullopt;
  // The collector stops the cast at the first fixture the filter accepts, so the list holds one
  // hit at most.
  RayCollector rc(filter, true, opt_.unitsPerMeter);
  world_->RayCast(&rc, b2Vec2(x1 / opt_.unitsPerMeter, y1 / opt_.unitsPerMeter),
                  b2Vec2(x2 / opt_.unitsPerMeter, y2 / opt_.unitsPerMeter));
  if (rc.hits.empty()) return std::nullopt;
  return rc.hits.front();
}

}  // namespace eng::physics
