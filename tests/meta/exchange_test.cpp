// The crystal exchange: the conversion rule, the store played from the hub
// and from every scene that leads to it, and balances read from the stored
// record rather than from labels.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/format.h"
#include "meta/buy.h"
#include "meta/shop_fixture.h"

namespace {

using frame::Table;
using shoptest::ShopFixture;

// Both balances lose their fraction first, then each chosen crystal becomes 100 credits. With
// 10.75 crystals, 0.5 credits and 10 chosen, that is 10 - 10 = 0 crystals and 0 + 1000 credits.
// Choosing 0 still drops the fractions: 10.75 and 99.5 become 10 and 99.
TEST(UnitMetaExchange, ConversionDropsFractionsAndNeverGoesBelowZero) {
  struct Case {
    double crystals, credits, chosen, wantCrystals, wantCredits;
  };
  for (auto c : {Case{10, 500, 1, 9, 600}, Case{10.75, 99.5, 0, 10, 99}, Case{10.75, 0.5, 10, 0, 1000},
                 Case{3, 0, 5, 0, 500}}) {
    auto b = meta::exchangeCrystals({c.crystals, c.credits}, c.chosen);
    EXPECT_EQ(b.crystals, c.wantCrystals) << c.crystals << " - " << c.chosen;
    EXPECT_EQ(b.credits, c.wantCredits) << c.credits << " + " << c.chosen;
  }
}

// Adds a way into the store in which the file and the tables held since start differ, so a test
// can tell which of the two a conversion used.
struct ScenarioExchange : ShopFixture {
  // The store over balances stored after the hub loaded (a mission result
  // can leave fractions).
  void storeWith(double crystals, double credits) {
    // The order matters: start first, so the app holds its own balances, then rewrite the file,
    // then enter the store, whose labels must show the rewritten figures.
    startWith({});
    Table st = settings();
    st["crystals"] = crystals;
    st["credits"] = credits;
    ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
    enter(5, "buy");
  }
};

// Starts each time from 12.6 crystals and 1000.5 credits, which count as 12 and 1000. Slider at 12
// gives 0 crystals and 1000 + 1200 = 2200 credits; slider at 0 gives 12 and 1000, so confirming
// without choosing still writes whole numbers.
TEST_F(ScenarioExchange, SliderPositionsConvertFromTheStoredBalances) {
  struct Case {
    const char* what;
    int slider;  // -1: left where it opened
    double crystals, credits;
  };
  for (auto c : {Case{"untouched", -1, 11, 1000.5}, Case{"zero", 0, 12, 1000}, Case{"maximum", 12, 0, 2200}}) {
    SCOPED_TRACE(c.what);
    storeWith(12.6, 1000.5);
    // The label shows the stored fraction as it is; the rounding down happens only on conversion.
    EXPECT_EQ(gui::caption("lblCrystals3"), "12.6");
    tapCell("TBAR1", 2);
    ASSERT_TRUE(gui::exists("WIN_CONVERT"));
    // The window opens with one crystal chosen, worth 100 credits. That is what the untouched row
    // goes on to convert.
    EXPECT_EQ(gui::caption("lblCrystals7"), "1");
    EXPECT_EQ(gui::caption("lblCredits6"), "100");
    if (c.slider >= 0) gui::setValue("sliderCrystal", c.slider);
    tapWidget("cmdConvert");
    EXPECT_FALSE(gui::exists("WIN_CONVERT"));
    // The untouched slider stands at 1, so the credits expected are 1000 + 100 = 1100.
    double wantCredits = c.slider < 0 ? 1100 : c.credits;
    EXPECT_EQ(settings()["crystals"], c.crystals);
    EXPECT_EQ(settings()["credits"], wantCredits);
    EXPECT_EQ(gui::caption("lblCrystals3"), eng::formatNumber(c.crystals));
    EXPECT_EQ(gui::caption("lblCredits3"), eng::formatNumber(wantCredits));
    backToHub("TBAR1");
    EXPECT_EQ(gui::caption("lblCredits"), eng::formatNumber(wantCredits));
    h.reset();
  }
}

// Half a crystal is less than one whole crystal to convert, so a notice comes up in place of the
// window. The second half leaves an open window by its own bar and finds the record equal to what
// was saved.
TEST_F(ScenarioExchange, WindowBackChangesNothingAndTooFewCrystalsOpenNoWindow) {
  storeWith(0.5, 300);
  tapCell("TBAR1", 2);
  EXPECT_FALSE(gui::exists("WIN_CONVERT"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Not enough crystals to convert!");
  tapWidget("WIN_MESSAGE:1");
  Table st = settings();
  // The file is changed while the store stays open, so the second tap finds 4 crystals only by
  // reading the record again.
  st["crystals"] = 4;
  ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
  tapCell("TBAR1", 2);
  tapCell("CBAR1", 1);
  EXPECT_FALSE(gui::exists("WIN_CONVERT"));
  EXPECT_EQ(settings(), st);
}

// With the record gone, the stored balances read as nothing. The conversion falls back on the held
// 5 and 7000 and writes the file anew with 5 - 1 = 4 and 7000 + 100 = 7100.
TEST_F(ScenarioExchange, UnreadableStoredRecordConvertsTheHeldBalancesNotTheZeroLabels) {
  startWith({{"crystals", 5}, {"credits", 7000}});
  enter(5, "buy");
  std::filesystem::remove(std::filesystem::path(h->documents()) / frame::files::SETTINGS);
  tapCell("TBAR1", 2);
  tapWidget("cmdConvert");
  EXPECT_EQ(settings()["crystals"], 4);
  EXPECT_EQ(settings()["credits"], 7100) << "not 100 credits in place of the player's 7000";
}

// Saving is blocked only after the store is open, so the start and the way in still save normally.
// The held record is compared as a whole and the labels stay at 5 and 7000, so no half of the
// exchange shows anywhere.
TEST_F(ScenarioExchange, FailedSaveKeepsTheBalancesAndSaysSo) {
  startWith({{"crystals", 5}, {"credits", 7000}});
  enter(5, "buy");
  Table held = frame::app().mySettings;
  blockSaves(frame::files::SETTINGS);
  tapCell("TBAR1", 2);
  tapWidget("cmdConvert");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The exchange could not be saved. Nothing was changed.");
  EXPECT_EQ(frame::app().mySettings, held);
  EXPECT_EQ(gui::caption("lblCrystals3"), "5");
  EXPECT_EQ(gui::caption("lblCredits3"), "7000");
}

// Cell 0 stands for the hub itself, which needs no entering and has a button of its own name. The
// app is started once for the three ways, so each round depends on the previous one having ended
// back in the hub.
TEST_F(ScenarioExchange, BackLeadsToTheHubFromEveryWayIn) {
  startWith({{"credits", 0}});
  struct Way {
    int cell;
    const char* scene;
    const char* button;
  };
  for (Way w : {Way{1, "upgrade", "btnGetCrystals2"}, Way{2, "shipyard", "btnGetCrystals2"},
                Way{0, "shipselect", "btnGetCrystals"}}) {
    SCOPED_TRACE(w.scene);
    if (w.cell) enter(w.cell, w.scene);
    tapWidget(w.button);
    settle("buy");
    EXPECT_FALSE(h->rt().scenes().isLoaded(w.scene)) << "the way in removed itself";
    backToHub("TBAR1");
    EXPECT_FALSE(h->rt().scenes().isLoaded("buy"));
  }
}

}  // namespace

namespace {

// Two fingers lifted in one frame from both ways out of a shop.
TEST_F(ScenarioExchange, BothWaysOutAtOnceStartOneSceneChange) {
  struct Way {
    int cell;
    const char* scene;
    const char* bar;
  };
  for (Way w : {Way{1, "upgrade", "MBAR1"}, Way{2, "shipyard", "MBAR1"}}) {
    SCOPED_TRACE(w.scene);
    startWith({});
    enter(w.cell, w.scene);
    // Both places are looked up before the first touch, as the scene may change once the fingers
    // lift. They may come back empty, hence the assertion before they are used.
    auto crystal = gui::bounds("btnGetCrystals2");
    auto back = gui::cellBounds(w.bar, 1);
    ASSERT_TRUE(crystal && back);
    // Fingers 1 and 2 go down before a single step and are lifted together after it, so both
    // buttons see their release in the same frame. The crystal button is released first, and the
    // store is the scene that must win.
    h->touch(crystal->x + crystal->w / 2, crystal->y + crystal->h / 2, eng::TouchPhase::Began, 1);
    h->touch(back->x + back->w / 2, back->y + back->h / 2, eng::TouchPhase::Began, 2);
    h->step();
    h->touch(crystal->x + crystal->w / 2, crystal->y + crystal->h / 2, eng::TouchPhase::Ended, 1);
    h->touch(back->x + back->w / 2, back->y + back->h / 2, eng::TouchPhase::Ended, 2);
    settle("buy");
    // Leaves time for a second scene change to play out. Without it, a queued change to the hub
    // could still be pending when the scene is checked.
    h->advance(500);
    EXPECT_EQ(h->currentScene(), "buy");
    EXPECT_FALSE(h->rt().scenes().isLoaded(w.scene));
    h.reset();
  }
}

}  // namespace
