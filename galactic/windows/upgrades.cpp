/*
 * Builds the upgrade window from the flown ship's fleet row and sells one level at a time. The ten
 * kinds are numbered from 1, and that number ties together a line's label, level picture, button
 * and price text. A button hands its own name to buyUpgrade, which reads the kind back from it,
 * checks level and credits, and saves fleet and settings together. The widgets are redrawn only
 * after that save succeeds, and closing the window reloads the ship's settings.
 */
#include "galactic/windows/upgrades.h"

#include <cstdlib>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/common.h"
#include "galactic/world/lifecycle.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/windows/notice.h"
#include "galactic/windows/saving.h"
#include "galactic/windows/upgrades_rules.h"

namespace galactic {

namespace {

// Label names indexed by kind; slot 0 is a filler because kinds start at 1.
const char* const LINES[] = {"",          "lblEnergyU", "lblShieldsU", "lblArmor",  "lblTorpedoesU",
                             "lblSpeed",  "lblRecharge", "lblTurn",    "lblAccel",  "lblAfter2",
                             "lblCargoU"};

std::string n(double v) { return eng::formatNumber(v); }
// Points into the live fleet, or is null when the fleet is no list or too short. Ship indexes
// start at 1, hence the step down.
frame::Table* shipRow() {
  auto& fleet = frame::app().myGShips;
  int i = currentShipIndex();
  return fleet.is_array() && fleet.size() >= size_t(i) ? &fleet[size_t(i - 1)] : nullptr;
}
int level(const frame::Table& row, int k) { return upgradeLevel(row, k); }
double price(const frame::Table& row, int k) {
  return upgradePrice(currentShipIndex(), level(row, k), upgradePriceFactor(row, k), k);
}
std::string gainText(const frame::Table& row, int k) {
  return "(+" + n(upgradeGain(row, k)) + ") $" + n(price(row, k));
}
eng::SheetPtr levelSheet() { return eng::newImageSheet("images/upgradelevels.png", 128, 42, 18); }

}  // namespace

void showWindowShipUpgrades() {
  if (gui::exists("WIN_SHIP_UPGRADES")) return;
  const frame::Table* row = shipRow();
  if (!row) return;
  gui::WindowOptions w;
  w.x = "center";
  w.y = "10%";
  w.width = "90%";
  w.height = "80%";
  w.caption = "Ship Upgrades";
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeWindowShipUpgrades(); };
  gui::newWindow("WIN_SHIP_UPGRADES", {}, w);
  gui::ImageOptions bg;
  bg.picture = "images/repair.jpg";
  bg.x = 0;
  bg.y = 0;
  bg.width = "100%";
  bg.height = "100%";
  gui::newImage("stars", "WIN_SHIP_UPGRADES", bg);
  gui::LabelOptions cr;
  cr.x = "82%";
  cr.y = "2%";
  cr.icon = 83;
  cr.caption = n(credits());
  cr.fontSize = 18;
  gui::newLabel("lblUpgradeCredits", "WIN_SHIP_UPGRADES", cr);

  auto sheet = levelSheet();
  for (int k = 1; k <= UPGRADE_KINDS; ++k) {
    // Lines sit 9 percent apart: kind 1 at 2%, kind 10 at 83%.
    std::string y = std::to_string(2 + 9 * (k - 1)) + "%";
    gui::LabelOptions line;
    line.x = "3%";
    line.y = y;
    line.width = "30%";
    line.fontSize = 15;
    line.caption = upgradeText(k) + " (" + n(shownFigure(*row, k)) + ")";
    gui::newLabel(LINES[k], "WIN_SHIP_UPGRADES", line);
    gui::ImageOptions img;
    img.sheet = sheet;
    // Frame 1 shows level 0, so level 3 shows frame 4. The cap keeps a level above the top on the
    // last level's frame.
    img.frame = std::min(level(*row, k), UPGRADE_TOP_LEVEL) + 1;
    img.x = "34%";
    img.y = y;
    img.width = 105;
    img.height = 27;
    gui::newImage("u" + std::to_string(k), "WIN_SHIP_UPGRADES", img);
    gui::ButtonOptions b;
    b.x = "50%";
    b.y = y;
    b.width = 27;
    b.height = 35;
    b.icon = 47;
    std::string name = "b" + std::to_string(k);
    // The name is captured by value, since the loop's string is gone when the button is pressed.
    b.onRelease = [name](const gui::Event&) { buyUpgrade(name); };
    gui::newShapeButton(name, "WIN_SHIP_UPGRADES", b);
    gui::LabelOptions pc;
    pc.x = "56%";
    pc.y = y;
    pc.fontSize = 15;
    pc.caption = level(*row, k) < UPGRADE_TOP_LEVEL ? gainText(*row, k) : "complete";
    gui::newLabel("uc" + std::to_string(k), "WIN_SHIP_UPGRADES", pc);
  }
}

void buyUpgrade(const std::string& button) {
  frame::Table* row = shipRow();
  if (!row || button.size() < 2 || button[0] != 'b') return;
  // Text without digits reads as 0, which the range test below refuses; "b10" gives 10.
  int k = std::atoi(button.c_str() + 1);
  if (k < 1 || k > UPGRADE_KINDS || level(*row, k) >= UPGRADE_TOP_LEVEL) return;
  double p = price(*row, k);
  if (!upgradeAffordable(credits(), p)) {
    showMessage("Not enough credits.");
    return;
  }
  // The fleet first, then the credits; a failed second save puts the level back.
  int lv = level(*row, k) + 1;
  // The level and the credits change in copies, so a refused purchase does not leave the live
  // tables half edited. The index is in range because shipRow found the row.
  frame::Table ships = frame::app().myGShips;
  frame::setField(ships[size_t(currentShipIndex() - 1)], frame::gship::levelField(k), lv);
  frame::Table after = frame::app().mySettings;
  frame::SettingsKeys(after).setCredits(creditsAfterUpgrade(credits(), p));
  if (!frame::saveAllOrNothing(
          {{frame::Record::galacticFleet, std::move(ships)}, {frame::Record::settings, std::move(after)}})) {
    showMessage(purchaseNotSaved());
    return;
  }
  // Looked up again so that the texts below come from the fleet as it stands after the save.
  row = shipRow();
  auto& settings = frame::app().mySettings;
  gui::setFrame("u" + std::to_string(k), levelSheet(), lv + 1);
  gui::setCaption("uc" + std::to_string(k), lv < UPGRADE_TOP_LEVEL ? gainText(*row, k) : "fully upgraded");
  gui::setCaption(LINES[k], upgradeText(k) + " (" + n(upgradeFigure(*row, k)) + ")");
  // The torpedo limit is the one figure put into the session's ship at once, with its status
  // label. The number of missiles carried is left as it was.
  if (k == 4) {
    auto& s = session();
    s.ship.maxTorpedoes = upgradeFigure(*row, 4);
    gui::setCaption("lblMissiles",
                    "(" + n(frame::numKey(settings, "missiles")) + "\\" + n(s.ship.maxTorpedoes) + ")");
  }
  gui::setCaption("lblUpgradeCredits", n(credits()));
  gui::setCaption("lblCredit", n(credits()));
  playNamed("buySound");
}

void closeWindowShipUpgrades() {
  // A purchase changes the fleet row but, torpedo limit aside, not the ship in flight, so the
  // settings are loaded again on closing.
  loadShipSettings();
  gui::destroy("WIN_SHIP_UPGRADES");
}

}  // namespace galactic
