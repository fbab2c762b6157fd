#pragma once
// A headless run with the player's records created as the hub creates them,
// the sector scene registered and the clocks fixed, so that the set-up's
// reseed from the system clock draws the same sector every time.
#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "frame/translations.h"
#include "harness/harness.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace sectortest {

constexpr int64_t FIXED_CLOCK = 1767225600;

class SectorFixture : public ::testing::Test {
protected:
  void SetUp() override {
    h = std::make_unique<harness::Harness>();
    h->rt().setSystemTimeBase(FIXED_CLOCK);
    frame::loadTranslations();
    frame::app().lang = "en";
    frame::setRankTitles();
    app::registerScenes();
    sector::registerSectorScenes();
    // The result scene is another module's; a bare stand-in receives the hand-over.
    if (!h->rt().scenes().isRegistered("missionend"))
      h->rt().scenes().registerScene("missionend", [] { return std::make_unique<eng::Scene>(); });
    frame::hubLoad();
  }
  void TearDown() override { h.reset(); }

  // Enters sector play for mission m as the briefing's START does.
  void enter(int m) {
    frame::app().missionselect = m;
    eng::gotoScene("startup", {"fade", 1});
    h->step();
  }
  // Enters and runs until play has started (the pause lifted 2.2 s in).
  void play(int m) {
    enter(m);
    h->runUntil([] { return sector::res() && !sector::sectorState().pausemap; }, 4000, "play to start");
  }
  sector::SectorState& st() { return sector::sectorState(); }

  std::unique_ptr<harness::Harness> h;
};

}  // namespace sectortest
