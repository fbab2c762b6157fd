// Diplomacy: what favoured status asks by sector, its purchase at the
// credit boundary, and a window that outlives the message panel.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "frame/records.h"
#include "galactic/services/status.h"
#include "galactic/windows/diplomacy.h"
#include "galactic/windows/diplomacy_rules.h"
#include "galactic/windows/trade_rules.h"
#include "gplay_fixture.h"

using namespace galactic;

// The status asks trade's own count of jobs; the price counts to 8 only.
TEST(UnitDiplomacyRules, WhatFavouredStatusAsksBySector) {
  // The expected numbers follow three caps: jobs is min(1 + sector, 10), price is 2000 * min(1 +
  // sector, 8), and after is twice the jobs, at most 10. Sector 4 gives 5 jobs, a price of 10000
  // and a count of 10.
  struct Case {
    int sector;
    double jobs, price, after;
  };
  // Sector 7 is the last one where the price still grows. In sector 8 the jobs go on to 9 while
  // the price stays at 16000.
  for (const Case& c : {Case{1, 2, 4000, 4}, Case{3, 4, 8000, 8}, Case{4, 5, 10000, 10}, Case{7, 8, 16000, 10},
                        Case{8, 9, 16000, 10}, Case{30, 10, 16000, 10}}) {
    EXPECT_EQ(jobsLeftForFavour(0, c.sector), c.jobs) << c.sector;
    EXPECT_FALSE(favoured(c.jobs - 1, c.sector)) << c.sector;
    EXPECT_TRUE(favoured(c.jobs, c.sector)) << c.sector;
    EXPECT_EQ(favourPrice(c.sector), c.price) << c.sector;
    EXPECT_EQ(jobsAfterFavour(c.sector), c.after) << c.sector;
  }
  // Credits equal to the price are enough here, unlike in the docking windows, where a price needs
  // more credits than itself.
  EXPECT_TRUE(favourAffordable(4000, 4000));
  EXPECT_FALSE(favourAffordable(3999, 4000));
}

// Ties the purchase to the trade rule: if the count it writes fell short of what trade asks, the
// player would pay and still be charged the tariff.
TEST(UnitDiplomacyRules, APurchaseReachesTradesTariffFreeCountInEverySector) {
  for (int s = 1; s <= 40; ++s) {
    EXPECT_TRUE(favoured(jobsAfterFavour(s), s)) << s;
    EXPECT_EQ(tariffRate(jobsAfterFavour(s), s), 0) << s;
  }
}

namespace {

class ScenarioDiplomacy : public gplaytest::GplayFixture {
protected:
  // Returns the id of the sector's first planet, or 0 with no window opened when there is none.
  // The unlocked entry is written before the window opens, since it decides whether the window
  // offers the purchase or only the message.
  int openAtPlanet(bool freed) {
    play();
    frame::SettingsKeys(settings()).setPerObject("unlockedSystems", currentSector(), freed ? 1 : 0);
    for (const auto& r : gs().content->tables().sectors)
      if (r.sector == currentSector() && r.kind == ObjectKind::planet) {
        gs().windows.objectSelect = {SelectionKind::planet, r.id};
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
  // One credit short: the call has to leave the window open. The same call succeeds once the last
  // credit is there.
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
  // The purchase closed the window, so it is opened again to show that the new status is read back
  // from the settings.
  showWindowDiplomacy();
  EXPECT_EQ(gui::caption("lblDipStatus"), "Diplomatic Status: Friendly");
  EXPECT_FALSE(gui::isEnabled("CMD_PAY"));
}

// The window said "Friendly", "complete" and "paid" from min(1 + s, 8) jobs
// while trade charged 10 % until min(1 + s, 10): every line now tells what
// trade does.
TEST_F(ScenarioDiplomacy, TheWindowTellsTheStatusTradeGives) {
  struct Case {
    int sector;
    double done;
    const char* status;
    const char* tariff;
    const char* left;
    const char* cost;
  };
  // The rows come in pairs one job apart, on both sides of the count that trade asks: 4 in sector
  // 3, 9 in sector 8 and 10 in sector 12.
  for (const Case& c : {Case{3, 3, "Neutral", "10%", "1", "$8000"}, Case{3, 4, "Friendly", "0%", "complete", "$paid"},
                        Case{8, 8, "Neutral", "10%", "1", "$16000"}, Case{8, 9, "Friendly", "0%", "complete", "$paid"},
                        Case{12, 9, "Neutral", "10%", "1", "$16000"},
                        Case{12, 10, "Friendly", "0%", "complete", "$paid"}}) {
    SCOPED_TRACE("sector " + std::to_string(c.sector) + ", " + std::to_string(int(c.done)) + " jobs");
    // Each row needs a new boot, because the sector is taken from the settings when play() starts
    // the visit.
    boot({});
    settings()["sector"] = c.sector;
    play();
    ASSERT_EQ(currentSector(), c.sector);
    frame::SettingsKeys k(settings());
    k.setPerObject("unlockedSystems", c.sector, 1);
    int p = 0;
    for (const auto& r : gs().content->tables().sectors)
      if (r.sector == c.sector && r.kind == ObjectKind::planet) {
        p = r.id;
        break;
      }
    ASSERT_GT(p, 0);
    gs().windows.objectSelect = {SelectionKind::planet, p};
    // The job count is kept per planet, not per sector, and has to be in place before the window
    // builds its lines.
    k.setPerObject("missionComplete", p, c.done);
    showWindowDiplomacy();
    bool friendly = std::string(c.status) == "Friendly";
    EXPECT_EQ(gui::caption("lblDipStatus"), std::string("Diplomatic Status: ") + c.status);
    EXPECT_EQ(gui::caption("lblTarrif"), std::string("Trade Tarrif: ") + c.tariff);
    EXPECT_EQ(gui::caption("lblMissions"), std::string("Missions Left to obtain preferred status: ") + c.left);
    EXPECT_EQ(gui::caption("lblDipCost"), std::string("Cost to obtain preferred status: ") + c.cost);
    EXPECT_EQ(gui::isEnabled("CMD_PAY"), !friendly);
    EXPECT_EQ(std::to_string(tariffRate(c.done, c.sector)) + "%", c.tariff) << "the trade rule agrees";
  }
}

TEST_F(ScenarioDiplomacy, APurchaseThatCannotBeSavedChangesNothing) {
  int p = openAtPlanet(true);
  ASSERT_GT(p, 0);
  double cost = favourPrice(currentSector());
  settings()["credits"] = cost;
  // The whole table is kept, not just the credits, so a job count or a hostility level left behind
  // by the failed purchase would show as well.
  frame::Table before = settings();
  // Saving is blocked only after the visit has started, so the purchase is what meets the failure.
  blockSaves(frame::files::SETTINGS);
  DiplomacyPayOff(cost);
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The purchase could not be saved. Nothing was charged.");
  EXPECT_EQ(settings(), before);
  EXPECT_TRUE(gui::exists("WIN_DIPLOMACY"));
}

TEST_F(ScenarioDiplomacy, ClosingTheMessagePanelLeavesTheWindowWhole) {
  openAtPlanet(false);
  ASSERT_TRUE(gui::exists("WIN_DIPLOMACY"));
  EXPECT_FALSE(gui::exists("CMD_PAY"));  // at war: the message alone
  // The message panel opens and closes while the window is up. The window's picture and text have
  // names of their own, so closing the panel must not take them along.
  showCharacterWindow(3, "Incoming", "", 1000);
  closeCharacterWindow();
  EXPECT_TRUE(gui::exists("IMG_HEAD_DIPLOMACY"));
  EXPECT_TRUE(gui::exists("TXT_MESSAGE_DIPLOMACY"));
}

TEST_F(ScenarioDiplomacy, TheQuestionPausesUntilAnswered) {
  openAtPlanet(true);
  // Cleared after the window has opened, so that a true value below can only come from the
  // question.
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
  // The size has to be set by a boot before openAtPlanet, which starts the visit. The test saves a
  // picture and makes no check of the layout.
  boot(o);
  openAtPlanet(true);
  h->step(2);
  h->screenshot("diplomacy_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioDiplomacyShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768}));
