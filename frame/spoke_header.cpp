/*
 * Builds and updates the currency row and crystal button at the top of a screen, and moves from
 * one scene to the next. Widgets are found by base name plus suffix, so no pointers are kept here
 * and the suffix picks the row. Building the row and changing its captions both end in the same
 * packing step, which measures the labels after their text is set.
 */
#include "frame/spoke_header.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/player_records.h"
#include "frame/records.h"

namespace frame {

namespace {
constexpr float FONT = 17;
}  // namespace

Currencies storedCurrencies() {
  Currencies c;
  auto s = PlayerRecords::fresh(Record::settings);
  // Without this one key all three figures stay "0", even if the record holds the other two.
  if (!s || !hasKey(*s, "crystals")) return c;
  SettingsView keys(*s);
  c.prestige = eng::formatNumber(keys.prestige());
  c.credits = eng::formatNumber(keys.credits());
  c.crystals = eng::formatNumber(keys.crystals());
  return c;
}

float headerHeight() { return 44 * gui::GUIScale(); }

void addCrystalButton(eng::Group& parent, const std::string& suffix, float x, std::function<void()> onRelease) {
  gui::ButtonOptions o;
  o.x = x;
  o.y = 4 * gui::GUIScale();
  o.width = 40;
  o.height = 40;
  o.icon = 89;
  o.iconSize = 32;
  o.onRelease = [onRelease = std::move(onRelease)](const gui::Event&) { onRelease(); };
  gui::newShapeButton("btnGetCrystals" + suffix, parent, o);
}

namespace {
constexpr float GAP = 14;  // units between two labels of the row

const char* const CURRENCY_LABELS[] = {"lblPrestige", "lblCredits", "lblCrystals"};

// Packs the row right to left from rightEdge, each label as wide as its
// number, so a long balance pushes its neighbours aside rather than
// wrapping under its icon.
float packCurrencyLabels(const std::string& suffix, float rightEdge) {
  // With rightEdge 1000, scale 1 and widths 60, 80 and 50, crystals starts at 950, credits at 856
  // and prestige at 782.
  float right = rightEdge;
  for (int i = 2; i >= 0; --i) {
    std::string n = CURRENCY_LABELS[i] + suffix;
    auto b = gui::bounds(n);
    if (!b) continue;
    gui::setPosition(n, right - b->w, b->y);
    right -= b->w + GAP * gui::GUIScale();
  }
  // Adds back the gap taken after the leftmost label, giving 782 in that example rather than 768.
  return right + GAP * gui::GUIScale();
}
}  // namespace

float addCurrencyLabels(eng::Group& parent, const std::string& suffix, float rightEdge, const Currencies& c) {
  const int icons[] = {82, 83, 84};
  for (int i = 0; i < 3; ++i) {
    gui::LabelOptions o;
    // A provisional place: widths can be measured only once the labels exist, so packing sets the
    // final x.
    o.x = rightEdge;
    o.y = 8 * gui::GUIScale();
    o.fontSize = FONT;
    o.icon = icons[i];
    o.caption = i == 0 ? c.prestige : i == 1 ? c.credits : c.crystals;
    gui::newLabel(CURRENCY_LABELS[i] + suffix, parent, o);
  }
  return packCurrencyLabels(suffix, rightEdge);
}

void setCurrencyLabels(const std::string& suffix, const Currencies& c) {
  // Measured before the captions change, because a new width could shift the right edge the row
  // must keep.
  auto last = gui::bounds("lblCrystals" + suffix);
  gui::setCaption("lblPrestige" + suffix, c.prestige);
  gui::setCaption("lblCredits" + suffix, c.credits);
  gui::setCaption("lblCrystals" + suffix, c.crystals);
  if (last) packCurrencyLabels(suffix, last->right());
}

void setCurrencyLabel(const std::string& name, const std::string& suffix, const std::string& caption) {
  auto last = gui::bounds("lblCrystals" + suffix);
  gui::setCaption(name + suffix, caption);
  if (last) packCurrencyLabels(suffix, last->right());
}

void leaveScene(const std::string& from, const std::string& to) {
  if (!eng::rt().scenes().isRegistered(to)) {
    eng::logLine("no scene named " + to);
    return;
  }
  eng::removeScene(from);
  eng::gotoScene(to, {"fade", 1});
}

}  // namespace frame
