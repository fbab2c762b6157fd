/*
 * Answers the contacts of the player's ship that select, trigger or collect something.
 * playerPickups sorts a report by the touched kind and hands it to one helper, which writes its
 * result into the shared session: the selection for the windows, the caption in planetName, or the
 * hold and the ship's figures. Goods go through takeIntoHold, then saveHold, then showHold, so the
 * gauge follows the hold just changed. An object that is used up goes to takeOffMapLater, whose
 * dead mark is what keeps a second contact from paying again before the removal.
 */
#include "galactic/pickups/pickups.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "galactic/combat/engagement.h"
#include "galactic/common.h"
#include "galactic/world/factory.h"
#include "galactic/missions/running.h"
#include "galactic/missions/score.h"
#include "galactic/session.h"
#include "galactic/world/spawners.h"
#include "galactic/services/status.h"
#include "galactic/windows/trade_rules.h"

namespace galactic {

namespace {

double setting(const char* key) { return frame::checkedNumber(settingsT(), key, 0, -1e15, 1e15); }

// The first content row of the current sector for the object; a gate's row
// must be a gate's, since gate ids are sector numbers and may clash.
std::optional<std::string> rowName(const GalacticObject& o, bool gate) {
  // Empty when no content is loaded or no row fits; the callers then blank the caption or leave it
  // as a bare label.
  auto& s = session();
  if (!s.content) return std::nullopt;
  for (const MapObjectRow* r : s.content->sectorObjects(currentSector()))
    if (r->id == o.id && (!gate || r->isGate())) return r->name;
  return std::nullopt;
}

// Older markers go first, even when the new one cannot be placed, so at most one "target" is left.
// Planets draw from their own sheet, which is why markerFrame counts their frames differently.
void placeMarker(GalacticObject& o, int frame) {
  auto& s = session();
  clearMarkers();
  auto p = o.pos();
  if (!p || !s.sector.tileMap) return;
  bool planet = o.type == Kind::planet;
  float size = planet ? 640.f : o.type == Kind::wormhole ? 440.f : 512.f;
  auto sp = planet ? eng::newSprite(s.sector.MapGroup.get(), s.sector.planetSheet, s.sector.planetSequence)
                   : eng::newSprite(s.sector.MapGroup.get(), s.sector.baseSheet, s.sector.baseSequence);
  eng::PlaceOptions opt;
  opt.name = "target";
  // Over the object it marks, beneath the ship: world objects lie under it.
  s.sector.tileMap->placeOnMap(sp, levelLayer(3), p->x, p->y, size, size, opt);
  sp->setSequence(planet ? "planets" : "bases");
  sp->setFrame(frame);
}

// Needs a running mission and a nav point set; the arrival counts when the place in the nav
// point's slot carries the mission planet's id.
void missionArrival() {
  auto& s = session();
  if (s.mission.missionID <= 0 || s.play.navPoint <= 0) return;
  GalacticObject* nav = at(s.sector.starbases, s.play.navPoint);
  if (nav && nav->id == s.mission.missionPlanetID) missionGiverReached();
}

// playercollided is set before anything else, so a trigger touched again during the 50 ms wait
// springs no second ambush. The count and class are copied into the timer because the object
// itself may be gone by then. The class stops at 39: sector 45 still sends class 39.
void ambush(GalacticObject& o) {
  auto& s = session();
  if (o.enemy <= 0 || o.playercollided) return;
  o.playercollided = true;
  s.play.playercontact = 0;
  int count = o.enemy, cls = std::min(currentSector(), 39);
  afterInSector(50, [count, cls](const eng::TimerEvent&) { createEnemy(count, cls, 0, true); });
  takeOffMapLater(o);
}

// The contact message comes at every touch, but ships appear just once: takeOffMapLater sets
// isdead, which stops the next call at the test. Clearing navPoint also makes the frame loop hide
// the reticle that pointed here.
void navPointReached(GalacticObject& o) {
  auto& s = session();
  updateStatus("Contact with Nav Point " + std::to_string(o.missionStep));
  if (o.missionStep <= 0 || o.enemy <= 0 || o.isdead) return;
  int count = o.enemy, cls = o.enemyType;
  afterInSector(50, [count, cls](const eng::TimerEvent&) { createEnemy(count, cls); });
  takeOffMapLater(o);
  s.play.navPoint = 0;
}

// Gates answer from sector 40 up and only with no mission running: sector 39 gets the status line
// and neither marker nor selection.
void gateTouched(GalacticObject& o) {
  auto& s = session();
  if (s.mission.missionID > 0 || currentSector() < 40) {
    updateStatus("Jumpgate Inactive");
    return;
  }
  placeMarker(o, markerFrame(Kind::wormhole, o.friendly));
  s.windows.objectSelect = {SelectionKind::jumpgate, o.id};
  auto name = rowName(o, true);
  s.sector.planetName = name ? *name + " Jumpgate" : "";
}

// A pirate base is selected as a plain base and differs only in its warning and caption. Of the
// kinds handled here, only Kind::base can complete a mission arrival.
void baseTouched(GalacticObject& o) {
  auto& s = session();
  if (o.type == Kind::pirate) updateStatus("Pirate Base Detected! lets get out of here!");
  placeMarker(o, markerFrame(o.type.kind, o.friendly));
  SelectionKind kind = o.type == Kind::shipyard  ? SelectionKind::shipyard
                       : o.type == Kind::funbase ? SelectionKind::funbase
                                                 : SelectionKind::base;
  s.windows.objectSelect = {kind, o.id};
  auto name = rowName(o, false);
  if (!name) s.sector.planetName = "";
  else if (o.type == Kind::base) s.sector.planetName = *name + " Base";
  else if (o.type == Kind::pirate) s.sector.planetName = *name + " Pirate Base";
  else s.sector.planetName = *name;
  if (o.type == Kind::base) missionArrival();
}

void planetTouched(GalacticObject& o) {
  auto& s = session();
  placeMarker(o, markerFrame(Kind::planet, o.friendly));
  s.windows.objectSelect = {SelectionKind::planet, o.id};
  auto name = rowName(o, false);
  s.sector.planetName = name ? "Planet " + *name : "";
  missionArrival();
}

// The gauge takes a fraction, so 30 units in a hold of 120 show as 0.25. A capacity of zero or
// less shows 0 instead of dividing by it.
void showHold() {
  auto& s = session();
  double sum = holdInUse(frame::app().myCargo);
  gui::setValue("CARGO", sum == 0 || s.ship.maxcargo <= 0 ? 0 : sum / s.ship.maxcargo);
}

// False (and the status line says so) when the hold could not be written.
bool saveHold() {
  if (frame::records().save(frame::Record::cargo)) return true;
  updateStatus("Your cargo could not be saved.");
  return false;
}

void noRoom() { updateStatus(frame::tr("We have no more room for cargo") + "!"); }

void crystalFound(GalacticObject& o) {
  countUp("itemsFound");
  playNamed("money");
  frame::SettingsKeys k(settingsT());
  k.setCrystals(k.crystals() + o.crystals);
  gui::setCaption("lblCrystal", eng::formatNumber(k.crystals()));
  updateStatus("We found " + eng::formatNumber(o.crystals) + " quantium crystals!");
  takeOffMapLater(o);
}

// Strength is turned into quantity at 100 to one: ore of strength 250 adds 2.5 units. With a full
// hold or an unknown commodity the ore stays on the map and can be touched again. When only the
// save fails, the ore is kept and still leaves the map; the success line is held back so that it
// does not cover the failure message.
void oreFound(GalacticObject& o) {
  auto& s = session();
  int k = o.commodity;
  const CommodityRow* c = s.content ? s.content->commodity(k) : nullptr;
  if (!c) {
    eng::logLine("galactic: ore of no commodity: " + o.realname);
    return;
  }
  double q = o.strength / 100;
  HoldPickup p = takeIntoHold(frame::app().myCargo, s.ship.maxcargo, k, c->name, c->value, q);
  if (!p.taken) return noRoom();
  s.ship.usedcargospace = p.used;
  bool saved = saveHold();
  showHold();
  playNamed("money");
  if (saved) updateStatus("Cargo collected " + eng::formatNumber(q) + " " + c->name);
  takeOffMapLater(o);
}

// Without a running mission the item stays where it is. Otherwise it is marked dead before
// missionItemCollected runs.
void missionItemFound(GalacticObject& o) {
  auto& s = session();
  countUp("itemsFound");
  if (s.mission.missionID <= 0) return;
  takeOffMapLater(o);
  missionItemCollected();
}

// One unit of a drawn commodity. A number without a row gives nothing and says nothing.
void podGoods() {
  auto& s = session();
  int k = int(rnd(1, 38));
  const CommodityRow* c = s.content ? s.content->commodity(k) : nullptr;
  if (!c) return;
  HoldPickup p = takeIntoHold(frame::app().myCargo, s.ship.maxcargo, k, c->name, c->value, 1);
  if (!p.taken) return noRoom();
  s.ship.usedcargospace = p.used;
  bool saved = saveHold();
  showHold();
  playNamed("money");
  if (saved) updateStatus("We picked up some " + c->name + "!");
}

// The torpedo count lives in the settings under "missiles", so it is the settings record that gets
// saved. Holding exactly maxTorpedoes already counts as full. The console cell is redrawn only
// while weapons is 2.
void podTorpedo() {
  auto& s = session();
  double held = setting("missiles");
  if (held >= s.ship.maxTorpedoes) {
    updateStatus("Torpedo hold is full!");
    return;
  }
  settingsT()["missiles"] = frame::numberValue(held + 1);
  if (!frame::records().save(frame::Record::settings)) updateStatus("Your records could not be saved.");
  if (s.ship.weapons == 2) gui::setCell("RBAR", 6, {180, eng::formatNumber(held + 1), true});
  playNamed("money");
  updateStatus("We picked up a torpedo!");
}

// One draw decides the content: 1 or 2 credits, 3 a torpedo, 4 fuel, anything higher goods.
// Credits grow with the sector: a second draw of 60 in sector 4 pays 60 + 200 = 260.
void podFound(GalacticObject& o) {
  auto& s = session();
  countUp("itemsFound");
  if (!at(s.sector.starbases, o.index)) return;
  int draw = int(rnd(1, 7));
  if (draw <= 2) {
    int c = int(rnd(20, 100)) + 50 * currentSector();
    updateCargoScore(c);
    playNamed("money");
    updateStatus("We picked up " + std::to_string(c) + " credits!");
  } else if (draw == 3) {
    podTorpedo();
  } else if (draw == 4) {
    s.ship.energy = s.ship.maxenergy;
    playNamed("money");
    updateStatus("We picked up a fuel cell!");
  } else {
    podGoods();
  }
  // Goods or a torpedo that do not fit go with the pod.
  takeOffMapLater(o);
}

// Wrecks get no marker but belong here, because their caption has to be cleared when the ship
// moves off.
bool releasesMarker(Kind kind) {
  return kind == Kind::base || kind == Kind::planet || kind == Kind::wormhole || kind == Kind::shipyard ||
         kind == Kind::pirate || kind == Kind::wreck;
}

}  // namespace

// Attitudes above 3 share the frame of 3: a base at 5 gives 64, a planet at 2 gives 62. Shipyards
// and gates ignore attitude.
int markerFrame(Kind kind, int attitude) {
  if (kind == Kind::shipyard || kind == Kind::wormhole) return 62;
  if (kind == Kind::planet) return 60 + std::min(attitude, 3);
  return 61 + std::min(attitude, 3);
}

// Room is tested before the quantity is added: with capacity 100 and 99.5 in use, 3 more are taken
// and used becomes 102.5, after which the next call refuses. Only the table changes here; writing
// the file is up to the caller.
HoldPickup takeIntoHold(frame::Table& hold, double capacity, int commodity, const std::string& name, double value,
                        double quantity) {
  HoldPickup p;
  p.used = holdInUse(hold);
  if (p.used >= capacity) return p;
  mergeLot(hold, makeLot(commodity, name, value, quantity));
  p.taken = true;
  p.used = holdInUse(hold);
  return p;
}

// The timer holds a weak pointer, since something else may remove the object within the 50 ms; a
// plain reference would then dangle.
void takeOffMapLater(GalacticObject& o) {
  o.isdead = true;
  if (o.sprite) o.sprite->isVisible = false;
  std::weak_ptr<GalacticObject> w = weakOf(o);
  afterInSector(50, [w](const eng::TimerEvent&) {
    if (auto p = w.lock()) removeObject(*p);
  });
}

void clearMarkers() {
  auto& s = session();
  if (!s.sector.tileMap) return;
  for (auto& d : s.sector.tileMap->listMapSprites("target"))
    if (d->position()) s.sector.tileMap->removeFromMap(d, true);
}

void playerPickups(const eng::physics::CollisionEvent& e) {
  auto& s = session();
  GalacticObject* o = objectOf(e.other);
  if (!o) return;
  const Kind kind = o->type.kind;
  if (e.phase != "began") {
    // An emptied planetName lets the frame loop show the sector and map cell again.
    if (releasesMarker(kind)) {
      clearMarkers();
      s.sector.planetName = "";
    }
    return;
  }
  // Order matters here. Kinds ahead of the isdead test are handled even when dead, so ambush and
  // navPointReached carry their own guards. The pick-ups behind it pay once, although their bodies
  // stay in the world for another 50 ms.
  if (kind == Kind::collider) ambush(*o);
  else if (kind == Kind::wreck) s.sector.planetName = "Wreck of the " + o->realname;
  else if (kind == Kind::ship) s.sector.planetName = o->realname;
  else if (kind == Kind::beacon) navPointReached(*o);
  else if (kind == Kind::wormhole) gateTouched(*o);
  else if (isBaseKind(kind)) baseTouched(*o);
  else if (kind == Kind::planet) planetTouched(*o);
  else if (o->isdead) return;
  else if (kind == Kind::crystal) crystalFound(*o);
  else if (kind == Kind::metal) oreFound(*o);
  else if (kind == Kind::missionCargo) missionItemFound(*o);
  else if (kind == Kind::cargo) podFound(*o);
}

}  // namespace galactic
