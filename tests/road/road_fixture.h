#pragma once
// The whole road from the app's start, played through taps, touches and
// keys: a documents folder with a named player, a fixed clock and seed, the
// loopback game server, and the moves a player makes in sector play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "frame/records.h"
#include "harness/harness.h"
#include "harness/server_double.h"
#include "harness/widget_harness.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace roadtest {

constexpr int64_t FIXED_CLOCK = 1767225600;
constexpr const char* PLAYER = "Ada Quill";
constexpr const char* PASSWORD = "s3cret word";

class RoadFixture : public ::testing::Test {
protected:
  void SetUp() override {
    harness::Options o;
    o.device.country = "GB";
    h = std::make_unique<harness::Harness>(o);
    h->rt().setSystemTimeBase(FIXED_CLOCK);
    // The records as a first run creates them, with the player's name and
    // password filled in as the settings screen would.
    frame::hubLoad();
    frame::Table s = *frame::loadTable2("st2.json");
    s["playername"] = PLAYER;
    s["password"] = PASSWORD;
    frame::saveTable2(s, "st2.json");
    frame::resetApp();
  }
  void TearDown() override { h.reset(); }

  void settle(const std::string& scene, double maxMs = 4000) {
    h->runUntil([&] { return h->currentScene() == scene && !h->rt().scenes().changing(); }, maxMs, scene);
  }
  // Start, the splash, the hub.
  void toHub() {
    app::startGame();
    settle("splash");
    h->tap(50, 50);
    settle("shipselect");
  }
  // BATTLE, the sector picture, mission 1's tile, the briefing's START.
  void startMissionOne() {
    harness::tapCell(*h, "BAR1", 7);
    settle("choose");
    harness::tapWidget(*h, "IMG_SECTOR");
    settle("battle");
    auto t = h->find("tile1");
    ASSERT_TRUE(t && t->contentBounds());
    auto b = *t->contentBounds();
    h->tap(b.x + b.w / 2, b.y + b.h / 2);
    settle("mission");
    harness::tapCell(*h, "MBAR1", 2);
    settle("startup", 6000);
  }
  void untilPlay() {
    h->runUntil([&] { return sector::res() && !st().pausemap && sector::res()->frameHandler; }, 6000, "play");
  }

  sector::SectorState& st() { return sector::sectorState(); }
  eng::Vec2 shipAt() { return *st().player->position(); }
  static double dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

  // ---- the joystick, held by one finger ----
  void stick(eng::Vec2 toward) {
    auto* r = sector::res();
    eng::Vec2 b{r->joystickBase->x, r->joystickBase->y};
    auto p = shipAt();
    double dx = toward.x - p.x, dy = toward.y - p.y, n = std::max(1.0, std::hypot(dx, dy));
    if (!held_) h->touch(b.x, b.y, eng::TouchPhase::Began, STICK);
    held_ = true;
    h->touch(float(b.x + dx / n * 90), float(b.y + dy / n * 90), eng::TouchPhase::Moved, STICK);
  }
  void letGo() {
    if (!held_) return;
    auto* r = sector::res();
    if (r && r->joystickBase) h->touch(r->joystickBase->x, r->joystickBase->y, eng::TouchPhase::Ended, STICK);
    held_ = false;
  }

  // Notices and the starbase's call for help wait for an answer; a player gives it.
  void answerWindows() {
    // The third run's rating question: "Later".
    if (gui::exists(gui::DIALOG_BOX)) {
      letGo();
      harness::answerDialog(*h, 2);
      h->step();
    }
    if (gui::exists("WIN_STARBASE_ATTACK") && gui::exists("CMD_CLOSE_STARBASE_ATTACK") &&
        gui::isVisible("CMD_CLOSE_STARBASE_ATTACK")) {
      letGo();
      harness::tapWidget(*h, "CMD_CLOSE_STARBASE_ATTACK");
      h->step();
    }
    if (gui::exists("WIN_MESSAGE") && gui::exists("WIN_MESSAGE:1")) {
      letGo();
      harness::tapWidget(*h, "WIN_MESSAGE:1");
      h->step();
    }
  }

  // The nearest enemy still on the map.
  sector::ObjPtr nearestEnemy() {
    sector::ObjPtr best;
    double bd = 1e18;
    auto p = shipAt();
    for (auto& e : st().enemy)
      if (e && !e->isdead && e->pos()) {
        double d = dist(*e->pos(), p);
        if (d < bd) bd = d, best = e;
      }
    return best;
  }
  // On screen, shown (a cloaked hull lets a touch through) and clear of the HUD.
  bool touchable(const sector::ObjPtr& e) {
    if (!e->sprite || e->sprite->alpha < 0.5f) return false;
    auto b = e->sprite->contentBounds();
    if (!b) return false;
    float x = b->x + b->w / 2, y = b->y + b->h / 2;
    float W = float(h->rt().content().width), H = float(h->rt().content().height);
    return x > 230 && x < W - 230 && y > 110 && y < H - 175;
  }

  // Flies at the nearest enemy and, when `shoot`, touches it until it dies,
  // then the next one, until `done`, the end of play or the time runs out.
  void fightUntil(const std::function<bool()>& done, double maxMs, bool shoot = true) {
    auto& s = st();
    double end = h->rt().nowMs() + maxMs;
    while (!done() && h->currentScene() == "startup" && h->rt().nowMs() < end) {
      answerWindows();
      if (::testing::Test::HasFatalFailure()) return;
      if (s.pausemap || s.theend || s.theygotme || !s.player || !s.player->position()) {
        letGo();
        h->step();
        continue;
      }
      auto e = nearestEnemy();
      if (!e) {
        h->step();
        continue;
      }
      double d = dist(*e->pos(), shipAt());
      if (d > 260 || s.docked || s.orbiting) {
        stick(*e->pos());
        h->step(2);
        continue;
      }
      letGo();
      if (!shoot || !touchable(e)) {
        h->step();
        continue;
      }
      auto b = *e->sprite->contentBounds();
      h->tap(b.x + b.w / 2, b.y + b.h / 2);
      h->advance(s.shootDelay + 40);
    }
    letGo();
  }
  void fightUntilClear(double maxMs) {
    fightUntil([&] { return st().raidersleft == 0; }, maxMs);
  }

  std::unique_ptr<harness::Harness> h;
  harness::ServerDouble server;
  harness::ScopedSetting url{"gameServerUrl", server.baseUrl()};

private:
  static constexpr int64_t STICK = 41;
  bool held_ = false;
};

}  // namespace roadtest
