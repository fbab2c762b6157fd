/*
 * Flies the player's ship off under warp drive, swaps one sector for another and handles what
 * happens at a jumpgate. A warp order is checked and paid for, then played as a chain in which
 * each step starts when the one before ends: turn, stretch, shrink back, glide. The end of the
 * glide returns the body and joystick control, and for a warp to another sector goes on to the
 * sector change. The session's warpdrive flag stays set through the chain and keeps out further
 * orders and gate taps.
 */
#include "galactic/travel/warp.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "frame/translations.h"
#include "frame/player_records.h"
#include "galactic/combat/engagement.h"
#include "galactic/missions/running.h"
#include "galactic/world/factory.h"
#include "galactic/world/lifecycle.h"
#include "galactic/flight/listeners.h"
#include "galactic/combat/collisions.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/notice.h"
#include "galactic/windows/orders.h"
#include "galactic/windows/panels.h"
#include "galactic/world/objects.h"

namespace galactic {

namespace {

constexpr std::array<double, 20> TRAVEL = {1200, 1150, 1050, 950, 850, 750, 650, 550, 450, 350,
                                           250,  225,  200,  175, 150, 125, 100, 75,  50,  10};

// Gives the ship a new body in place of the one engageWarp removed, so that it meets other objects
// again. With no world or no ship it does nothing.
void giveShipBody(GalacticSession& s) {
  if (!s.sector.world || !s.ship.player) return;
  eng::physics::BodyDef def;
  def.fixtures = {eng::physics::FixtureDef::boundingBox(5, 5, 0)};
  s.sector.world->addBody(s.ship.player, def);
  s.sector.world->setCollisionListener(s.ship.player, [](const eng::physics::CollisionEvent& e) {
    if (hasSession()) onPlayerCollision(e);
  });
}

// Runs when the glide is done, or at once when there is no tile map or ship to glide. Only a hop
// makes the view follow the ship again; before a sector change it stays unattached. Setting alpha
// to 1 undoes the 0.8 left by the last transition.
void endGlide(std::optional<int> destination) {
  if (!hasSession()) return;
  auto& s = session();
  if (s.ship.player) s.ship.player->alpha = 1;
  if (!destination && s.sector.tileMap && s.ship.player) s.sector.tileMap->followWithView(s.ship.player);
  s.play.enablejoystick = true;
  giveShipBody(s);
  s.ship.warpdrive = false;
  if (gui::exists("cmd")) gui::setCaption("cmd", "");
  if (destination) {
    int to = *destination;
    // The sector change starts from a timer, so the glide's own callback has returned before the
    // sector is cleared.
    after(50, [to] { warpToNewSector(to); });
  }
}

}  // namespace

// Ship 3 reads entry 2 and glides for 1050 ms. Numbers below 1 count as ship 1 (1200 ms), and
// those above 20 as ship 20 (10 ms), so the index stays inside the table.
double warpTravelMs(int ship) {
  if (ship < 1) ship = 1;
  return TRAVEL[size_t(std::min<int>(ship, int(TRAVEL.size()))) - 1];
}

// With a full charge of 8000 a hop costs 2000, whatever its length. From sector 5 to sector 8, or
// back, costs 3000.
double warpCost(int current, std::optional<int> destination, double maxenergy) {
  if (!destination) return maxenergy / 4;
  return 1000.0 * std::abs(current - *destination);
}

// The flag is an optional; one that was never set counts as no warp.
bool warpUnderWay() { return hasSession() && session().ship.warpdrive.value_or(false); }

// A refusal leaves the energy and the warpdrive flag as they were. True means only that the chain
// has begun: for ship 1 the transitions take 1000 + 600 + 250 ms and the glide 1200, so the ship
// arrives about 3050 ms later.
bool engageWarp(double cx, double cy, std::optional<int> destination) {
  auto& s = session();
  if (s.play.theygotme || !s.ship.player) return false;
  // A second order mid-warp would stack glides and spend the energy twice.
  if (warpUnderWay()) return false;
  if (s.ship.docked) {
    showMessage(frame::tr("Engaging the Warp Drive while docked would destroy the starbase") + "!!");
    return false;
  }
  after(500, [] {
    if (hasSession()) session().play.tapfirst = false;
  });
  double cost = warpCost(currentSector(), destination, s.ship.maxenergy);
  // The charge may fall short of the cost by less than 400: at a cost of 3000, 2600 is refused and
  // 2601 is enough.
  if (s.ship.energy <= cost - 400) {
    updateStatus(frame::tr("NOT ENOUGH ENERGY TO ENGAGE WARP DRIVE"));
    return false;
  }
  s.ship.docked = false;
  s.ship.warpdrive = true;
  saveGameData();
  updateStatus(frame::tr("ENGAGING WARP DRIVE"));
  playNamed("warpsound");
  s.ship.energy -= cost;
  if (gui::exists("WIN_CHART")) gui::destroy("WIN_CHART");
  s.windows.showchart = false;
  if (gui::exists("WIN_COMMANDS")) closeWindowCommand();
  double travel = warpTravelMs(currentShipIndex());

  // Without a body the ship cannot collide with anything along the glide.
  if (s.sector.world) s.sector.world->removeBody(*s.ship.player);
  if (s.play.mode <= 1) s.play.enablejoystick = false;
  // Following nothing, the view stays where it is while the ship flies out of it.
  if (s.sector.tileMap) s.sector.tileMap->followWithView(nullptr);
  eng::Vec2 target{8000, 8000};
  if (!destination) {
    auto& r = eng::rt().random();
    // A hop ends at a random point up to 1024 units below cx and cy: with cx at 3000, x falls
    // between 1976 and 3000. A warp to another sector heads for the fixed point instead.
    target = {float(r.range(int64_t(cx) - 1024, int64_t(cx))), float(r.range(int64_t(cy) - 1024, int64_t(cy)))};
  }

  auto sp = s.ship.player;
  double heading = frame::getImageRotation(sp->x, sp->y, target.x, target.y);
  eng::TransitionParams turn;
  // The turn is a difference added to the present rotation; where no difference can be found, the
  // ship keeps its rotation.
  turn.rotation = float(sp->rotation + frame::smallestAngleDiff(heading, sp->rotation).value_or(0));
  turn.time = 1000;
  // The callbacks run long after engageWarp has returned, so they hold copies of the target, time
  // and destination, and each asks for the session afresh in case it has ended.
  turn.onComplete = [target, travel, destination](eng::DisplayObject&) {
    if (!hasSession()) return;
    auto& ss = session();
    ss.windows.showchart = false;
    eng::TransitionParams stretch;
    stretch.xScale = 3;
    stretch.yScale = 0.75f;
    stretch.time = 600;
    stretch.onComplete = [target, travel, destination](eng::DisplayObject&) {
      if (!hasSession()) return;
      auto& s3 = session();
      eng::TransitionParams back;
      back.xScale = back.yScale = 0.75f;
      back.alpha = 0.8f;
      back.time = 250;
      back.onComplete = [target, travel, destination](eng::DisplayObject&) {
        if (!hasSession()) return;
        auto& s4 = session();
        // Ending here still clears warpdrive; otherwise warpUnderWay would stay true and block
        // later warps.
        if (!s4.sector.tileMap || !s4.ship.player) return endGlide(destination);
        s4.sector.tileMap->glideTo(s4.ship.player, target.x, target.y, travel, eng::easing::inOutSine,
                            [destination] { endGlide(destination); });
      };
      eng::transitionTo(s3.ship.player, back, eng::Owners(s3.visit));
    };
    eng::transitionTo(ss.ship.player, stretch, eng::Owners(ss.visit));
  };
  eng::transitionTo(sp, turn, eng::Owners(s.visit));
  return true;
}

bool onTapWormhole(GalacticObject& gate, const eng::TouchEvent& e) {
  auto& s = session();
  if (s.play.pausemap) return true;
  // A jump mid-warp would land the ship elsewhere with the warp's energy spent.
  if (warpUnderWay()) return true;
  closeCharacterWindow();
  if (e.phase != eng::TouchPhase::Began) return true;
  if (gui::icon("lblStatus") != 65) {
    updateStatus("Jumpgate disabled under enemy threat.");
    return true;
  }
  // A gate that onJumpgateCollision has faded to 0.1 falls under this limit and counts as offline.
  if (s.windows.objectSelect.id == 0 || !gate.sprite || gate.sprite->alpha < 0.2f) {
    updateStatus("Jumpgate is Offline!");
    return true;
  }
  int to = gate.id;
  s.windows.objectSelect = {SelectionKind::jumpgate, to};
  after(50, [to] {
    if (hasSession()) saveGameData(to);
  });
  return true;
}

// Sends a moving traffic ship into the gate: it glides to the gate's position while shrinking for
// 2000 ms, then is removed. Other objects, and ships already leaving, are ignored.
void onJumpgateCollision(GalacticObject& gate, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (e.phase != "began" || !e.other || !gate.sprite) return;
  GalacticObject* t = objectOf(e.other);
  if (!t || t->type != Kind::traffic || t->CvelX == 0 || t->leaving || !t->alive()) return;
  // The traffic step leaves a ship marked as exiting alone, so the glide below is the only motion.
  if (t->exiting) return;
  t->exiting = true;
  bool dark = gate.sprite->alpha < 0.5f;
  eng::Owners owners = eng::Owners(s.visit).add(s.sector.sectorOwner);
  if (dark) {
    eng::TransitionParams light;
    light.alpha = 1;
    light.time = 500;
    eng::transitionTo(gate.sprite, light, owners);
  }
  // The callbacks outlive this call, so they hold a weak pointer taken from the traffic list
  // instead of the raw one. If the ship has gone by then, the lock fails and nothing is done.
  std::weak_ptr<GalacticObject> ship;
  for (auto& o : s.sector.traffic)
    if (o.get() == t) ship = o;
  auto g = *gate.pos();
  eng::TransitionParams shrink;
  shrink.xScale = shrink.yScale = 0.01f;
  shrink.time = 2000;
  shrink.onComplete = [ship, dark](eng::DisplayObject&) {
    auto o = ship.lock();
    if (!o || !hasSession()) return;
    o->accelerate = false;
    afterInSector(dark ? 50 : 10, [ship](const eng::TimerEvent&) {
      if (auto gone = ship.lock()) removeObject(*gone);
    });
  };
  if (s.sector.tileMap) {
    // The ship's earlier glide has to stop first, or two glides would move the same sprite.
    s.sector.tileMap->stopGlide(t->sprite);
    s.sector.tileMap->glideTo(t->sprite, g.x, g.y, 2000);
  }
  eng::transitionTo(t->sprite, shrink, owners);
  bool unlocked = frame::SettingsView(frame::app().mySettings).perObjectFlag("unlockedJumpgates", gate.id);
  if (unlocked) return;
  std::weak_ptr<eng::DisplayObject> w = gate.sprite;
  // A gate not marked as unlocked goes dark again once the 2000 ms flight is over; an unlocked one
  // returned above and stays lit.
  afterInSector(2000, [w](const eng::TimerEvent&) {
    auto d = w.lock();
    if (!d || !hasSession()) return;
    eng::TransitionParams fade;
    fade.alpha = 0.1f;
    fade.time = 500;
    eng::transitionTo(d, fade, eng::Owners(session().visit).add(session().sector.sectorOwner));
  });
}

// The old sector's listeners stop before it is cleared, and start again only when the new one is
// loaded. The ship counts as docked, with the joystick off, until then.
void warpToNewSector(int sector) {
  auto& s = session();
  if (sector < 1 || sector > 40) {
    eng::logLine("galactic: no sector " + std::to_string(sector) + " to warp to");
    return;
  }
  // A job's objects stay with the sector it runs in; leaving fails it while
  // they are still there to be cleared and the sector saved without them.
  if (s.mission.missionID > 0) missionFailed();
  s.play.navPoint = 0;
  s.sector.enemywithfocus = 0;
  s.play.pausemap = true;
  s.ship.docked = true;
  s.play.enablejoystick = false;
  s.sector.contacts.clear();
  stopListeners();
  s.sector.planetName = "";
  s.ship.warpdrive = false;
  // Read before the sector setting is overwritten below, so that it still names the old sector.
  int leaving = currentSector();
  if (sector == 40) closeWindowFunyard();
  clearSector();
  auto arrive = [] {
    if (!hasSession()) return;
    auto& ss = session();
    loadSector();
    startListeners();
    ss.ship.docked = false;
    ss.play.enablejoystick = true;
  };
  // loadSector takes no number, so the setting must hold the destination before arrive runs.
  frame::app().mySettings["sector"] = sector;
  if (sector == 40) {
    after(50, arrive);
    return;
  }
  // Not reached for sector 40, so jumpedFrom then keeps its earlier value.
  s.sector.jumpedFrom = leaving;
  arrive();
}

}  // namespace galactic
