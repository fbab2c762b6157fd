#pragma once
// What the spoke scenes (the mission screens, the shops) share: the row of
// the player's prestige, credits and crystals at the top, and the one way
// each screen leaves.
#include <functional>
#include <string>

#include "engine/display.h"

namespace frame {

struct Currencies {
  std::string prestige = "0", credits = "0", crystals = "0";
};
// From a fresh copy of the settings record; "0" each when it holds no crystals.
Currencies storedCurrencies();

// The three labels "lblPrestige<suffix>", "lblCredits<suffix>" and
// "lblCrystals<suffix>" (icons 82, 83, 84), each as wide as its number,
// their row ending at rightEdge (content units). Returns the row's left edge.
float addCurrencyLabels(eng::Group& parent, const std::string& suffix, float rightEdge, const Currencies& c);
// New captions; the row keeps its right end.
void setCurrencyLabels(const std::string& suffix, const Currencies& c);
// One label of the row ("lblCredits", say) by its base name.
void setCurrencyLabel(const std::string& name, const std::string& suffix, const std::string& caption);
// Height of the header row, in content units.
float headerHeight();
// The crystal button "btnGetCrystals<suffix>" (icon 89) at the header's
// right end, its left edge at x (content units); a release runs onRelease,
// which leads to the store.
void addCrystalButton(eng::Group& parent, const std::string& suffix, float x, std::function<void()> onRelease);

// Removes the scene and goes to the next one with the 1 ms fade. Nothing
// may touch the removed scene afterwards: its object is gone. A scene that
// is not registered is not left for a blank screen.
void leaveScene(const std::string& from, const std::string& to);

}  // namespace frame
