// Confirm boxes, modality and the native dialogs.
#include <gtest/gtest.h>

#include "engine/widgets/dialogs.h"
#include "engine/widgets/kit.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"

using harness::Harness;
using eng::TouchPhase;

namespace {
// Drives confirm boxes, modal windows and native dialogs through simulated touches, keys and time,
// then checks what the callbacks heard and which names still exist. Each test starts its own
// Harness, and those that loop over cases start one per case, so no widget carries over. Widgets
// are made and looked up by name; counters captured by the callbacks show where a touch ended up.
// The box built here stores its answer through the caller's pointer, so that int has to be alive
// when a button is tapped.
gui::ConfirmOptions exitBox(int* pressed) {
  gui::ConfirmOptions o;
  o.title = "Action";
  o.text = "Exit Quorvane";
  o.fadeIn = 500;
  o.buttons = {{"Yes", 15}, {"No", 16}};
  o.onButton = [pressed](int n) {
    *pressed = n;
    // The name is free by the time the answer runs.
    EXPECT_FALSE(gui::exists("WIN_EXIT"));
  };
  return o;
}
}  // namespace

TEST(UnitConfirmBox, PressingAButtonReportsItsNumberAndFreesTheName) {
  for (int button : {1, 2}) {
    Harness h;
    int pressed = 0;
    gui::newConfirmBox("WIN_EXIT", exitBox(&pressed));
    // Runs out the box's 500 ms fade before the tap.
    h.advance(500);
    harness::tapWidget(h, "WIN_EXIT:" + std::to_string(button));
    EXPECT_EQ(pressed, button);
    EXPECT_FALSE(gui::exists("WIN_EXIT"));
    // A button is registered as the box's name, a colon and its number, and has to go with the
    // box; a leftover would keep that name taken.
    EXPECT_FALSE(gui::exists("WIN_EXIT:1"));
    EXPECT_EQ(h.find("WIN_EXIT"), nullptr);
  }
}

TEST(UnitConfirmBox, FitsItsHeightToTheTextAndCentresOnTheScreen) {
  Harness h;
  gui::ConfirmOptions o;
  o.title = "Notification";
  o.text = "One line";
  o.buttons = {{"Okay", 15}};
  gui::newConfirmBox("WIN_A", o);
  // A bar breaks the line and a double bar leaves an empty one, so this text takes four lines
  // against one in WIN_A.
  o.text = "One line||after an empty line|and a third";
  gui::newConfirmBox("WIN_B", o);
  auto a = *gui::bounds("WIN_A"), b = *gui::bounds("WIN_B");
  EXPECT_NEAR(a.w, 0.65f * 1138, 1);
  EXPECT_GT(b.h, a.h + 2 * 14);  // three more lines of text
  EXPECT_NEAR(b.x + b.w / 2, 1138 / 2.f, 1);
  EXPECT_NEAR(b.y + b.h / 2, 640 / 2.f, 1);
}

TEST(UnitConfirmBox, WithoutButtonsItStaysUntilDestroyedByName) {
  Harness h;
  gui::ConfirmOptions o;
  o.title = "Notification";
  o.text = "Loading Simulation";
  gui::newConfirmBox("WIN_MESSAGE", o);
  // One tap on the box at the screen's centre and one near the corner outside it, then the back
  // key: none may close a box that has no buttons.
  h.tap(569, 320);
  h.tap(10, 10);
  h.key("back");
  h.advance(3000);
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
  gui::destroy("WIN_MESSAGE");
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
}

TEST(UnitConfirmBox, FadesInOverItsTime) {
  Harness h;
  int pressed = 0;
  auto* box = gui::newConfirmBox("WIN_EXIT", exitBox(&pressed));
  h.advance(250);
  // Halfway through the fade, 250 of 500 ms, alpha is near 0.5. The next 300 ms pass the end at
  // 550 ms, where it must rest at exactly 1.
  EXPECT_NEAR(box->root->alpha, 0.5f, 0.08f);
  h.advance(300);
  EXPECT_FLOAT_EQ(box->root->alpha, 1.f);
}

TEST(UnitModality, TouchesThatBeginUnderAModalWindowReachNothingBeneath) {
  Harness h;
  int under = 0, above = 0, app = 0;
  gui::ButtonOptions bo;
  bo.caption = "Under";
  bo.x = 20;
  bo.y = 20;
  bo.onRelease = [&](const gui::Event&) { ++under; };
  gui::newButton("cmdUnder", {}, bo);
  h.rt().input().addTapListener([&](const eng::TapEvent&) { ++app; return true; }, h.rt().appOwner());
  gui::WindowOptions wo;
  wo.width = "50%";
  wo.height = "50%";
  gui::newWindow("WIN_CHART", {}, wo);
  bo.caption = "Above";
  bo.x = 300;
  bo.onRelease = [&](const gui::Event&) { ++above; };
  gui::newButton("cmdAbove", {}, bo);  // on the stage after the window: above it

  auto b = *gui::bounds("cmdUnder");
  // Raw taps, because tapWidget itself reports a failure when the widget is covered. The first
  // lands on the button and the second far from it; the modal window has to stop both.
  h.tap(b.x + 4, b.y + 4);
  h.tap(5, 600);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(app, 0) << "a tap under the modal reached the app-wide listeners";
  harness::tapWidget(h, "cmdAbove");
  EXPECT_EQ(above, 1);

  gui::destroy("WIN_CHART");
  // This button sits on the stage and not in the window, so it is destroyed on its own.
  gui::destroy("cmdAbove");
  harness::tapWidget(h, "cmdUnder");
  EXPECT_EQ(under, 1);
}

TEST(UnitModality, ATouchThatBeganBeforeTheWindowKeepsItsFocusAndTimersAndKeysGoOn) {
  Harness h;
  int released = 0, fired = 0, keys = 0;
  gui::ButtonOptions bo;
  bo.caption = "Fire";
  bo.onRelease = [&](const gui::Event&) { ++released; };
  gui::newButton("cmdFire", {}, bo);
  eng::performWithDelay(200, [&](const eng::TimerEvent&) { ++fired; });
  eng::addKeyListener([&](const eng::KeyEvent&) { ++keys; return false; });
  auto b = *gui::bounds("cmdFire");
  // The touch begins before the window exists and ends after it opens, so the button must still
  // get its release.
  h.touch(b.x + b.w / 2, b.y + b.h / 2, TouchPhase::Began);
  h.step();
  gui::newWindow("WIN_COMMANDS", {}, {});
  h.touch(b.x + b.w / 2, b.y + b.h / 2, TouchPhase::Ended);
  h.advance(300);
  h.key("a");
  EXPECT_EQ(released, 1);
  EXPECT_EQ(fired, 1);
  // A single h.key call reaches the listener as two events, hence 2.
  EXPECT_EQ(keys, 2);
}

TEST(UnitModality, NonModalWindowsLetTouchesThrough) {
  Harness h;
  int under = 0, panel = 0;
  gui::ButtonOptions bo;
  bo.caption = "Map";
  bo.x = 900;
  bo.y = 500;
  bo.onRelease = [&](const gui::Event&) { ++under; };
  gui::newButton("cmdMap", {}, bo);
  gui::WindowOptions wo;
  wo.modal = false;
  wo.titleBar = false;
  wo.x = "4%";
  wo.y = "15%";
  wo.width = "70%";
  wo.height = "17%";
  wo.onPress = [&](const gui::Event&) { ++panel; };
  gui::newWindow("WIN_CHAR", {}, wo);
  // The button lies outside the panel, so both taps can land: one passes by the open window, the
  // other reaches the window's own onPress.
  harness::tapWidget(h, "cmdMap");
  harness::tapWidget(h, "WIN_CHAR");
  EXPECT_EQ(under, 1);
  EXPECT_EQ(panel, 1);
}

TEST(UnitNativeDialogs, TheHarnessAnswersAndTheAnswerIsRecorded) {
  // Answer 0 dismisses the dialog with the back key and is reported as 0, not as a button.
  struct Case {
    int answer;
    int reported;
  } cases[] = {{1, 1}, {2, 2}, {0, 0}};
  for (auto c : cases) {
    Harness h;
    // Starts at -1 so that a reported 0 differs from a callback that never ran.
    int got = -1;
    bool appBack = false;
    h.rt().input().addKeyListener([&](const eng::KeyEvent& e) { appBack = appBack || (e.keyName == "back" && e.phase == "down"); return true; },
                                  h.rt().appOwner());
    gui::showAlert("Like Quorvane?", "Please let us know what you think", {"OK", "Later"}, [&](int n) { got = n; });
    ASSERT_TRUE(gui::dialogOpen());
    harness::answerDialog(h, c.answer);
    EXPECT_EQ(got, c.reported);
    EXPECT_FALSE(appBack) << "the back key that dismissed the dialog also reached the app";
    ASSERT_EQ(gui::dialogs().size(), 1u);
    EXPECT_EQ(gui::dialogs()[0].answer, c.reported);
    EXPECT_EQ(gui::dialogs()[0].title, "Like Quorvane?");
    EXPECT_FALSE(gui::dialogOpen());
  }
}

TEST(UnitNativeDialogs, RatingPromptAndUrlOpenerAreRecorded) {
  Harness h;
  gui::showRatingPrompt({"google", "samsung", "amazon", "nook"});
  EXPECT_TRUE(h.rt().deviceCalls().called("ratingPrompt:google,samsung,amazon,nook"));
  // The rating prompt is answered by the same call as an alert, with the number of stars recorded
  // as the answer.
  harness::answerDialog(h, 5);
  EXPECT_TRUE(h.rt().deviceCalls().called("rating:5"));
  EXPECT_FALSE(gui::exists(gui::DIALOG_BOX));
  gui::openUrl("https://example.org/review");
  EXPECT_TRUE(h.rt().deviceCalls().called("openUrl:https://example.org/review"));
}
