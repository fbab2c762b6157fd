/*
 * Puts objects on the sector map, finds them again from their pictures and takes them off. spawn
 * serves the kinds listed in KINDS and spawnEnemy the enemy ships; both add the object to a
 * session list first, so its slot number is known when the picture is linked to it. Then come
 * placement on the map, the physics body and the handlers, in that order. Collision and touch code
 * can go from a picture back to its object through tagOf, objectOf and kindOf. The coordinate
 * functions at the end pick random places, and the last two spawn single pick-ups.
 */
#include "galactic/world/factory.h"

#include <algorithm>
#include <cmath>

#include "frame/app_state.h"
#include "frame/player_records.h"
#include "galactic/common.h"
#include "galactic/combat/collisions.h"
#include "galactic/pickups/lesser.h"
#include "galactic/travel/warp.h"
#include "galactic/world/rules.h"

namespace galactic {

namespace {

using eng::physics::BodyDef;
using eng::physics::BodyType;
using eng::physics::FixtureDef;

// The final argument marks the circle as a sensor; the asteroid body in spawn is the one circle
// made without it.
FixtureDef sensor(float r) { return FixtureDef::circle(r, 1, 0, 0, true); }

// How a kind is drawn and what body it gets. Radii and sizes in map units.
struct KindTraits {
  Kind kind;
  // Pointers to members, resolved against the session's sector at each spawn, so this constant
  // table holds no sheet of its own.
  eng::SheetPtr SectorPart::*sheet;
  std::vector<eng::SpriteSequence> SectorPart::*seqs;
  const char* sequence;
  float size;  // square map size; 0: per kind below
  int level;
  // Passed on as keepPhysicsOffscreen when the sprite is placed.
  bool offscreen;
  // Without a value the object gets no body, as for platforms.
  std::optional<BodyType> body;
  // A negative hull takes the radius from the spawn record, as beacons and colliders do.
  float hull, ring;  // sensor radii, 0 none
  CollisionRule rule;
  TapHandler tap;
};

// One row per kind. A kind without a row keeps its slot in the list but stays off the map, so a
// new kind that should be seen needs a row here.
const KindTraits KINDS[] = {
    {Kind::planet, &SectorPart::planetSheet, &SectorPart::planetSequence, "planets", 640, 3, false,
     BodyType::Static, 256, 900, onPlanetCollision, onTapPlanet},
    {Kind::base, &SectorPart::baseSheet, &SectorPart::baseSequence, "bases", 420, 3, true, BodyType::Static,
     200, 800, onStarbaseCollision, onTapBase},
    {Kind::shipyard, &SectorPart::baseSheet, &SectorPart::baseSequence, "bases", 420, 3, true,
     BodyType::Static, 200, 800, onStarbaseCollision, onTapBase},
    {Kind::funbase, &SectorPart::baseSheet, &SectorPart::baseSequence, "bases", 420, 3, true,
     BodyType::Static, 200, 800, onStarbaseCollision, onTapBase},
    {Kind::pirate, &SectorPart::baseSheet, &SectorPart::baseSequence, "bases", 420, 3, true, BodyType::Static,
     200, 1000, onStarbaseCollision, onTapBase},
    {Kind::wormhole, &SectorPart::baseSheet, &SectorPart::baseSequence, "bases", 420, 3, false,
     BodyType::Dynamic, 210, 0, onJumpgateCollision, onTapWormhole},
    {Kind::hole, &SectorPart::baseSheet, &SectorPart::baseSequence, "bases", 420, 3, false, BodyType::Static,
     250, 0, nullptr, nullptr},
    {Kind::sun, &SectorPart::sunSheet, &SectorPart::sunSequence, "suns", 2048, 3, false, BodyType::Static,
     500, 0, nullptr, nullptr},
    {Kind::asteroid, &SectorPart::asteroidSheet, &SectorPart::asteroidSequence, "asteroids", 0, 3, false,
     BodyType::Static, 0, 0, onAsteroidCollision, onTapAsteroid},
    {Kind::metal, &SectorPart::asteroidSheet, &SectorPart::asteroidSequence, "asteroids", 24, 3, false,
     BodyType::Static, 24, 0, nullptr, nullptr},
    {Kind::wreck, &SectorPart::wreckSheet, &SectorPart::wreckSequence, "wrecks", 0, 3, false,
     BodyType::Static, 50, 0, onWreckCollision, nullptr},
    {Kind::missionWreck, &SectorPart::wreckSheet, &SectorPart::wreckSequence, "wrecks", 0, 3, false,
     BodyType::Static, 50, 0, onWreckCollision, nullptr},
    {Kind::civvy, &SectorPart::civvySheet, &SectorPart::civvyData, "civilian", 0, 3, true, BodyType::Dynamic,
     60, 300, onCivvyCollision, onTapCivilian},
    {Kind::traffic, &SectorPart::civvySheet, &SectorPart::civvyData, "civilian", 0, 3, true,
     BodyType::Dynamic, 60, 0, onTrafficCollision, nullptr},
    {Kind::platform, &SectorPart::miscSheet, &SectorPart::miscSequence, "platforms", 96, 3, false,
     std::nullopt, 0, 0, nullptr, nullptr},
    {Kind::turret, &SectorPart::miscSheet, &SectorPart::miscSequence, "turrets", 80, 3, true,
     BodyType::Dynamic, 48, 900, onTurretCollision, nullptr},
    {Kind::mine, &SectorPart::miscSheet, &SectorPart::miscSequence, "mine", 64, 3, false, BodyType::Dynamic,
     256, 0, onmineCollision, nullptr},
    {Kind::crystal, &SectorPart::miscSheet, &SectorPart::miscSequence, "crystal", 96, 3, false,
     BodyType::Dynamic, 24, 0, oncrystalCollision, nullptr},
    {Kind::cargo, &SectorPart::miscSheet, &SectorPart::miscSequence, "cargo", 48, 3, false, BodyType::Dynamic,
     24, 0, oncargoCollision, nullptr},
    {Kind::missionCargo, &SectorPart::miscSheet, &SectorPart::miscSequence, "cargo", 48, 3, false,
     BodyType::Dynamic, 24, 0, oncargoCollision, nullptr},
    {Kind::beacon, &SectorPart::miscSheet, &SectorPart::miscSequence, "beacon", 96, 3, true,
     BodyType::Dynamic, -1, 0, onBeaconCollision, nullptr},
    {Kind::collider, &SectorPart::miscSheet, &SectorPart::miscSequence, "collider", 1, 1, true,
     BodyType::Dynamic, -1, 0, onCollider, nullptr},
};

const KindTraits* traitsOf(Kind kind) {
  for (auto& k : KINDS)
    if (kind == k.kind) return &k;
  return nullptr;
}

// An unknown sequence counts as one frame, so the clamp in showFrame falls back to frame 1.
int seqLength(const std::vector<eng::SpriteSequence>& seqs, const std::string& name) {
  for (auto& q : seqs)
    if (q.name == name) return q.frameCount();
  return 1;
}

eng::SpritePtr makeSprite(GalacticSession& s, const eng::SheetPtr& sheet,
                          const std::vector<eng::SpriteSequence>& seqs) {
  return eng::newSprite(s.sector.MapGroup.get(), sheet, seqs);
}

void showFrame(eng::Sprite& sp, const std::vector<eng::SpriteSequence>& seqs, const std::string& sequence,
               int frame) {
  // The sequence is set first because the frame number counts within it. Frame 70 of a 61-frame
  // sequence becomes 61.
  sp.setSequence(sequence);
  // Frames come from content rows and saved sectors: keep them on the sheet.
  sp.setFrame(std::clamp(frame, 1, seqLength(seqs, sequence)));
}

void attachHandlers(GalacticSession& s, const ObjPtr& o, CollisionRule rule, TapHandler tap) {
  // The object owns its sprite and the sprite's listeners hold these handlers, so a shared pointer
  // here would keep both alive in a ring. A handler that outlives its object finds nothing and
  // does nothing.
  std::weak_ptr<GalacticObject> weak = o;
  if (rule && s.sector.world)
    s.sector.world->setCollisionListener(o->sprite, [weak, rule](const eng::physics::CollisionEvent& e) {
      if (auto obj = weak.lock(); obj && hasSession()) rule(*obj, e);
    });
  if (tap)
    o->sprite->addTouchListener([weak, tap](const eng::TouchEvent& e) {
      // A touch on a vanished object, or after the session has ended, returns false and so is not
      // claimed.
      auto obj = weak.lock();
      return obj && hasSession() && tap(*obj, e);
    });
}

eng::RectPtr healthBar(GalacticSession& s, double x, double y, float width, float above) {
  auto bar = eng::newRect(s.sector.MapGroup.get(), 0, 0, width, 3);
  bar->setFillColor(0.1f, 0.85f, 0.2f, 1);
  // Anchored at its left end, so a change of width leaves that end in place.
  bar->anchorX = 0;
  s.sector.tileMap->placeOnMap(bar, levelLayer(1), float(x), float(y - above), width, 3);
  return bar;
}

}  // namespace

namespace {

void tag(const eng::DisplayPtr& picture, const PictureTag& t) {
  if (!picture) return;
  auto& s = session().sector;
  // Shots come and go all visit long: the gone ones are dropped now and then.
  if (s.pictures.size() > 2 * s.picturesSwept + 256) {
    std::erase_if(s.pictures, [](const auto& e) { return e.second.who.expired(); });
    s.picturesSwept = s.pictures.size();
  }
  // The key is a bare address, which a later picture may get again; assigning replaces the old
  // entry, where an insert would keep it.
  s.pictures[picture.get()] = {picture, t};
}

}  // namespace

// The kind is left unknown because kindOf asks the object in the slot instead.
void linkPicture(const eng::DisplayPtr& picture, ListId list, int slot) { tag(picture, {Kind::unknown, list, slot}); }

// For pictures without an object in a list: the kind is stored in the tag itself and objectOf
// gives null.
void tagPicture(const eng::DisplayPtr& picture, Kind kind) { tag(picture, {kind, std::nullopt, 0}); }

PictureTag tagOf(const eng::DisplayObject* picture) {
  if (!picture || !hasSession()) return {};
  auto& pictures = session().sector.pictures;
  auto it = pictures.find(picture);
  // An expired entry may share its address with a newer picture, so it must not answer for it.
  if (it == pictures.end() || it->second.who.expired()) return {};
  return it->second.tag;
}

GalacticObject* objectOf(const eng::DisplayObject* picture) {
  PictureTag t = tagOf(picture);
  if (!t.list) return nullptr;
  GalacticObject* o = at(session().list(*t.list), t.slot);
  // A slot taken over by a new object no longer stands for this picture.
  return o && o->sprite.get() == picture ? o : nullptr;
}

// A linked picture takes its kind from the live object, so a later change of type shows. If the
// slot has passed to another object, the answer is unknown.
Kind kindOf(const eng::DisplayObject* picture) {
  PictureTag t = tagOf(picture);
  if (!t.list) return t.kind;
  GalacticObject* o = objectOf(picture);
  return o ? o->type.kind : Kind::unknown;
}

int levelLayer(int level) {
  auto& s = session();
  return s.sector.tileMap ? s.sector.tileMap->spriteLayerOfLevel(level) : 0;
}

// Takes the object's pictures off the map but leaves the object in its list, so the slot numbers
// of the others do not shift. Firing and the release timer are cancelled first, so neither acts on
// an object whose pictures are gone.
void removeObject(GalacticObject& o) {
  auto& s = session();
  cancelFire(o);
  if (o.releaseTimer) eng::cancelTimer(o.releaseTimer);
  o.releaseTimer = 0;
  for (eng::DisplayPtr d : {eng::DisplayPtr(o.healthBar1), eng::DisplayPtr(o.shield), eng::DisplayPtr(o.sprite)}) {
    // Missing pictures and those without a position are skipped, so an object that lacks a bar or
    // shield needs no special case.
    if (!d || !d->position()) continue;
    // The listener goes before the picture does, so no collision is reported for one being
    // removed.
    if (s.sector.world) s.sector.world->setCollisionListener(d, {});
    if (s.sector.tileMap && s.sector.tileMap->isPlaced(*d)) s.sector.tileMap->removeFromMap(d, true);
    else d->removeSelf();
  }
}

// Builds an object from its record in steps that depend on each other: slot, sprite, link,
// placement, figures of the kind, body, handlers. It returns true on both paths, including the one
// where nothing is drawn.
bool spawn(const SpawnRecord& r) {
  auto& s = session();
  int sector = currentSector();
  // Enemies go to the enemy list whatever list the record names.
  ListId listId = r.type == Kind::enemy ? ListId::enemy : r.objTable;
  ObjList& list = s.list(listId);
  auto o = std::make_shared<GalacticObject>();
  o->objTable = listId;
  // Slots count from 1, so with three objects in the list the new one gets 4. This is read before
  // the object is added.
  o->index = int(list.size()) + 1;
  o->type = r.type;
  o->realname = r.name;
  o->id = r.index;
  o->strength = o->originalstrength = r.strength;
  o->shields = r.shields;
  o->firepower = r.firepower;
  o->crystals = r.crystals;
  o->image = r.image;
  o->missionStep = r.missionStep;
  o->friendly = r.friendly;
  o->enemy = r.enemy;
  o->enemyType = r.enemyType;
  list.push_back(o);

  const KindTraits* k = traitsOf(r.type.kind);
  if (!k) {
    // A kind without a drawing (a capital ship) keeps its slot, off the map.
    o->sprite = r.type == Kind::ship ? makeSprite(s, s.sector.shipSheet, s.sector.shipSequence)
                                     : makeSprite(s, s.sector.miscSheet, s.sector.miscSequence);
    // The sprite is made and then taken away, so code that reads o->sprite still finds a pointer.
    o->sprite->removeSelf();
    return true;
  }
  o->sprite = makeSprite(s, s.sector.*(k->sheet), s.sector.*(k->seqs));
  auto& sp = *o->sprite;
  sp.name = wordOf(r.type);
  linkPicture(o->sprite, listId, o->index);
  float w = k->size, h = k->size;
  std::string sequence = k->sequence;
  int frame = r.image;
  double heading = 0;
  const Kind t = r.type.kind;
  if (t == Kind::asteroid) {
    // The random size also sets the body further down: a size of 70 gives a radius of 40.
    w = h = float(rnd(36, 100));
    o->metalPercent = r.metalPercent;
    o->commodity = r.commodity;
    heading = rnd(-180, 180);
  } else if (t == Kind::metal) {
    // Metal shares the asteroid sequence and starts after frame 48, so image 2 shows frame 50.
    frame = r.image + 48;
    o->commodity = r.commodity;
  } else if (t == Kind::wreck || t == Kind::missionWreck) {
    w = 256, h = 128;
    heading = rnd(1, 350);
  } else if (t == Kind::civvy || t == Kind::traffic) {
    w = 240, h = 120;
    // Traffic gets a random look, while a civvy keeps the image of its record.
    if (t == Kind::traffic) frame = int(rnd(1, 13));
    o->destination = r.destination;
  } else if (t == Kind::wormhole) {
    // Wormholes and holes share the sheet and sequence of the bases, so fixed frames set them
    // apart.
    frame = 60;
  } else if (t == Kind::hole) {
    frame = 61;
  } else if (t == Kind::sun || t == Kind::mine) {
    frame = 1;
  } else if (t == Kind::crystal) {
    frame = 3;
  } else if (t == Kind::cargo || t == Kind::missionCargo) {
    // Image 0 is a crate frame; any other image switches to another sequence with a random frame
    // and heading. The commas keep the three assignments under the else.
    if (r.image == 0) frame = 1;
    else sequence = "astronuts", frame = int(rnd(1, 3)), heading = rnd(1, 180);
  } else if (t == Kind::beacon || t == Kind::collider) {
    frame = 1;
  }
  sp.rotation = float(heading);
  eng::PlaceOptions opt;
  opt.name = wordOf(t);
  opt.keepPhysicsOffscreen = k->offscreen;
  s.sector.tileMap->placeOnMap(o->sprite, levelLayer(k->level), float(r.itemx), float(r.itemy), w, h, opt);
  showFrame(sp, s.sector.*(k->seqs), sequence, frame);
  if (t == Kind::beacon) sp.play();
  o->mapSize = w;

  if (t == Kind::planet) {
    o->defenders = r.defenders;
    o->platforms = r.platforms;
  } else if (t == Kind::base || t == Kind::shipyard || t == Kind::pirate || t == Kind::funbase) {
    o->defenders = r.defenders;
    o->platforms = r.platforms;
    // Bases ignore the record's strength. In sector 5 this gives 10500 strength, 100 xp and a
    // reward of 800; a pirate base there has 12500 strength.
    o->strength = o->originalstrength = 10000 + 100.0 * sector;
    o->xp = 50 + 10.0 * sector;
    o->reward = 300 + 100.0 * sector;
    if (t == Kind::pirate) o->friendly = 3, o->strength = 10000 + 500.0 * sector;
    if (t == Kind::shipyard) o->friendly = 1;
  } else if (t == Kind::wormhole) {
    // Sector 40 shows its wormholes lit without looking at the flags. Elsewhere the settings flag
    // for this object's index decides, and an unlit one is drawn faint.
    bool lit = sector == 40 || frame::SettingsView(frame::app().mySettings).perObjectFlag("unlockedJumpgates", r.index);
    sp.alpha = lit ? 1.f : 0.1f;
  } else if (t == Kind::hole) {
    sp.alpha = 0.2f;
  } else if (t == Kind::platform || t == Kind::turret) {
    o->planetID = r.homePlanet;
    o->xp = 10;
    o->reward = 100;
    o->inMission = 0;
    o->agression = Agression::none;
  }

  if (k->body && s.sector.world) {
    BodyDef def;
    def.type = *k->body;
    if (t == Kind::asteroid) {
      // The circle scales with the random size, which is why the table's hull of 0 is not used for
      // asteroids.
      def.fixtures.push_back(FixtureDef::circle(w / 1.75f, 1, 0.1f, 0.3f));
    } else {
      // The radius from the record is raised to at least 1, so a missing or negative value still
      // makes a circle.
      float hull = k->hull < 0 ? float(std::max(1.0, r.sensorRadius)) : k->hull;
      def.fixtures.push_back(sensor(hull));
      // The second, wider circle belongs to the same body, so the kind's collision rule is called
      // for both: for a planet at 256 and at 900.
      if (k->ring > 0) def.fixtures.push_back(sensor(k->ring));
    }
    s.sector.world->addBody(o->sprite, def);
  }
  // Follows the body, since the collision listener is set on a sprite the world should already
  // know.
  attachHandlers(s, o, k->rule, k->tap);
  if (t == Kind::base || t == Kind::shipyard || t == Kind::pirate || t == Kind::funbase)
    o->healthBar1 = healthBar(s, r.itemx, r.itemy, 200, 220);
  else if (t == Kind::turret)
    o->healthBar1 = healthBar(s, r.itemx, r.itemy, 60, 64);
  return true;
}

EnemyRecord enemyOfClass(const EnemyClassRow& c, double x, double y, double strengthFactor) {
  EnemyRecord r;
  r.itemx = x;
  r.itemy = y;
  // The factor scales the strength but not the shields figure: hull 300, shields 100 and factor
  // 1.5 give strength 600 and shields 100.
  r.strength = (c.hull + c.shields) * strengthFactor;
  r.shields = c.shields;
  r.firepower = c.firepower;
  r.xp = c.xp;
  r.reward = c.reward;
  r.image = c.frame;
  return r;
}

double byDifficulty(double easy, double normal, double hard) {
  // A difficulty that is not a known value counts as Hard.
  switch (frame::knownOr(difficulty(), frame::Difficulty::Hard)) {
    case frame::Difficulty::Easy: return easy;
    case frame::Difficulty::Normal: return normal;
    default: return hard;
  }
}

// Takes the same path as spawn with fixed sizes and adds a shield picture. The returned reference
// stays good while the enemy list, or another owner, holds the object.
GalacticObject& spawnEnemy(const EnemyRecord& r) {
  auto& s = session();
  auto o = std::make_shared<GalacticObject>();
  o->objTable = ListId::enemy;
  o->index = int(s.sector.enemy.size()) + 1;
  s.sector.enemy.push_back(o);
  o->type = Kind::enemy;
  o->strength = o->originalstrength = r.strength;
  o->shields = r.shields;
  o->firepower = r.firepower;
  o->xp = r.xp;
  o->reward = r.reward;
  o->image = r.image;
  o->inMission = r.missionStatus;
  o->agression = r.agression;
  o->friendly = r.friendly;
  o->planetID = r.planetID;
  o->destination = r.destination;
  o->sprite = makeSprite(s, s.sector.spriteSheet, s.sector.sequenceData);
  auto& sp = *o->sprite;
  sp.name = "enemy";
  linkPicture(o->sprite, ListId::enemy, o->index);
  sp.rotation = float(r.rotation);
  eng::PlaceOptions opt;
  opt.name = "enemy";
  opt.keepPhysicsOffscreen = true;
  s.sector.tileMap->placeOnMap(o->sprite, levelLayer(1), float(r.itemx), float(r.itemy), 100, 96, opt);
  showFrame(sp, s.sector.sequenceData, "enemies", r.image);
  o->velX = o->velY = 0;
  o->mapSize = 100;
  if (s.sector.world) {
    BodyDef def;
    // The wide circle grows with the sector, from 1400 by 10 for each: 1450 in sector 5.
    def.fixtures = {sensor(36), sensor(1400.f + 10.f * float(currentSector()))};
    s.sector.world->addBody(o->sprite, def);
  }
  attachHandlers(s, o, onenemyCollision, onTapEnemy);
  o->healthBar1 = healthBar(s, r.itemx, r.itemy, 30, 68);
  o->shield = eng::newImageRect(s.sector.MapGroup.get(), "images/enemyshield.png", 128, 128);
  eng::PlaceOptions so;
  so.name = "shield";
  s.sector.tileMap->placeOnMap(o->shield, levelLayer(1), float(r.itemx), float(r.itemy), 128, 128, so);
  // The shield starts hidden; its place on the map is already set when something shows it.
  o->shield->isVisible = false;
  // Enemies with a destination in sector 40 are left out of the count; elsewhere a destination
  // makes no difference.
  if (!(r.destination > 0 && currentSector() == 40)) ++s.sector.totalenemy;
  return *o;
}

eng::Vec2 generatemapcoords(Kind kind) {
  auto& s = session();
  // Only these four kinds keep clear of the sprites on the map; others take the first point drawn.
  bool keepOut = kind == Kind::enemy || kind == Kind::player || kind == Kind::mine || kind == Kind::hole;
  std::vector<eng::Vec2> taken;
  if (keepOut && s.sector.tileMap)
    for (auto& d : s.sector.tileMap->listMapSprites())
      if (auto p = d->position()) taken.push_back(*p);
  eng::Vec2 c{};
  // The sector is vast beside the objects in it; the cap only guards a
  // crowded map from a hang.
  for (int tries = 0; tries < 20000; ++tries) {
    double a = rnd(1, 359), r = rnd(800, 24000);
    // The point lies 800 to 24000 from the centre at 32000, 32000, so both coordinates stay
    // between 8000 and 56000.
    c = {float(32000 + r * std::cos(a)), float(32000 + r * std::sin(a))};
    bool clear = true;
    for (auto& p : taken)
      if (std::abs(p.x - c.x) < 350 && std::abs(p.y - c.y) < 350) {
        clear = false;
        break;
      }
    if (clear) break;
  }
  // After 20000 crowded tries this is the last point drawn, clear or not.
  return c;
}

eng::Vec2 generateMissionCoords() {
  auto& s = session();
  eng::Vec2 me{32000, 32000};
  // Without a placed player the distance is measured from the centre of the sector.
  if (s.ship.player && s.ship.player->position()) me = *s.ship.player->position();
  for (;;) {
    double x = rnd(6000, 58000), y = rnd(6000, 58000);
    double d = std::hypot(x - me.x, y - me.y);
    // The point must be over 20000 and under 50000 from the player; there is no cap on the tries.
    if (d > 20000 && d < 50000) return {float(x), float(y)};
  }
}

eng::Vec2 generateWreckCoords() {
  for (;;) {
    double x = rnd(2000, 62000), y = rnd(2000, 62000);
    // The refused circle covers about a third of the square drawn from, so roughly two draws in
    // three pass and the loop ends soon.
    if (std::hypot(x - 32000, y - 32000) > 20000) return {float(x), float(y)};
  }
}

// Sets just the kind and the place; the rest, including the list it joins, comes from the record's
// defaults.
void spawncargo(double x, double y) {
  SpawnRecord r;
  r.type = Kind::cargo;
  r.itemx = x;
  r.itemy = y;
  spawn(r);
}

void spawnCrystal(double x, double y, int count) {
  SpawnRecord r;
  r.type = Kind::crystal;
  r.itemx = x;
  r.itemy = y;
  r.crystals = count;
  // Stored on the object but not drawn, since spawn shows crystals with frame 3.
  r.image = 59;
  spawn(r);
}

}  // namespace galactic
