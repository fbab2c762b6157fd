// The ship's collision rule and its damage model: shields take a hit before
// the hull, a badly hurt ship loses crew and systems, and a black hole throws
// the ship to a random point. Collision events arrive after the world step,
// so rules may remove bodies; new bodies come from timers only.
#include "sector/combat/collisions.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "sector/combat/enemies.h"
#include "sector/combat/explosions.h"
#include "sector/combat/hits.h"
#include "sector/combat/kills.h"
#include "sector/effects/hitflash.h"
#include "sector/flight/controls.h"
#include "sector/play/frameloop.h"
#include "sector/services/dock.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

frame::Difficulty difficulty() { return frame::SettingsView(frame::app().mySettings).difficulty(); }

// Empty both when there is no ship and when its picture has no position, so callers need one test.
std::optional<eng::Vec2> shipPos() {
  auto& s = sectorState();
  return s.player ? s.player->position() : std::nullopt;
}

void tinyAtShip() {
  if (auto p = shipPos()) tinyexplosion(p->x, p->y);
}

// Takes the body out of the world before the picture leaves the map. The object's list entry
// stays, so the slots of the others don't shift. Null or an object without a picture is ignored.
void removeObject(const ObjPtr& o) {
  SectorRes& r = session();
  if (!o || !o->sprite) return;
  r.world->removeBody(*o->sprite);
  r.tileMap->removeFromMap(o->sprite, true);
}

// Both handles go back to 0 because sunContact tests them before starting the sound and the timer
// again. Calling it with neither running does no harm, which matters since leaving an ordinary
// star also ends up here.
void radiationStop() {
  auto& s = sectorState();
  if (s.radfun) eng::stopSound(s.radfun);
  s.radfun = 0;
  if (s.novadamagetimer) eng::cancelTimer(s.novadamagetimer);
  s.novadamagetimer = 0;
}

// Shields above 100 are raised before the damage, so that the first hit is already shared with
// them. At a supernova a ship of rank 3 loses 300 at once and then 500 every 1500 ms until it
// leaves; the rank is fixed at entry. An ordinary star deals a single hit of 300 at that rank.
void sunContact(const ObjPtr& sun) {
  auto& s = sectorState();
  int r = currentRank();
  if (s.shields > 100) shieldRaise();
  s.sunCollision = true;
  if (sun->supernova) {
    if (!s.radfun || !eng::rt().audio().isChannelActive(s.radfun)) s.radfun = playNamed("radiation", looping(-1));
    addDamage(100.0 * r);
    updateStatus(frame::tr("INTENSE RADIATION READINGS.. LETS GET OUT OF HERE") + "!!!");
    // Runs while play is paused too: a window does not shelter the ship.
    if (!s.novadamagetimer)
      s.novadamagetimer = eng::performWithDelay(
          1500, [r](const eng::TimerEvent&) { addDamage(200.0 + 100.0 * r); }, 0, eng::Owners(session().session));
  } else {
    addDamage(100.0 * r);
    playNamed("explode");
    s.starcollision = true;
    updateStatus(frame::tr("We just collided with a star") + " " + rankName() + "!");
  }
}

// An even chance decides between cargo and shield energy. The two numbered fields of the ship's
// row add up to the room in the hold; when that is used up the pod stays on the map and can be
// touched again. Shield energy fills the shields to their maximum but doesn't raise them.
void cargoContact(const ObjPtr& pod) {
  auto& s = sectorState();
  if (eng::rt().random().range(1, 2) == 1) {
    const frame::Table& row = frame::rowAt(frame::app().myShips, currentShip());
    double room = frame::numField(row, 14) + frame::numField(row, 24);
    if (room > s.usedcargospace) {
      s.usedcargospace += 1;
      s.itemsfound += 1;
      removeObject(pod);
      updateStatus(frame::tr("We just picked up some cargo") + " " + rankName() + "!");
    } else {
      updateStatus(frame::tr("We have no more room for cargo") + " " + rankName() + "!");
    }
  } else {
    updateStatus(frame::tr("We just picked up some shield energy") + " " + rankName() + "!");
    removeObject(pod);
    s.shields = s.maxshields;
  }
}

void ram(const ObjPtr& e) {
  auto& s = sectorState();
  if (s.shields > 100) shieldRaise();
  playNamed("crunch");
  if (auto ep = e->pos()) tinyexplosion(ep->x, ep->y);
  tinyAtShip();
  updateStatus(frame::tr("RAMMING SPEED") + " " + rankName() + "!!!");
  e->strength -= 200;
  // A remainder below 50 counts as destroyed: 240 becomes 40 and then 0, while 260 survives with
  // 60. The test for exactly 0 at the end relies on this step.
  if (e->strength < 50) e->strength = 0;
  healthBarStep(*e);
  // Ramming charges the ship directly and not through addDamage: a tenth of the maximum shields,
  // and a twelfth of the maximum energy once the shields are spent.
  s.shields -= s.maxshields / 10;
  if (s.shields <= 0) {
    s.shields = 0;
    s.energy -= s.maxenergy / 12;
  }
  if (e->strength == 0) killEnemy(e->index, KillKind::Ram);
}

// The first half of the jump: the ship shrinks into the hole over 500 ms, and 1500 ms after
// contact relocateplayer moves it and blackholecomplete grows it back.
void blackHole(const eng::DisplayPtr& hole) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!s.player) return;
  // A set handle means the sound is still playing, so a further contact doesn't start a second
  // one.
  if (!s.holeSound) {
    eng::PlayOptions o;
    o.onComplete = [](const eng::AudioCompletion&) { sectorState().holeSound = 0; };
    s.holeSound = playNamed("blackhole", std::move(o));
  }
  s.holecollision = true;
  s.starcollision = s.docked = false;
  // Without this a glide under way would keep moving the ship while the transition below pulls it
  // into the hole.
  r.tileMap->stopGlide(s.player);
  if (r.mode < 2) {
    r.joystickListening = false;
    s.joystickActive = false;
    if (r.joystick && r.joystickBase) {
      r.joystick->x = r.joystickBase->x;
      r.joystick->y = r.joystickBase->y;
    }
  }
  // The arrival gives back the scale the ship was placed with.
  s.placedScale = s.player->xScale;
  eng::TransitionParams p;
  p.xScale = p.yScale = 0.1f;
  if (auto hp = hole->position()) {
    p.x = hp->x;
    p.y = hp->y;
  }
  p.time = 500;
  eng::transitionTo(s.player, p, eng::Owners(r.session));
  updateStatus(frame::tr("WE SEEM TO BE ENTERING A SPACE-TIME WARP! FA-CINA") + ".  .  .");
  after(1500, relocateplayer);
}

}  // namespace

// Missions 1 to 3 deal 50, 75 and 100 whatever the ship and difficulty. After that, mission 10
// with ship 2 gives (20 + 80 + 50) / 2 = 75 on Easy, 30 + 80 + 50 = 160 on Normal and 150 * 1.5 =
// 225 on Hard. Normal weighs the ship by 15 and the other two by 10.
double enemyTorpedoDamage(int m, int ship, frame::Difficulty difficulty) {
  if (m <= 3) return 25 + 25.0 * m;
  switch (frame::knownOr(difficulty, frame::Difficulty::Normal)) {
    case frame::Difficulty::Easy: return (10.0 * ship + 80 + 5.0 * m) / 2;
    case frame::Difficulty::Hard: return (10.0 * ship + 80 + 5.0 * m) * 1.5;
    default: break;
  }
  return 15.0 * ship + 80 + 5.0 * m;
}

// Doesn't look at the shields' strength itself; the callers here test for more than 100 first. The
// flag, caption and button icon change together so the controls agree with the state.
void shieldRaise() {
  auto& s = sectorState();
  s.shieldsup = true;
  playNamed("shieldsound");
  gui::setCaption("cmd", frame::tr("Shields Raised"));
  gui::setIcon("btnSwapShields", 98);
}

// Contacts are ignored while the map is paused or the tractor is in use. The slot comes from the
// tag on the other picture and is looked up again in the matching list, since the object may be
// dead by the time the event arrives.
void onplayerCollision(const eng::physics::CollisionEvent& e) {
  auto& s = sectorState();
  if (s.pausemap || s.tractor || !e.other) return;
  PictureTag tag = tagOf(*e.other);
  int slot = tag.slot;
  switch (shipContact(tag.kind, e.otherElement, e.phase)) {
    case ShipContact::None: break;
    case ShipContact::SunLeft:
      radiationStop();
      s.sunCollision = false;
      break;
    case ShipContact::SensorLeft: sensorRingExit(slot); break;
    case ShipContact::EnemyTorpedo:
      if (!spendTorpedo(e.other)) return;
      // Docking or a helper ship keeps the damage off, but the torpedo is still spent and the
      // explosion still shown.
      if (!s.docked && !s.helpership) addDamage(enemyTorpedoDamage(currentMission(), currentShip(), difficulty()));
      tinyAtShip();
      break;
    case ShipContact::SunEntered:
      if (auto sun = entry(s.suns, slot)) sunContact(sun);
      break;
    case ShipContact::Mine: {
      auto mine = entry(s.mines, slot);
      if (!mine || !mine->alive()) return;
      // Raising comes before addDamage so the shields share the blast. The mine deals 300 times
      // the ship number: ship 2 with shields up loses 600 shields and 120 energy.
      if (s.shields > 100) shieldRaise();
      tinyAtShip();
      removeObject(mine);
      addDamage(300.0 * currentShip());
      playNamed("warpstop");
      updateStatus(frame::tr("We just collided with a mine") + " " + rankName() + "!");
      break;
    }
    case ShipContact::Pod:
      if (auto pod = entry(s.cargoes, slot); pod && pod->alive()) cargoContact(pod);
      break;
    case ShipContact::BlackHole: blackHole(e.other); break;
    case ShipContact::Dock: letsDock(); break;
    case ShipContact::SensorEntered:
    case ShipContact::Ram: {
      auto en = entry(s.enemy, slot);
      if (!en || !en->alive()) return;
      // Both cases need the same living enemy; the fixture touched then tells the sensor ring (2)
      // from the hull.
      if (e.otherElement == 2) sensorRingContact(slot);
      else ram(en);
      break;
    }
  }
}

// Reads no state, so the rule depends on its arguments alone. When a contact ends, just a sun and
// a sensor ring matter; parting from a hull or a starbase means nothing.
ShipContact shipContact(Kind other, int otherElement, std::string_view phase) {
  if (phase == "ended") {
    if (other == Kind::Sun) return ShipContact::SunLeft;
    if (isEnemyKind(other) && otherElement == 2) return ShipContact::SensorLeft;
    return ShipContact::None;
  }
  if (phase != "began") return ShipContact::None;
  switch (other) {
    case Kind::EnemyTorpedo: return ShipContact::EnemyTorpedo;
    case Kind::Sun: return ShipContact::SunEntered;
    case Kind::Mine: return ShipContact::Mine;
    case Kind::Cargo: return ShipContact::Pod;
    case Kind::Hole: return ShipContact::BlackHole;
    case Kind::Starbase: return ShipContact::Dock;
    default: break;
  }
  if (isEnemyKind(other)) return otherElement == 2 ? ShipContact::SensorEntered : ShipContact::Ram;
  return ShipContact::None;
}

// With shields up they take the full amount and energy a fifth of it. From shields 500 and energy
// 3000, hits of 300 give 200 and 2940, then -100 and 2880; the third finds the shields spent,
// takes all 300 from energy and sets shields to 0.
void addDamage(double amount) {
  auto& s = sectorState();
  flashPlayerHit();
  if (!s.shieldsup || s.shields <= 0) {
    s.energy -= amount;
    if (s.shields <= 0) s.shields = 0;
  } else {
    s.shields -= amount;  // may go below 0; the next hit sets it to 0
    s.energy -= amount / 5;
    if (s.playershield && !s.playershield->removed()) {
      s.playershield->isVisible = true;
      auto shield = s.playershield;
      // The callback holds its own reference, so the picture outlives a change of s.playershield
      // in the 50 ms.
      after(50, [shield] { shield->isVisible = false; });
    }
  }
  // Comes after the damage is dealt: a hit on lowered shields lands on the hull in full, and the
  // next one is shared.
  if (s.shields > 100 && !s.shieldsup) shieldRaise();
  if (s.energy < 550 && s.shields < 200) crewDamage();
  // theygotme lets the explosion and the ending be scheduled once, although more hits can arrive
  // before they run.
  if (s.energy <= 0 && !s.theygotme) {
    s.theygotme = true;
    after(800, explodePlayer);
    after(2500, theendding);
  }
}

// The message gives the running total of casualties, not those of this hit. One of five systems
// gets a point of damage, capped at 3, the level at which shootraider refuses torpedoes (second
// place) or lances (third).
void crewDamage() {
  auto& s = sectorState();
  auto& rnd = eng::rt().random();
  eng::rt().vibrate();
  int slot = int(rnd.range(1, 5));
  s.casualties += int(rnd.range(1, 8));
  updateStatus(rankName() + ", " + frame::tr("we've incurred") + " " + std::to_string(s.casualties) + " " +
               frame::tr("casualties") + "!");
  s.damage[size_t(slot - 1)] = std::min(3.0, s.damage[size_t(slot - 1)] + 1);
}

// Runs on a delay, so the ship may be gone by now; the collision flag is cleared before that test.
// The glides of 1 ms act as jumps, and a helper that still has torpedoes is brought along 96 units
// up and to the left.
void relocateplayer() {
  auto& s = sectorState();
  SectorRes& r = session();
  s.holecollision = false;
  if (!s.player || s.player->removed()) return;
  frame::Point to = generatemapcoords(Kind::Player);
  r.tileMap->stopGlide(s.player);
  r.tileMap->glideTo(s.player, float(to.x), float(to.y), 1);
  if (s.helpership && s.helper && !s.helper->removed() && s.helperTorpedoes > 0) {
    r.tileMap->stopGlide(s.helper);
    r.tileMap->glideTo(s.helper, float(to.x - 96), float(to.y - 96), 1);
  }
  // Between 0.02 and 0.40, taken from the epoch and added to the time left, so the warp gains the
  // player time.
  double d = double(eng::rt().random().range(1, 20)) * 0.02;
  s.epoch -= d;
  s.timeleft += d;
  s.holeSound = 0;
  blackholecomplete();
}

// The second half of the jump, run straight after the move: the body is woken, the view follows
// the ship again and it grows to its stored scale, or to 1 if none was stored.
void blackholecomplete() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!s.player || s.player->removed()) return;
  r.world->setActivity(*s.player, eng::physics::Activity::Awake);
  r.tileMap->followWithView(s.player);
  float scale = s.placedScale.value_or(1.f);
  eng::TransitionParams p;
  p.xScale = p.yScale = scale;
  p.time = 1000;
  p.onComplete = [](eng::DisplayObject&) {
    // The session may have ended during the second of growth, so it is asked for with res() and
    // tested. The stick is centred before it is listened to again, and stays off once the game has
    // ended.
    SectorRes* rr = res();
    if (!rr) return;
    auto& st = sectorState();
    if (!st.player) return;
    updateStatus(rankName() + ", " + frame::tr("I'VE NEVER SEEN SUCH READINGS BEFORE") + "!");
    if (rr->mode < 2) {
      if (rr->joystick && rr->joystickBase) {
        rr->joystick->x = rr->joystickBase->x;
        rr->joystick->y = rr->joystickBase->y;
      }
      if (!st.theend) rr->joystickListening = true;
    }
    rr->tileMap->stopGlide(st.player);
    updateRadar();
    st.holecollision = false;
  };
  eng::transitionTo(s.player, p, eng::Owners(r.session));
}

}  // namespace sector
