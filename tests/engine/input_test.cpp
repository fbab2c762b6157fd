// Touch hit-testing, focus, multitouch, taps and keys.
#include <gtest/gtest.h>

#include "harness/harness.h"

using harness::Harness;
using eng::TouchPhase;

namespace {
// Sends scripted touches and keys through the harness and checks which listeners hear them and in
// what order. Listeners append a string per event, and their return value decides whether the
// event goes on to the next candidate. The touch tests place objects so that a coordinate falls
// inside exactly the ones under test, then compare the whole record, so an extra delivery fails as
// surely as a missing one.
struct Probe {
  std::vector<std::string> seen;
};
// The box is centred on (x, y), so it reaches 50 units each way. The listener holds the probe by
// reference but its own copy of the name, since the argument may be a temporary.
eng::RectPtr box(Probe& p, const std::string& name, float x, float y, bool consume) {
  auto r = eng::newRect(nullptr, x, y, 100, 100);
  r->name = name;
  r->addTouchListener([&p, name, consume](const eng::TouchEvent& e) {
    p.seen.push_back(name + ":" + eng::phaseName(e.phase));
    return consume;
  });
  return r;
}
}  // namespace

TEST(UnitInput, TopmostFirstAndConsumptionStopsFallThrough) {
  Harness h;
  Probe p;
  box(p, "under", 200, 200, true);
  auto over = box(p, "over", 220, 220, false);
  // "under" spans 150 to 250 and "over" 170 to 270 on both axes, so (210, 210) is inside both.
  // "over" was made later and is on top; it returns false, which lets "under" hear the touch too.
  h.touch(210, 210, TouchPhase::Began);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"over:began", "under:began"}));
  p.seen.clear();
  over->clearListeners();
  over->addTouchListener([&](const eng::TouchEvent&) {
    p.seen.push_back("over:consumed");
    return true;
  });
  h.touch(210, 210, TouchPhase::Moved);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"over:consumed"}));
}

TEST(UnitInput, HiddenObjectsAreSkippedUnlessHitTestable) {
  Harness h;
  Probe p;
  auto a = box(p, "a", 100, 100, true);
  a->isVisible = false;
  h.touch(100, 100, TouchPhase::Began);
  h.touch(100, 100, TouchPhase::Ended);
  EXPECT_TRUE(p.seen.empty());
  // The box is still invisible here; only this flag changes, and it alone brings the touches back.
  a->isHitTestable = true;
  h.touch(100, 100, TouchPhase::Began);
  EXPECT_EQ(p.seen.size(), 1u);
}

TEST(UnitInput, FocusKeepsTheTouchOnItsObject) {
  Harness h;
  Probe p;
  auto knob = box(p, "knob", 100, 100, true);
  knob->clearListeners();
  knob->addTouchListener([&](const eng::TouchEvent& e) {
    p.seen.push_back(std::string("knob:") + eng::phaseName(e.phase));
    // Focus is tied to this touch's id. Without it, the move to x 500 would leave the knob, which
    // ends at 150, and land on "other".
    if (e.phase == TouchPhase::Began) h.rt().input().setFocus(knob, e.id);
    return true;
  });
  box(p, "other", 500, 100, true);
  h.touch(100, 100, TouchPhase::Began);
  h.touch(500, 100, TouchPhase::Moved);  // dragged over "other"
  h.touch(500, 100, TouchPhase::Ended);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"knob:began", "knob:moved", "knob:ended"}));
}

TEST(UnitInput, SecondFingerIgnoredUnlessMultitouch) {
  Harness h;
  Probe p;
  box(p, "a", 100, 100, true);
  box(p, "b", 400, 100, true);
  h.touch(100, 100, TouchPhase::Began, 1);
  h.touch(400, 100, TouchPhase::Began, 2);
  h.touch(400, 100, TouchPhase::Ended, 2);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"a:began"}));
  // Lifts the first finger so that the multitouch half starts with no touch held; the entry this
  // records is cleared next.
  h.touch(100, 100, TouchPhase::Ended, 1);
  p.seen.clear();
  h.rt().input().setMultitouch(true);
  h.touch(100, 100, TouchPhase::Began, 1);
  h.touch(400, 100, TouchPhase::Began, 2);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"a:began", "b:began"}));
}

TEST(UnitInput, TapOnlyWhenTheTouchEndsNearItsStart) {
  Harness h;
  int taps = 0, appTouches = 0;
  auto r = eng::newRect(nullptr, 300, 300, 200, 200);
  r->addTouchListener([](const eng::TouchEvent&) { return true; });  // consuming the touch does not stop the tap
  r->addTapListener([&](const eng::TapEvent&) {
    ++taps;
    return true;
  });
  h.rt().input().addTouchListener([&](const eng::TouchEvent&) {
    ++appTouches;
    return true;
  }, eng::Owners(h.rt().appOwner()));
  h.tap(300, 300);
  EXPECT_EQ(taps, 1);
  // Both ends lie inside the rectangle, which spans 200 to 400, so it is the 100 units of travel
  // that rule out a tap, not leaving the object.
  h.drag(250, 300, 350, 300);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(appTouches, 0);
  h.tap(800, 100);  // nothing there: the app-wide listener gets it
  EXPECT_EQ(appTouches, 2);
}

TEST(UnitInput, KeysGoNewestListenerFirstAndUnhandledBackQuits) {
  Harness h;
  std::vector<std::string> seen;
  eng::addKeyListener([&](const eng::KeyEvent& e) {
    seen.push_back("old:" + e.keyName + ":" + e.phase);
    return e.keyName == "b";
  }, eng::Owners(h.rt().appOwner()));
  eng::addKeyListener([&](const eng::KeyEvent& e) {
    seen.push_back("new:" + e.keyName + ":" + e.phase);
    return e.keyName == "space";
  }, eng::Owners(h.rt().appOwner()));
  EXPECT_TRUE(h.key("space", "down"));
  EXPECT_EQ(seen, (std::vector<std::string>{"new:space:down"}));
  // The newer listener declines "b" and the older one takes it, so the key still counts as
  // handled.
  EXPECT_TRUE(h.key("b", "down"));
  EXPECT_FALSE(h.rt().quitRequested());
  h.key("back", "up");
  EXPECT_FALSE(h.rt().quitRequested());  // the system acts on the press only
  h.key("back", "down");
  EXPECT_TRUE(h.rt().quitRequested());
}
