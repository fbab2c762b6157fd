#include "frame/spoke_header.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/player_records.h"
#include "frame/records.h"

namespace frame {

namespace {
constexpr float LABEL_W = 118;  // units
constexpr float FONT = 17;
}  // namespace

Currencies storedCurrencies() {
  Currencies c;
  auto s = PlayerRecords::fresh(Record::settings);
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

float addCurrencyLabels(eng::Group& parent, const std::string& suffix, float rightEdge, const Currencies& c) {
  float w = LABEL_W * gui::GUIScale();
  const std::pair<const char*, int> labels[] = {{"lblPrestige", 82}, {"lblCredits", 83}, {"lblCrystals", 84}};
  float x = rightEdge - 3 * w;
  for (int i = 0; i < 3; ++i) {
    gui::LabelOptions o;
    o.x = x + float(i) * w;
    o.y = 8 * gui::GUIScale();
    o.width = LABEL_W;
    o.fontSize = FONT;
    o.align = "right";
    o.icon = labels[i].second;
    o.caption = i == 0 ? c.prestige : i == 1 ? c.credits : c.crystals;
    gui::newLabel(labels[i].first + suffix, parent, o);
  }
  return x;
}

void setCurrencyLabels(const std::string& suffix, const Currencies& c) {
  gui::setCaption("lblPrestige" + suffix, c.prestige);
  gui::setCaption("lblCredits" + suffix, c.credits);
  gui::setCaption("lblCrystals" + suffix, c.crystals);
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
