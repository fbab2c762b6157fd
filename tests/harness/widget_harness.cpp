/*
 * Drives widgets by name through the harness and reads their state back. The tap calls look up
 * bounds, check that the widget is enabled and hand the centre to one shared helper, which checks
 * what lies on top before it taps. Typing and dialog answers build on those taps. The checks are
 * fatal gtest assertions, which leave only the function they stand in, so a caller that goes on
 * must look for a failure itself.
 */
#include "harness/widget_harness.h"

#include "engine/widgets/kit.h"

namespace harness {

namespace {
// An object counts as inside itself; a null start gives false.
bool inside(const eng::DisplayObject* o, const eng::DisplayObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// The point must reach the widget first: the topmost object that takes
// touches there has to belong to it.
void tapPoint(Harness& h, const std::string& name, float x, float y) {
  auto* w = gui::find(name);
  ASSERT_TRUE(w) << "no widget named " << name;
  ASSERT_TRUE(w->root->isShown()) << name << " is hidden";
  for (auto& hit : h.rt().input().hitTest(x, y)) {
    // Objects that listen for neither touches nor taps are passed over, so they never count as a
    // cover.
    if (!hit->hasTouchListeners() && !hit->hasTapListeners()) continue;
    ASSERT_TRUE(inside(hit.get(), w->root.get()))
        << name << " is covered at (" << x << ", " << y << ") by " << (hit->name.empty() ? "an unnamed object" : hit->name);
    h.tap(x, y);
    return;
  }
  FAIL() << name << " takes no touches at (" << x << ", " << y << ")";
}
}  // namespace

void tapWidget(Harness& h, const std::string& name) {
  auto b = gui::bounds(name);
  ASSERT_TRUE(b) << "no widget named " << name;
  ASSERT_TRUE(gui::isEnabled(name)) << name << " is disabled";
  tapPoint(h, name, b->x + b->w / 2, b->y + b->h / 2);
}

void tapCell(Harness& h, const std::string& bar, int cell) {
  auto b = gui::cellBounds(bar, cell);
  ASSERT_TRUE(b) << bar << " has no cell " << cell;
  ASSERT_TRUE(gui::isEnabled(bar)) << bar << " is disabled";
  // The bounds check above must come first, as this line dereferences the cell.
  ASSERT_TRUE(gui::cell(bar, cell)->enabled) << bar << " cell " << cell << " is disabled";
  tapPoint(h, bar, b->x + b->w / 2, b->y + b->h / 2);
}

void tapRow(Harness& h, const std::string& list, int place) {
  auto b = gui::rowBounds(list, place);
  ASSERT_TRUE(b) << list << " has no row " << place;
  ASSERT_TRUE(gui::isEnabled(list)) << list << " is disabled";
  tapPoint(h, list, b->x + b->w / 2, b->y + b->h / 2);
}

void typeInto(Harness& h, const std::string& input, const std::string& text) {
  if (gui::focusedInput() != input) {
    tapWidget(h, input);
    if (::testing::Test::HasFatalFailure()) return;
  }
  ASSERT_EQ(gui::focusedInput(), input) << "tapping " << input << " did not focus it";
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because where char is signed a byte such as 0xC3 would be negative and miss the
    // UTF-8 length tests below.
    unsigned char c = text[i];
    if (c >= 'a' && c <= 'z') {
      h.key(std::string(1, char(c)));
    } else if (c >= 'A' && c <= 'Z') {
      h.key("left shift", "down");
      h.key(std::string(1, char(c - 'A' + 'a')));
      h.key("left shift", "up");
    } else if ((c >= '0' && c <= '9') || c == '-') {
      h.key(std::string(1, char(c)));
    } else if (c == ' ') {
      h.key("space");
    } else {
      // Several bytes of one UTF-8 character travel together.
      size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      gui::typeText(text.substr(i, n));
      // The loop adds the last one itself: for the two bytes C3 A9, n is 2, so i moves one here
      // and one in the loop header.
      i += n - 1;
    }
  }
  h.step();
}

void leaveInput(Harness& h) {
  gui::closeKeyboard();
  h.step();
}

void answerDialog(Harness& h, int button) {
  ASSERT_TRUE(gui::dialogOpen()) << "no dialog is open";
  // Zero is no button on the box, so it must return before a widget name is built from the number.
  if (button == 0) {
    h.key("back");
    return;
  }
  tapWidget(h, std::string(gui::DIALOG_BOX) + ":" + std::to_string(button));
}

std::string widgetCaption(Harness&, const std::string& name) { return gui::caption(name); }
bool widgetEnabled(Harness&, const std::string& name) { return gui::isEnabled(name); }
std::optional<eng::RectF> widgetBounds(Harness&, const std::string& name) { return gui::bounds(name); }

}  // namespace harness
