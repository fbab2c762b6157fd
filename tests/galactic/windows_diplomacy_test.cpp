// Diplomacy: what favoured status asks by sector, its purchase at the
// credit boundary, and a window that outlives the message panel.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "frame/records.h"
#include "galactic/services/status.h"
#include "galactic/windows/diplomacy.h"
#include "galactic/windows/diplomacy_rules.h"
#include "gplay_fixture.h"

using namespace galactic;

TEST(UnitDiplomacyRules, WhatFavouredStatusAsksBySector) {
  struct Case {
    int sector, jobs;
    double price, after;
  };
  for (const Case& c : {Case{1, 2, 4000, 4}, Case{3, 4, 8000, 8}, Case{4, 5, 10000, 10}, Case{7, 8, 16000, 10},
                        Case{30, 8, 16000, 10}}) {
    EXPECT_EQ(jobsForFavour(c.sector), c.jobs) << c.sector;
    EXPECT_EQ(favourPrice(c.sector), c.price) << c.sector;
    EXPECT_EQ(jobsAfterFavour(c.sector), c.after) << c.sector;
  }
  EXPECT_TRUE(favourAffordable(4000, 4000));
  EXPECT_FALSE(favourAffordable(3999, 4000));
}

namespace {

class ScenarioDiplomacy : public gplaytest::GplayFixture {
protected:
  int openAtPlanet(bool freed) {
    play();
    frame::SettingsKeys(settings()).setPerObject("unlockedSystems", currentSector(), freed ? 1 : 0);
    for (const auto& r : gs().content->tables().sectors)
      if (r.sector == currentSector() && r.kind == ObjectKind::planet) {
        gs().windows.objectSelect = "P~" + std::to_string(r.id);
        showWindowDiplomacy();
        return r.id;
      }
    return 0;
  }
};

}  // namespace

TEST_F(ScenarioDiplomacy, PayingAtExactCreditsMakesThePlaceFriendly) {
  int p = openAtPlanet(true);
  ASSERT_GT(p, 0);
  ASSERT_TRUE(gui::exists("WIN_DIPLOMACY"));
  double cost = favourPrice(currentSector());
  EXPECT_EQ(gui::caption("lblDipCost"), "Cost to obtain preferred status: $" + std::to_string(int(cost)));
  settings()["credits"] = cost - 1;
  DiplomacyPayOff(cost);
  EXPECT_TRUE(gui::exists("WIN_DIPLOMACY"));
  settings()["credits"] = cost;
  DiplomacyPayOff(cost);
  frame::SettingsKeys k(settings());
  EXPECT_EQ(frame::numKey(settings(), "credits"), 0);
  EXPECT_EQ(k.perObject("missionComplete", p), jobsAfterFavour(currentSector()));
  EXPECT_EQ(k.perObject("hostilityLevel", p), 1);
  EXPECT_FALSE(gui::exists("WIN_DIPLOMACY"));
  showWindowDiplomacy();
  EXPECT_EQ(gui::caption("lblDipStatus"), "Diplomatic Status: Friendly");
  EXPECT_FALSE(gui::isEnabled("CMD_PAY"));
}

TEST_F(ScenarioDiplomacy, ClosingTheMessagePanelLeavesTheWindowWhole) {
  openAtPlanet(false);
  ASSERT_TRUE(gui::exists("WIN_DIPLOMACY"));
  EXPECT_FALSE(gui::exists("CMD_PAY"));  // at war: the message alone
  showCharacterWindow(3, "Incoming", "", 1000);
  closeCharacterWindow();
  EXPECT_TRUE(gui::exists("IMG_HEAD_DIPLOMACY"));
  EXPECT_TRUE(gui::exists("TXT_MESSAGE_DIPLOMACY"));
}

TEST_F(ScenarioDiplomacy, TheQuestionPausesUntilAnswered) {
  openAtPlanet(true);
  gs().play.pausemap = false;
  showDiplomaticResponse(4000);
  EXPECT_TRUE(gs().play.pausemap);
  ASSERT_TRUE(gui::exists("WIN_DIP_RESPONSE"));
}

class ScenarioDiplomacyShots : public ScenarioDiplomacy,
                               public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioDiplomacyShots, DiplomacyAtEachShape) {
  auto [w, hgt] = GetParam();
  harness::Options o;
  o.pixelWidth = w;
  o.pixelHeight = hgt;
  boot(o);
  openAtPlanet(true);
  h->step(2);
  h->screenshot("diplomacy_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioDiplomacyShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768}));
