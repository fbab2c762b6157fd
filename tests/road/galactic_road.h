#pragma once
// The galactic road from the app's start, played through taps, touches and
// keys: the road fixture's player, clock, seed and server, the way from the
// hub into galactic play, and the moves a pilot makes there (the joystick
// held toward a point of the map, the console's bars).
#include <cmath>
#include <string>

#include "engine/storage.h"
#include "engine/widgets/kit.h"
#include "frame/player_records.h"
#include "galactic/session.h"
#include "road/road_fixture.h"

namespace roadtest {

class GalacticRoad : public RoadFixture {
protected:
  // Records as the player left them: the settings record with `edit` applied.
  void storedSettings(const std::function<void(frame::Table&)>& edit) {
    frame::Table s = *frame::loadTable2("st2.json");
    edit(s);
    ASSERT_TRUE(frame::saveTable2(s, "st2.json"));
  }
  // BATTLE, the galactic picture, play running.
  void intoGalacticPlay() {
    harness::tapCell(*h, "BAR1", 7);
    settle("choose");
    h->advance(1000);
    harness::tapWidget(*h, "IMG_GALACTIC");
    h->runUntil([] { return galactic::hasSession() && galactic::session().play.listening; }, 8000, "galactic play");
    answerNotices();
  }

  galactic::GalacticSession& gs() { return galactic::session(); }
  eng::Vec2 ship() { return *gs().ship.player->position(); }
  static double dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

  // The first live object of that type in the starbases list.
  galactic::GalacticObject* first(const std::string& type) {
    for (auto& o : gs().sector.starbases)
      if (o && o->type == galactic::kindOf(type) && o->alive()) return o.get();
    return nullptr;
  }

  // The joystick held by one finger, pushed past the thrust mark toward a map point.
  void stick(eng::Vec2 toward) {
    auto& s = gs();
    eng::Vec2 b{s.play.joystickBase->x, s.play.joystickBase->y};
    auto p = ship();
    double dx = toward.x - p.x, dy = toward.y - p.y, n = std::max(1.0, std::hypot(dx, dy));
    if (!held_) h->touch(b.x, b.y, eng::TouchPhase::Began, STICK);
    held_ = true;
    h->touch(float(b.x + dx / n * 90), float(b.y + dy / n * 90), eng::TouchPhase::Moved, STICK);
  }
  void letGo() {
    if (!held_) return;
    if (galactic::hasSession() && gs().play.joystickBase)
      h->touch(gs().play.joystickBase->x, gs().play.joystickBase->y, eng::TouchPhase::Ended, STICK);
    held_ = false;
  }
  // Flies toward the point until `done` or the time runs out.
  bool flyUntil(eng::Vec2 to, const std::function<bool()>& done, double maxMs) {
    double end = h->rt().nowMs() + maxMs;
    while (!done() && h->rt().nowMs() < end) {
      if (::testing::Test::HasFatalFailure() || !galactic::hasSession()) break;
      answerNotices();
      if (gs().play.pausemap || gs().play.theygotme) {
        letGo();
        h->step();
        continue;
      }
      // Close in, the pilot eases off so the ship does not circle the point.
      double near = dist(ship(), to), speed = std::abs(gs().ship.playerVelX) + std::abs(gs().ship.playerVelY);
      if (near < 900 && speed > 2 + near / 100) letGo();
      else stick(to);
      h->step(2);
    }
    letGo();
    return done();
  }
  // The fire button held by a second finger, the knob at rest: the beam
  // fires again and again at the enemy in focus.
  void holdFire() {
    auto& s = gs();
    if (firing_ || !s.play.fireButtonBase) return;
    eng::Vec2 b{s.play.fireButtonBase->x, s.play.fireButtonBase->y};
    h->touch(b.x, b.y, eng::TouchPhase::Began, FIRE);
    h->touch(b.x + 5, b.y, eng::TouchPhase::Moved, FIRE);
    firing_ = true;
  }
  void ceaseFire() {
    if (!firing_) return;
    if (galactic::hasSession() && gs().play.fireButtonBase)
      h->touch(gs().play.fireButtonBase->x, gs().play.fireButtonBase->y, eng::TouchPhase::Ended, FIRE);
    firing_ = false;
  }
  // The nearest enemy ship, or hostile turret, still on the map.
  galactic::GalacticObject* nearestFoe() {
    galactic::GalacticObject* best = nullptr;
    double bd = 1e18;
    for (auto& o : gs().sector.enemy)
      if (o && o->alive() && !o->isdead && (o->type == galactic::Kind::enemy || (o->type == galactic::Kind::turret && o->friendly == 3))) {
        double d = dist(*o->pos(), ship());
        if (d < bd) bd = d, best = o.get();
      }
    return best;
  }
  // Flies at the nearest foe with the beam firing, a repair kit taken when
  // the shields run low, until `done`, the ship is lost or the time runs out.
  bool fightUntil(const std::function<bool()>& done, double maxMs) {
    double end = h->rt().nowMs() + maxMs;
    while (!done() && h->rt().nowMs() < end && galactic::hasSession() && !gs().play.theygotme) {
      if (::testing::Test::HasFatalFailure()) break;
      answerNotices();
      auto& s = gs();
      if (s.play.pausemap) {
        letGo();
        ceaseFire();
        h->step();
        continue;
      }
      // The emergency repair when the hull starts to go, a fuel cell when the energy runs out.
      auto kits = [&](int cell) { return gui::cell("RBAR", cell) && gui::cell("RBAR", cell)->caption != "0"; };
      if ((s.ship.shiphull < s.ship.maxhull * 0.6 || s.ship.shields < s.ship.maxshields * 0.25) && kits(3)) harness::tapCell(*h, "RBAR", 3);
      else if (s.ship.energy < s.ship.maxenergy * 0.2 && kits(4)) harness::tapCell(*h, "RBAR", 4);
      auto* foe = nearestFoe();
      if (!foe) {
        h->step();
        continue;
      }
      // With the shields low and no kit left, the pilot breaks off until they are back.
      if (s.ship.shields < s.ship.maxshields * 0.35 && !kits(3)) retreating_ = true;
      if (s.ship.shields > s.ship.maxshields * 0.9) retreating_ = false;
      auto me = ship(), at = *foe->pos();
      if (retreating_) {
        ceaseFire();
        stick({2 * me.x - at.x, 2 * me.y - at.y});
      } else {
        holdFire();
        if (dist(at, me) > 300) stick(at);
        else letGo();
      }
      h->step(2);
    }
    letGo();
    ceaseFire();
    return done();
  }
  // The one-button notices and message panels of galactic play wait for a tap.
  void answerNotices() {
    if (gui::exists(gui::DIALOG_BOX)) {
      letGo();
      harness::answerDialog(*h, 2);
      h->step();
    }
    if (gui::exists("WIN_MESSAGE") && gui::exists("WIN_MESSAGE:1") && gui::isVisible("WIN_MESSAGE:1")) {
      letGo();
      harness::tapWidget(*h, "WIN_MESSAGE:1");
      h->step();
    }
  }
  // The orders window from the console's Menu cell, and one of its buttons.
  void orders(const std::string& button) {
    harness::tapCell(*h, "CBAR", 2);
    h->step();
    ASSERT_TRUE(gui::exists("WIN_COMMANDS"));
    harness::tapWidget(*h, button);
  }
  // The close button in a window's title bar, found where a finger would
  // look for it: the one pressable part of the bar, at its right end.
  void tapWindowClose(const std::string& window) {
    auto* w = gui::find(window);
    ASSERT_TRUE(w) << "no window " << window;
    auto r = gui::bounds(window);
    ASSERT_TRUE(r);
    for (float dy = 10; dy <= 30; dy += 10)
      for (float x = r->x + r->w - 4; x > r->x + r->w - 140; x -= 3)
        for (auto& hit : h->rt().input().hitTest(x, r->y + dy)) {
          if (!hit->hasTouchListeners() && !hit->hasTapListeners()) continue;
          int depth = 0;
          for (const eng::DisplayObject* o = hit.get(); o && o != w->root.get(); o = o->parent()) ++depth;
          if (depth == 3) {
            h->tap(x, r->y + dy);
            return;
          }
          break;
        }
    FAIL() << window << " shows no close button";
  }
  // The stored text of a saved file, "" when there is none.
  std::string fileText(const std::string& name) {
    return eng::readFile(eng::documentPath(name)).value_or("");
  }

private:
  static constexpr int64_t STICK = 42, FIRE = 43;
  bool held_ = false, firing_ = false, retreating_ = false;
};

}  // namespace roadtest
