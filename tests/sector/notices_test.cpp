// The notices of sector play: one at a time, the strip, the continue
// question and the rating question.
#include "sector/sector_fixture.h"

#include "engine/widgets/dialogs.h"
#include "frame/file.h"
#include "frame/records.h"
#include "harness/widget_harness.h"
#include "sector/windows/notices.h"

using sectortest::SectorFixture;

// The tests drive notices the way a player does, by tapping their widgets, and follow the smessage
// and tapfirst flags that decide when another may open.
class ScenarioSectorNotices : public SectorFixture {
protected:
  // Counts exact path matches since the recorded sounds were last cleared, so clear them first if
  // earlier sounds could count.
  int plays(const std::string& path) {
    int n = 0;
    for (auto& p : h->sounds()) n += p.path == path;
    return n;
  }
};

TEST_F(ScenarioSectorNotices, OneNoticeAtATimeAndTheNextAfterItsOk) {
  play(1);
  auto& s = st();
  h->rt().audio().clearPlays();
  EXPECT_TRUE(sector::showMessage("first"));
  // A refused notice returns false and makes no sound, hence the single beep. It is not queued
  // either: the caller has to ask again, as "third" does.
  EXPECT_FALSE(sector::showMessage("second"));
  EXPECT_EQ(plays("sounds/commsbeep.mp3"), 1);
  EXPECT_TRUE(s.smessage);
  EXPECT_FALSE(s.pausemap) << "a notice does not pause play";
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  EXPECT_FALSE(s.smessage);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  EXPECT_TRUE(s.tapfirst);
  h->advance(650);
  EXPECT_FALSE(s.tapfirst);
  EXPECT_TRUE(sector::showMessage("third"));
}

TEST_F(ScenarioSectorNotices, AnUnguardedNoticeReplacingOneNeverLeavesTheFlagStuck) {
  play(1);
  auto& s = st();
  sector::showMessage("guarded");
  // showGUIMessage does not check for an open notice and takes its place. The flag set by the
  // first one stays up until the replacement is answered.
  EXPECT_TRUE(sector::showGUIMessage("reply"));
  EXPECT_TRUE(s.smessage);
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  EXPECT_FALSE(s.smessage) << "the replaced notice's answer will never come";
  // On its own the unguarded notice leaves the flag alone.
  sector::showGUIMessage("alone");
  EXPECT_FALSE(s.smessage);
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  EXPECT_FALSE(s.smessage);
}

TEST_F(ScenarioSectorNotices, StripClosesByItselfOrAtAPress) {
  play(1);
  h->advance(100);
  // A duration of 0 means the default of about five seconds: the strip is still there after 4900
  // ms and gone after 5100.
  sector::showCharacterWindow(0, "hello", 0);
  auto img = gui::find("IMG_HEAD");
  ASSERT_TRUE(img);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "Incoming Message.");
  h->advance(4900);
  EXPECT_TRUE(gui::exists("WIN_CHAR"));
  h->advance(200);
  EXPECT_FALSE(gui::exists("WIN_CHAR"));
  EXPECT_FALSE(gui::exists("IMG_HEAD"));

  sector::showCharacterWindow(3, "tap me", 3000);
  harness::tapWidget(*h, "WIN_CHAR");
  EXPECT_FALSE(gui::exists("WIN_CHAR"));
  // A newer strip outlives the timer of the one it replaced.
  sector::showCharacterWindow(1, "old", 1000);
  h->advance(500);
  sector::showCharacterWindow(1, "new", 3000);
  // 500 + 700 = 1200 ms is past the old strip's 1000, so a timer that closed whichever strip was
  // open would have removed the new one. That one ends 3000 ms after its own start.
  h->advance(700);
  EXPECT_TRUE(gui::exists("WIN_CHAR"));
  h->advance(2400);
  EXPECT_FALSE(gui::exists("WIN_CHAR"));
}

TEST_F(ScenarioSectorNotices, SavedGameOfThisMissionAsksToContinue) {
  // The leading 4 in the file name is the mission, so entering mission 3 must not find this save.
  frame::saveTable2(frame::Table{{"ship", 1}, {"sprites", frame::Table::array()}}, "4stplayer.json");
  enter(3);
  EXPECT_FALSE(gui::exists("WIN_RESPONSE2")) << "another mission's save asks nothing";
  sector::removeScene();
  h->step(2);
  enter(4);
  ASSERT_TRUE(gui::exists("WIN_RESPONSE2"));
  EXPECT_TRUE(st().pausemap);
  // The sector is not filled until the question is answered, because the answer decides between
  // the saved game and a fresh one.
  EXPECT_TRUE(st().enemy.empty());
  h->advance(600);
  harness::tapWidget(*h, "WIN_RESPONSE2:2");
  EXPECT_FALSE(st().enemy.empty()) << "No builds a fresh sector";
  h->runUntil([&] { return !st().pausemap; }, 3000, "play to start");
}

TEST(UnitSectorRating, CounterByAnswerAndPlatform) {
  struct Case {
    int before;
    std::string platform;
    int answer;  // 0: no question expected
    int after;
  };
  // A run adds one, and the question comes when that makes 3. No sets the counter back to 1, so
  // two more runs bring it up again. Yes jumps to 5 on Android and leaves 3 on iPhone OS.
  const Case cases[] = {{0, "Android", 0, 1}, {1, "Android", 0, 2}, {2, "Android", 2, 1},
                        {2, "Android", 1, 5}, {2, "iPhone OS", 1, 3}, {4, "Android", 0, 5}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " " + c.platform + " " + std::to_string(c.answer));
    harness::Options o;
    o.device.platformName = c.platform;
    // A new harness for each row, because the platform is fixed when it is built.
    harness::Harness hh(o);
    frame::loadTranslations();
    frame::app().mySettings = frame::freshSettings();
    frame::app().mySettings["timesrun"] = c.before;
    sector::rateThis();
    EXPECT_EQ(gui::dialogOpen(), c.answer != 0);
    if (c.answer) harness::answerDialog(hh, c.answer);
    // Read back from the file and not from memory, so the row also proves that the counter was
    // saved.
    auto saved = frame::loadTable2("st2.json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(frame::numKey(*saved, "timesrun"), c.after);
    if (c.answer == 1 && c.platform == "Android") {
      EXPECT_TRUE(hh.rt().deviceCalls().called("ratingPrompt:google,samsung,amazon,nook"));
    }
    if (c.answer == 1 && c.platform == "iPhone OS") {
      bool opened = false;
      // rfind with position 0 matches only at the start, so this finds calls that begin with
      // "openUrl:" whatever the address.
      for (auto& call : hh.deviceCalls()) opened |= call.rfind("openUrl:", 0) == 0;
      EXPECT_TRUE(opened);
    }
  }
}
