// Content area, timers, transitions and easing on the virtual clock.
#include <gtest/gtest.h>

#include "engine/content_area.h"
#include "engine/easing.h"
#include "harness/harness.h"

using harness::Harness;

// pw and ph are the screen in pixels, w and h the expected canvas in content units.
struct AreaCase {
  int pw, ph, w, h;
};

class UnitContentArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(UnitContentArea, LongShortSideRule) {
  auto c = GetParam();
  // A portrait screen still gets a landscape canvas. For 1080 by 1920 the canvas is 1138 by 640 at
  // a scale of about 0.949, so it covers 607 pixels of height and leaves about 656 above and
  // below.
  auto a = eng::computeContentArea(c.pw, c.ph);
  EXPECT_EQ(a.width, c.w);
  EXPECT_EQ(a.height, c.h);
  // Letterboxed and centred: the canvas fits and the margins are equal.
  EXPECT_LE(a.width * a.scale, c.pw + 0.01f);
  EXPECT_LE(a.height * a.scale, c.ph + 0.01f);
  EXPECT_NEAR(a.offsetX * 2 + a.width * a.scale, c.pw, 0.01);
  EXPECT_NEAR(a.offsetY * 2 + a.height * a.scale, c.ph, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, UnitContentArea,
                         ::testing::Values(AreaCase{1920, 1080, 1138, 640}, AreaCase{1280, 640, 1280, 640},
                                           AreaCase{1024, 768, 1024, 768}, AreaCase{960, 640, 960, 683},
                                           AreaCase{1440, 960, 960, 683}, AreaCase{1080, 1920, 1138, 640},
                                           AreaCase{1024, 600, 1093, 640}));

TEST(UnitContentArea, ExactThreeTwoHasThinVerticalMargins) {
  // The scale is 640 / 683, about 0.937, so 960 units cover some 900 pixels and leave about 30 on
  // each side.
  auto a = eng::computeContentArea(960, 640);
  EXPECT_GT(a.offsetX, 0);  // 683 units tall scaled into 640 pixels leaves side bars
  EXPECT_FLOAT_EQ(a.offsetY, 0);
}

TEST(UnitTimers, FireOnFirstFrameAtOrAfterDue) {
  Harness h;
  std::vector<double> at;
  eng::performWithDelay(100, [&](const eng::TimerEvent&) { at.push_back(eng::nowMs()); });
  h.step(2);
  EXPECT_TRUE(at.empty());
  h.step(1);  // 100 ms is exactly frame 3
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 100, 1e-6);
  // Further frames prove that a timer without a repeat count fires once.
  h.step(10);
  EXPECT_EQ(at.size(), 1u);
}

TEST(UnitTimers, ZeroDelayWaitsForTheNextFrame) {
  Harness h;
  int fired = 0;
  eng::performWithDelay(0, [&](const eng::TimerEvent&) { ++fired; });
  EXPECT_EQ(fired, 0);
  h.step();
  EXPECT_EQ(fired, 1);
}

// The last argument is the number of calls, with 0 meaning endless, and e.count starts at 1. The
// endless timer reaches 10 because the call due exactly at 1000 ms is included.
TEST(UnitTimers, RepeatsCountAndEndless) {
  Harness h;
  std::vector<int> counts;
  int endless = 0;
  eng::performWithDelay(200, [&](const eng::TimerEvent& e) { counts.push_back(e.count); }, 3);
  auto forever = eng::performWithDelay(100, [&](const eng::TimerEvent&) { ++endless; }, 0);
  h.advance(1000);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(endless, 10);
  EXPECT_TRUE(eng::cancelTimer(forever));
  h.advance(500);
  EXPECT_EQ(endless, 10);
  // The handle was already cancelled, so a second cancel reports false.
  EXPECT_FALSE(eng::cancelTimer(forever));
}

TEST(UnitTimers, CancelFromInsideItsOwnCall) {
  Harness h;
  int fired = 0;
  // Declared before the timer is made so that the callback can capture it by reference. It holds
  // the real handle by the time of the first call, since a timer waits for a later frame.
  eng::TimerHandle t = 0;
  t = eng::performWithDelay(50, [&](const eng::TimerEvent&) {
    ++fired;
    eng::cancelTimer(t);
  }, 0);
  h.advance(500);
  EXPECT_EQ(fired, 1);
}

TEST(UnitTimers, PausedTimerRunsOutWhatWasLeftAfterTheResume) {
  Harness h;
  auto& timers = h.rt().timers();
  std::vector<double> at;
  auto t = eng::performWithDelay(300, [&](const eng::TimerEvent&) { at.push_back(eng::nowMs()); }, 2);
  h.step(3);  // 100 ms: 200 ms left
  timers.pause(t, eng::nowMs());
  h.advance(1000);
  timers.pause(t, eng::nowMs());  // a second pause must not shorten what is left
  EXPECT_TRUE(at.empty()) << "a paused timer fired";
  EXPECT_TRUE(timers.pending(t));
  timers.resume(t, eng::nowMs());
  // A second resume must not move the due time again.
  timers.resume(t, eng::nowMs());
  h.advance(1000);
  // Due 200 ms after the resume at 1100 ms, then on its own 300 ms cadence.
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], 1300, 1e-6);
  EXPECT_NEAR(at[1], 1600, 1e-6);
}

TEST(UnitTimers, PausedTimerOfAnEndedOwnerIsDroppedNotKept) {
  Harness h;
  auto owner = eng::Lifetime::make();
  int fired = 0;
  auto t = eng::performWithDelay(100, [&](const eng::TimerEvent&) { ++fired; }, 1, eng::Owners(owner));
  h.rt().timers().pause(t, eng::nowMs());
  owner->end();
  h.step();
  // The ended owner's timer leaves the list within one frame even though it is paused, so it can't
  // pile up there.
  EXPECT_EQ(h.rt().timers().size(), 0u);
  // Resuming a handle that is already gone must not bring the timer back.
  h.rt().timers().resume(t, eng::nowMs());
  h.advance(500);
  EXPECT_EQ(fired, 0);
}

struct EaseCase {
  const char* name;
  double t, expected;
};

class UnitEasing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(UnitEasing, Values) {
  auto c = GetParam();
  // A name that isn't known falls back to linear, which is why the "unknown" case expects 0.3 for
  // 0.3.
  EXPECT_NEAR(eng::easing::byName(c.name)(c.t), c.expected, 1e-9);
}

// The in-out curves mirror around the middle: inOutCubic gives 4 * 0.25^3 = 0.0625 at 0.25 and 1 -
// 0.0625 = 0.9375 at 0.75. inOutQuad gives 2 * 0.25^2 = 0.125 and 0.875.
INSTANTIATE_TEST_SUITE_P(Curves, UnitEasing,
                         ::testing::Values(EaseCase{"linear", 0.25, 0.25}, EaseCase{"inSine", 0.5, 1 - std::cos(M_PI / 4)},
                                           EaseCase{"inOutSine", 0.25, (1 - std::cos(M_PI / 4)) / 2},
                                           EaseCase{"inOutSine", 0.5, 0.5}, EaseCase{"inOutCubic", 0.25, 0.0625},
                                           EaseCase{"inOutCubic", 0.75, 0.9375}, EaseCase{"inOutQuad", 0.25, 0.125},
                                           EaseCase{"inOutQuad", 0.75, 0.875}, EaseCase{"inOutQuad", 1, 1},
                                           EaseCase{"unknown", 0.3, 0.3}));

TEST(UnitTransitions, ReachTargetAndCallEndOnce) {
  Harness h;
  auto r = eng::newRect(nullptr, 0, 0, 10, 10);
  int ended = 0;
  eng::TransitionParams p;
  p.x = 300;
  p.alpha = 0;
  p.time = 300;
  p.onComplete = [&](eng::DisplayObject&) { ++ended; };
  // No easing is set, so the move is linear: after 100 of 300 ms x is a third of the way to 300,
  // and alpha has dropped from 1 to 2/3.
  eng::transitionTo(r, p);
  h.advance(100);  // three whole frames
  EXPECT_NEAR(r->x, 100, 1e-3);
  EXPECT_NEAR(r->alpha, 2 / 3.0, 1e-3);
  h.advance(200);
  EXPECT_FLOAT_EQ(r->x, 300);
  EXPECT_FLOAT_EQ(r->alpha, 0);
  // Runs on past the end to catch a second completion call.
  h.step(5);
  EXPECT_EQ(ended, 1);
}

TEST(UnitTransitions, EasedMidpointAndDelay) {
  Harness h;
  auto r = eng::newRect(nullptr, 0, 0, 10, 10);
  eng::TransitionParams p;
  p.y = 100;
  p.time = 400;
  p.delay = 100;
  p.easing = eng::easing::inOutQuad;
  eng::transitionTo(r, p);
  // Uses up the delay exactly, so y must not have moved yet.
  h.advance(100);
  EXPECT_FLOAT_EQ(r->y, 0);
  h.advance(100);  // a quarter in
  // 100 of 400 ms is 0.25, which inOutQuad turns into 0.125, so y is 12.5 of 100.
  EXPECT_NEAR(r->y, 12.5, 1e-3);
}

TEST(UnitTransitions, CancelledOrRemovedNeverEnd) {
  Harness h;
  auto a = eng::newRect(nullptr, 0, 0, 10, 10);
  auto b = eng::newRect(nullptr, 0, 0, 10, 10);
  int ended = 0;
  eng::TransitionParams p;
  p.x = 100;
  p.time = 200;
  p.onComplete = [&](eng::DisplayObject&) { ++ended; };
  // Both objects start from the same parameters, so ended counts completions from either one. One
  // transition is then cancelled by its handle, the other loses its object.
  auto ta = eng::transitionTo(a, p);
  eng::transitionTo(b, p);
  h.advance(100);
  EXPECT_TRUE(eng::cancelTransition(ta));
  b->removeSelf();
  // Goes beyond the 200 ms both would have needed, so a completion that slipped through would
  // show.
  h.advance(300);
  EXPECT_EQ(ended, 0);
  EXPECT_NEAR(a->x, 50, 1e-3);  // left where it was
  // A removed object has no position, which is different from being at 0, 0.
  EXPECT_FALSE(b->position().has_value());
}
