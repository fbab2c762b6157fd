#pragma once
// The typed objects of a galactic sector and the lists that hold them.
//
// Slots. Every list is addressed by 1-based slot (element slot - 1). An
// object taken off the map keeps its slot and reports no position; rules
// find objects by stored slot (navPoint, followTarget, planetID,
// destination), so a list never closes up while a sector is loaded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/timer.h"
#include "galactic/world/kinds.h"

namespace galactic {

enum class ListId { starbases, enemy, asteroids, mines, cargoes, traffic };
const char* listName(ListId l);

struct GalacticObject {
  eng::SpritePtr sprite;  // the picture on the map; linked back through linkPicture
  ListId objTable = ListId::starbases;
  int index = 0;  // slot in objTable, from 1
  NamedKind type, enemytype;
  std::string realname;
  int id = 0;  // map-object id of content rows; 0 none
  double strength = 0, originalstrength = 0, shields = 0, firepower = 0;
  bool isdead = false, contact = false;
  bool playercollided = false;  // an ambush trigger the player's ship set off
  bool collided = false;        // a collider the escorted ship set off
  bool warining = false;        // a transport warned at its first hit
  int image = 0;
  int missionStep = 0;
  int friendly = 0;  // 1 friendly, 2 neutral, 3 hostile, 4 provoked
  int defenders = 0, platforms = 0;
  double xp = 0, reward = 0;
  double metalPercent = 0;
  int crystals = 0;    // a crystal pod or a wreck: the crystals it yields
  int commodity = 0;   // ore: the commodity number it is
  double velX = 0, velY = 0, CvelX = 0, CvelY = 0;
  // Ships.
  Agression agression = Agression::none;
  bool run = false, rotateOnce = false, spoke = false;
  bool accelerate = false, leaving = false;
  int planetID = 0;     // slot in starbases of the home planet or base, 0 none
  int destination = 0;  // slot in starbases flown to, 0 none
  // The mission it belongs to; 0 none; unset for a planet's defenders, which
  // no mission rule may take for a ship of the sector's own population.
  std::optional<int> inMission = 0;
  // Launched by a pirate base: passing traffic, never part of the saved sector.
  bool pirateLaunch = false;
  // Mission objects: what their step row asks of the pick-up rules.
  int enemy = 0;           // ships a beacon or collider calls in
  int enemyType = 0;       // their enemy class
  std::string comms;       // a mission civilian's radio text
  std::string stepAction;  // kept from the row; no rule acts on it
  double radius = 0;       // sensor radius of a beacon or collider
  eng::RectPtr healthBar1;
  eng::ImagePtr shield;
  eng::TimerHandle timer = 0;
  // A turret's one fire loop needs to know whom it fires at: 0 the player,
  // else the enemy slot; none while it holds fire.
  std::optional<int> fireTarget;
  // A hostile turret: the player's hull is inside its ring, and the 5 s
  // timer that lets go of the player after the hull has left it.
  bool playerInRing = false;
  eng::TimerHandle releaseTimer = 0;
  double mapSize = 0;  // map width it was placed at

  std::optional<eng::Vec2> pos() const;
  bool alive() const { return pos().has_value(); }
};
using ObjPtr = std::shared_ptr<GalacticObject>;
using ObjList = std::vector<ObjPtr>;

// Links a map picture to the object it stands for, by its list and slot.
void linkPicture(eng::DisplayObject& picture, ListId list, int slot);
// The object a picture stands for through its link, or null.
GalacticObject* objectOf(const eng::DisplayObject* picture);
inline GalacticObject* objectOf(const eng::DisplayPtr& picture) { return objectOf(picture.get()); }

// The object at a 1-based slot, or null.
inline GalacticObject* at(const ObjList& l, int slot) {
  return slot >= 1 && size_t(slot) <= l.size() ? l[size_t(slot - 1)].get() : nullptr;
}

// One engagement: fields 1 to 6 as the rules number them.
struct ContactRow {
  int slot = 0;        // 1: slot in enemy (or asteroids); 0 once the contact ended
  double x = 0, y = 0; // 2, 3: a turret's target slot, or where the contact began
  int escorted = 0;    // 4: starbases slot of the escorted ship chased, 0 the player
  Kind kind = Kind::unknown;  // 5: enemy, turret or asteroid
  Side side = Side::none;     // 6
};

struct ProjectileEntry {
  eng::DisplayPtr obj;
  Kind id = Kind::unknown;  // the shot's kind; done once spent, unknown once cleared
  int ttl = 0;
  double CvelX = 0, CvelY = 0;
  // ---- enemy and turret shots ----
  Kind type = Kind::unknown;  // the kind again; the player's own torpedo leaves it unknown
  int index = 0;     // position in torpedotable at launch
  int targetid = 0;  // "ktorpedo": the escorted ship's slot it was fired at
};

}  // namespace galactic
