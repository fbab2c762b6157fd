// Sliders, progress bars and text inputs with the on-screen keyboard.
#include <gtest/gtest.h>

#include "engine/widgets/kit.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"

using harness::Harness;
using eng::TouchPhase;

namespace {
const char* NAME_CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";

// Builds the input the text tests share, holding "Kestrel" under the fixed name ShipName. With a
// log, the handlers append "change:", "leave:" or "focus:" entries in the order they fire; they
// keep the bare pointer, so the log must be there as long as the widget can report.
gui::Widget* nameInput(std::vector<std::string>* log = nullptr, bool masked = false) {
  gui::TextInputOptions o;
  o.text = "Kestrel";
  o.allowed = NAME_CHARS;
  o.notEmpty = true;
  o.masked = masked;
  o.width = 350;
  o.x = 100;
  o.y = 60;
  if (log) {
    o.onChange = [log](const gui::Event& e) { log->push_back("change:" + e.text); };
    o.onLeave = [log](const gui::Event& e) { log->push_back("leave:" + e.text); };
    o.onFocus = [log](const gui::Event& e) { log->push_back("focus:" + e.text); };
  }
  return gui::newTextInput("ShipName", {}, o);
}

// Walks the group depth first and returns the string of each Text in it, at whatever depth.
// Visibility is not looked at, so hidden texts count too.
std::vector<std::string> textsUnder(const eng::Group& g) {
  std::vector<std::string> out;
  for (auto& c : g.children()) {
    if (auto t = std::dynamic_pointer_cast<eng::Text>(c)) out.push_back(t->text);
    if (c->isGroup())
      for (auto& s : textsUnder(static_cast<eng::Group&>(*c))) out.push_back(s);
  }
  return out;
}
}  // namespace

// Checks both ways a value gets in, creation and setValue. With step 5 from 10 to 20, 13 goes to
// the nearer stop 15; a step of 0 turns snapping off, so 3.25 stays; values past an end become
// that end, as 80 becomes 37.
TEST(UnitSlider, ValuesSnapToTheStepAndStayInRange) {
  struct Case {
    double min, max, step, set, expected;
  } cases[] = {
      {0, 100, 1, 41.6, 42}, {0, 100, 1, -5, 0}, {0, 37, 1, 80, 37}, {0, 10, 0, 3.25, 3.25}, {10, 20, 5, 13, 15},
  };
  Harness h;
  for (auto& c : cases) {
    gui::SliderOptions o;
    o.min = c.min;
    o.max = c.max;
    o.step = c.step;
    o.value = c.set;
    gui::newSlider("sliderCrystal", {}, o);
    EXPECT_DOUBLE_EQ(gui::value("sliderCrystal"), c.expected) << "created with " << c.set;
    gui::setValue("sliderCrystal", c.set);
    EXPECT_DOUBLE_EQ(gui::value("sliderCrystal"), c.expected) << "set to " << c.set;
  }
}

TEST(UnitSlider, DraggingReportsEachNewValueAndVerticalReversedRunsTopDown) {
  struct Case {
    bool vertical, reversed;
    double atStart, atEnd;  // value at the track's left/top and right/bottom end
  } cases[] = {{false, false, 0, 50}, {false, true, 50, 0}, {true, false, 50, 0}, {true, true, 0, 50}};
  for (auto& c : cases) {
    Harness h;
    std::vector<double> seen;
    gui::SliderOptions o;
    o.min = 0;
    o.max = 50;
    o.step = 1;
    o.value = 25;
    o.vertical = c.vertical;
    o.reversed = c.reversed;
    o.bubble = false;
    o.x = 100;
    o.y = 100;
    o.onChange = [&](const gui::Event& e) { seen.push_back(e.value); };
    gui::newSlider("sl", {}, o);
    auto b = *gui::bounds("sl");
    float mx = b.x + b.w / 2, my = b.y + b.h / 2;
    // Both targets lie 20 beyond the slider's bounds, so the value must be held at the end of the
    // range however the track is inset.
    float sx = c.vertical ? mx : b.x - 20, sy = c.vertical ? b.y - 20 : my;
    float ex = c.vertical ? mx : b.right() + 20, ey = c.vertical ? b.bottom() + 20 : my;
    h.touch(mx, my, TouchPhase::Began);
    h.touch(sx, sy, TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(gui::value("sl"), c.atStart);
    h.touch(ex, ey, TouchPhase::Moved);
    h.touch(ex, ey, TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(gui::value("sl"), c.atEnd);
    // Two moves, two reports: the slider already stands at 25 when pressed in the middle, and the
    // release repeats the point of the last move.
    ASSERT_EQ(seen.size(), 2u) << "the press at the middle changes nothing";
    EXPECT_DOUBLE_EQ(seen.back(), c.atEnd);
  }
}

TEST(UnitProgressBar, OneIsFullMoreIsToleratedAndTheFormatterMakesTheText) {
  Harness h;
  int presses = 0;
  gui::ProgressOptions o;
  o.formatter = [](double v) { return "Cargo: " + std::to_string(int(v * 100)) + "%"; };
  o.width = 200;
  o.onPress = [&](const gui::Event&) { ++presses; };
  auto* bar = gui::newProgressBar("CARGO", {}, o);
  // Finds the fill by size: the widest child that is more than 1 narrower than the bar. That works
  // while a full fill stays inset by more than 1; otherwise it would be skipped along with the
  // track.
  auto fillWidth = [&] {
    // Track and outline span the bar; the fill is the widest shape inside them.
    float fill = 0;
    for (auto& c : bar->skin->children())
      if (c->width() < bar->w - 1) fill = std::max(fill, c->width());
    return fill;
  };
  EXPECT_EQ(gui::caption("CARGO"), "Cargo: 0%");
  gui::setValue("CARGO", 0.5);
  float half = fillWidth();
  gui::setValue("CARGO", 1);
  float full = fillWidth();
  gui::setValue("CARGO", 1.75);
  // The value itself is kept above 1 and reaches the formatter, while the fill stops at its full
  // width.
  EXPECT_DOUBLE_EQ(gui::value("CARGO"), 1.75);
  EXPECT_EQ(gui::caption("CARGO"), "Cargo: 175%");
  EXPECT_FLOAT_EQ(fillWidth(), full);
  EXPECT_NEAR(half / full, 0.5f, 0.03f);
  harness::tapWidget(h, "CARGO");
  EXPECT_EQ(presses, 1);
}

TEST(UnitTextInput, TypingKeepsOnlyTheAllowedCharactersAndReportsEachChange) {
  Harness h;
  std::vector<std::string> log;
  nameInput(&log);
  harness::typeInto(h, "ShipName", " Mk-2_!x");
  EXPECT_EQ(gui::text("ShipName"), "Kestrel Mk-2x");
  EXPECT_EQ(log.front(), "focus:Kestrel");
  EXPECT_EQ(log.back(), "change:Kestrel Mk-2x");
  // Eight characters are typed and '_' and '!' are dropped, leaving six changes after the one
  // focus entry.
  EXPECT_EQ(log.size(), 1u + 6u) << "one change per accepted character";
  harness::leaveInput(h);
  EXPECT_EQ(log.back(), "leave:Kestrel Mk-2x");
  EXPECT_EQ(gui::focusedInput(), "");
}

TEST(UnitTextInput, NotEmptyRestoresTheLastTextWhenLeftEmpty) {
  Harness h;
  std::vector<std::string> log;
  nameInput(&log);
  harness::tapWidget(h, "ShipName");
  // Seven presses clear the seven letters of "Kestrel". The text may be empty during editing; the
  // old one returns on leaving, before onLeave reports it.
  for (int i = 0; i < 7; ++i) h.key("deleteBack");
  EXPECT_EQ(gui::text("ShipName"), "");
  harness::leaveInput(h);
  EXPECT_EQ(gui::text("ShipName"), "Kestrel");
  EXPECT_EQ(log.back(), "leave:Kestrel");
}

TEST(UnitTextInput, MaskedInputsNeverDrawTheirText) {
  Harness h;
  auto* in = nameInput(nullptr, true);
  harness::typeInto(h, "ShipName", "X9");
  EXPECT_EQ(gui::text("ShipName"), "KestrelX9");
  auto drawn = textsUnder(*in->root);
  // One Text under the root, holding nine bullets: seven for "Kestrel" and two for the typed "X9".
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
  // Nor does the keyboard's preview line.
  for (auto& t : textsUnder(h.rt().overlay())) EXPECT_EQ(t.find("Kestrel"), std::string::npos) << t;
}

TEST(UnitTextInput, AFocusedInputTakesTheKeysFromAppListeners) {
  Harness h;
  int appKeys = 0;
  auto appListener = [&](const eng::KeyEvent& e) {
    if (e.keyName == "b" && e.phase == "down") ++appKeys;
    return true;
  };
  h.rt().input().addKeyListener(appListener, h.rt().appOwner());
  nameInput();
  harness::typeInto(h, "ShipName", "b");
  // A listener added while the input has focus does not get the keys either.
  h.rt().input().addKeyListener(appListener, h.rt().appOwner());
  harness::typeInto(h, "ShipName", "b");
  EXPECT_EQ(gui::text("ShipName"), "Kestrelbb");
  EXPECT_EQ(appKeys, 0);
  harness::leaveInput(h);
  h.key("b");
  // The listener is registered twice by now, yet one press must count once.
  EXPECT_EQ(appKeys, 1);
}

TEST(UnitTextInput, TheOnScreenKeyboardTypesAndATouchElsewhereLeaves) {
  Harness h;
  std::vector<std::string> log;
  auto* in = nameInput(&log);
  (void)in;
  gui::TextInputOptions o;
  o.keyboardHeight = "50%";
  harness::tapWidget(h, "ShipName");
  // Taps the middle of a keyboard key, found by its "#key:" name. A failed ASSERT_TRUE leaves just
  // the lambda, and the test goes on.
  auto tapKey = [&](const std::string& k) {
    auto key = h.find("#key:" + k);
    ASSERT_TRUE(key) << "no key " << k;
    auto b = *key->contentBounds();
    h.tap(b.x + b.w / 2, b.y + b.h / 2);
  };
  tapKey("shift");
  tapKey("v");
  tapKey("space");
  tapKey("back");
  tapKey("2");
  EXPECT_EQ(gui::text("ShipName"), "KestrelV2");
  auto kb = h.find("#key:q")->contentBounds();
  EXPECT_NEAR(kb->bottom(), 640, 640 * 0.5f) << "the keyboard sits in the lower half";
  h.tap(20, 20);
  EXPECT_EQ(gui::focusedInput(), "");
  EXPECT_EQ(log.back(), "leave:KestrelV2");
  EXPECT_EQ(h.find("#key:q"), nullptr);
}

TEST(UnitTextInput, TheKeyboardClosesWhenItsInputIsDestroyed) {
  Harness h;
  nameInput();
  harness::tapWidget(h, "ShipName");
  // Without this check the nullptr test below would pass even if no keyboard had opened.
  ASSERT_TRUE(h.find("#key:q"));
  gui::destroy("ShipName");
  EXPECT_EQ(h.find("#key:q"), nullptr);
  EXPECT_EQ(gui::focusedInput(), "");
  // This test adds no app listener, so false means that nothing took the key.
  EXPECT_FALSE(h.key("b")) << "keys reach the app again";
}
