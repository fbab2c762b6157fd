// The galactic notice, the orders window's refusals, the help window's
// check box and the rating prompt's count of visits.
#include <gtest/gtest.h>

#include "engine/widgets/dialogs.h"
#include "engine/widgets/widgets.h"
#include "frame/file.h"
#include "frame/records.h"
#include "galactic/windows/help.h"
#include "galactic/windows/notice.h"
#include "galactic/windows/orders.h"
#include "galactic/windows/rating.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

using namespace galactic;

namespace {

class ScenarioGalacticNotices : public gplaytest::GplayFixture {
protected:
  // Counts the sounds the harness has recorded so far whose path contains the given text. The
  // figure runs over the whole test, so a check takes a reading before the action and compares the
  // difference afterwards.
  int played(const std::string& file) {
    int n = 0;
    for (auto& p : h->sounds()) n += p.path.find(file) != std::string::npos;
    return n;
  }
};

}  // namespace

TEST_F(ScenarioGalacticNotices, ANoticeWhileOneShowsIsDroppedAndTheNextAfterOkShows) {
  play();
  int beeps = played("commsbeep");
  showMessage("First");
  // Arrives while "First" is still up. The unchanged caption and the single extra beep below show
  // that it is neither swapped in nor announced.
  showMessage("Second");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "First");
  EXPECT_EQ(played("commsbeep"), beeps + 1) << "a dropped notice makes no sound";
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  // The OK tap has to clear this flag as well as the window, as it records that a notice is
  // showing.
  EXPECT_FALSE(gs().windows.smessage);
  showMessage("Third");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Third");
}

TEST_F(ScenarioGalacticNotices, TheOrdersWindowRefusesLowEnergyAWarpAndABlackHole) {
  play();
  auto& s = gs();
  struct Case {
    const char* state;
    double energy;
    bool warp, hole, opens;
  };
  // 49 and 50 energy sit on either side of the limit. The warp and black hole rows carry 5000
  // energy, so their refusal can come from the flag alone and not from a low reserve.
  for (const Case& c : {Case{"49 energy", 49, false, false, false}, Case{"mid-warp", 5000, true, false, false},
                        Case{"black hole", 5000, false, true, false}, Case{"50 energy", 50, false, false, true}}) {
    SCOPED_TRACE(c.state);
    s.ship.energy = c.energy;
    s.ship.warpdrive = c.warp;
    s.play.holecollision = c.hole;
    // Reset in each round, so the pausemap value checked below comes from this call and not from
    // the window opened before.
    s.play.pausemap = false;
    int sounds = played("beep2");
    showWindowCommands2();
    EXPECT_EQ(played("beep2"), sounds + 1) << "the button sound plays all the same";
    EXPECT_EQ(gui::exists("WIN_COMMANDS"), c.opens);
    EXPECT_EQ(s.play.pausemap, c.opens);
    EXPECT_EQ(s.windows.showcommands, c.opens);
    if (c.opens) closeWindowCommand();
  }
}

TEST_F(ScenarioGalacticNotices, TheHelpCheckBoxIsSavedAtOnce) {
  play();
  // Starting from false makes the first tap store true and the second store false, which covers
  // both directions.
  settings()["showHelp"] = false;
  showWindowHelp();
  ASSERT_TRUE(gui::exists("CHK_1"));
  for (bool expected : {true, false}) {
    harness::tapWidget(*h, "CHK_1");
    // Reads the file back while the help window is still open, so a value kept in memory until
    // closing would fail here.
    auto disk = frame::loadTable2(frame::files::SETTINGS);
    ASSERT_TRUE(disk);
    ASSERT_TRUE((*disk)["showHelp"].is_boolean());
    EXPECT_EQ((*disk)["showHelp"].get<bool>(), expected);
  }
}

// The prompt asks at the visit that raises the count to exactly 4; "Later"
// starts the count again, "OK" puts it past 4 except where the store page opens.
TEST(UnitGalacticRating, TheVisitCountAndTheAnswers) {
  struct Case {
    int before;
    const char* platform;
    int answer;  // 0: no question, -1: closed without a button
    int memory, saved;  // the count after, in memory and on disk (-1: not saved)
  };
  // From 3 the count rises to 4 and the prompt asks; from 4 it rises to 5 and no question comes,
  // so the test is for equality and not for "at least 4". With the question up, "Later" leaves 1,
  // "OK" leaves 5 on Android and 4 on iPhone OS, and closing without a button leaves 4 unsaved.
  for (const Case& c : {Case{2, "Android", 0, 3, -1}, Case{4, "Android", 0, 5, -1}, Case{3, "Android", 2, 1, 1},
                        Case{3, "Android", 1, 5, 5}, Case{3, "iPhone OS", 1, 4, 4},
                        Case{3, "Android", -1, 4, -1}}) {
    SCOPED_TRACE(std::to_string(c.before) + " " + c.platform + " " + std::to_string(c.answer));
    harness::Options o;
    o.device.platformName = c.platform;
    // A harness for each case keeps the settings file of one round out of the next: the last case
    // expects no file, although the rounds before it saved one.
    harness::Harness hh(o);
    frame::loadTranslations();
    frame::app().mySettings = frame::freshSettings();
    frame::app().mySettings["timesrun"] = c.before;
    rateThis();
    EXPECT_EQ(gui::dialogOpen(), c.answer != 0);
    if (c.answer > 0) {
      EXPECT_EQ(gui::dialogs().back().buttons, (std::vector<std::string>{"OK", frame::tr("Later")}));
      harness::answerDialog(hh, c.answer);
    } else if (c.answer < 0) {
      // 0 tells the harness that no button was pressed. The table uses -1 for this because its own
      // 0 already means that no question appears.
      harness::answerDialog(hh, 0);
    }
    EXPECT_EQ(frame::numKey(frame::app().mySettings, "timesrun"), c.memory);
    auto saved = frame::loadTable2(frame::files::SETTINGS);
    if (c.saved < 0) {
      EXPECT_FALSE(saved) << "nothing is saved";
    } else {
      ASSERT_TRUE(saved);
      EXPECT_EQ(frame::numKey(*saved, "timesrun"), c.saved);
    }
  }
}
