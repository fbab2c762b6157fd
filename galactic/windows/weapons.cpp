/*
 * Runs the weapons shop, where the flown ship's beam, missile or turret is traded for another. The
 * session holds the chosen kind and the chosen offer, and showWeapons sets the kind, clears the
 * offer and fills the list. Picking a row calls chooseWeapon, which shows its figures and enables
 * the buy button if the trade is possible. buyWeapon checks again, saves credits and fleet
 * together, then refreshes captions, ship figures and list. What is fitted is read from the fleet
 * row each time, so the code after the save sees the new weapon.
 */
#include "galactic/windows/weapons.h"

#include "engine/runtime.h"
#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/common.h"
#include "galactic/session.h"
#include "galactic/world/ship_figures.h"
#include "galactic/services/status.h"
#include "galactic/windows/weapons_rules.h"
#include "galactic/windows/notice.h"
#include "galactic/windows/saving.h"

namespace galactic {

namespace {

// The window's working values: the session's, so each visit starts them fresh.
auto& work() { return session().windows.weapons; }

std::string n(double v) { return eng::formatNumber(v); }
// The flown row of the galactic fleet: an empty row to read when the fleet lacks it.
const frame::Table& shipRow() { return frame::rowAt(frame::app().myGShips, currentShipIndex()); }
// Kinds 1 and 2 have their own fields; any other number falls to the turret, so callers must keep
// to 1 to 3.
int slotField(int kind) {
  return kind == 1 ? frame::gship::BEAM : kind == 2 ? frame::gship::MISSILE : frame::gship::TURRET;
}
int fitted(int kind) { return int(frame::numField(shipRow(), slotField(kind), 0)); }
const GalaxyContent& content() { return *session().content; }

// With no weapon the texts are blanked and a fixed icon stands in. Missiles have no rate, so their
// rate and energy lines stay empty.
void setStats(const std::optional<WeaponInfo>& w) {
  gui::setIcon("ship_IMG_WEAPON", w ? w->icon : 48);
  gui::setCaption("ship_lblHeading", w ? w->name + "  $" + n(w->price) : "");
  gui::setCaption("ship_lblSD", w ? "Shield Damage: " + n(w->shieldDamage) : "");
  gui::setCaption("ship_lblHD", w ? "Hull Damage: " + n(w->hullDamage) : "");
  gui::setCaption("ship_lblRange3", w ? "Range: " + n(w->range) : "");
  gui::setCaption("ship_lblROF", w && w->hasRate ? "Rate of Fire: " + n(w->rateOfFire) : "");
  gui::setCaption("ship_lblEnergy3", w && w->hasRate ? "Energy Use: " + n(w->energy) : "");
}

// Reads the fitted weapon from the fleet, so after a purchase it must run once the save is done.
// Only the caption for a bought weapon adds the trade-in value.
std::string toggleCaption(int kind, bool bought) {
  auto w = weaponInfo(content(), WeaponKind(kind), fitted(kind));
  static const char* const plain[] = {"", " Main- ", " Missile- ", "Point Defense: "};
  static const char* const after[] = {"", " Main: ", " Secondary: ", " Point Defense: "};
  // The empty case returns first, because the lines below read the weapon's name without a test.
  if (!w || fitted(kind) == 0) return std::string(plain[kind]) + "none";
  if (!bought) return plain[kind] + w->name;
  return after[kind] + w->name + (kind == 2 ? "  [$" : " [$") + n(w->tradeIn) + "]";
}

// A new beam or missile fires with its own figures from the next shot on,
// without refilling what the ship has spent.
void applyWeaponFigures() {
  auto& s = session();
  const auto& row = shipRow();
  // Both the row and the fitted numbers come from the live fleet, so this belongs after a
  // successful save; before it, the old weapon's figures would be applied.
  auto f = shipFigures(row, currentShipIndex(), content().beam(fitted(1)), content().missile(fitted(2)),
                       difficulty(), rank());
  takeShipFigures(s.ship, f, FigureSet::weapons);
}

// Common layout for the text lines on the left; callers change the returned copy where a line
// needs another place or size.
gui::LabelOptions statLabel(const char* y) {
  gui::LabelOptions l;
  l.x = "4%";
  l.y = y;
  l.width = "44%";
  l.fontSize = 15;
  return l;
}

}  // namespace

void showWindowShipWeapons() {
  // The content is tested here because content() dereferences it without a check. A window already
  // open is left as it is.
  if (gui::exists("WIN_SHIP") || !hasSession() || !session().content) return;
  // Matches the button selected below and the list filled at the end, which both start on beams.
  work().weaponType = 1;
  work().itemNum = 0;
  const auto& row = shipRow();
  gui::WindowOptions w;
  w.width = "99%";
  w.height = "99%";
  w.caption = frame::galacticShipName(row) + " " + frame::textField(row, frame::gship::CLASS);
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeWindowShip(); };
  gui::newWindow("WIN_SHIP", {}, w);
  gui::ImageOptions bg;
  bg.picture = "images/hangarempty.jpg";
  bg.x = 0;
  bg.y = 0;
  bg.width = "100%";
  bg.height = "100%";
  gui::newImage("ship_stars", "WIN_SHIP", bg);

  gui::LabelOptions cr;
  cr.x = "4%";
  cr.y = "2%";
  cr.caption = n(credits());
  cr.icon = 83;
  cr.fontSize = 18;
  gui::newLabel("lblWeaponCredits", "WIN_SHIP", cr);
  auto sel = statLabel("9%");
  sel.caption = "Select Weapon System";
  sel.fontSize = 18;
  gui::newLabel("ship_lblPrice3", "WIN_SHIP", sel);

  const char* names[] = {"", "ship_CMD_PRIMARY", "ship_CMD_SECONDARY", "ship_CMD_TURRET"};
  for (int k = 1; k <= 3; ++k) {
    gui::ButtonOptions b;
    b.x = "4%";
    b.y = std::to_string(16 + 10 * (k - 1)) + "%";
    b.width = "44%";
    b.height = "9%";
    b.caption = toggleCaption(k, false);
    b.fontSize = 16;
    auto wi = weaponInfo(content(), WeaponKind(k), fitted(k));
    // The turret button keeps icon 1 whatever is fitted; the other two show the fitted weapon's
    // icon, or 0 with none.
    b.icon = k == 3 ? 1 : (wi && fitted(k) ? wi->icon : 0);
    b.iconRight = true;
    b.toggleGroup = "shipWeaponKinds";
    b.selected = k == 1;
    b.onRelease = [k](const gui::Event&) {
      playNamed("beep");
      static const char* const captions[] = {"", "Select Main Upgrade", "Select Missile Upgrade",
                                             "Select Turret Upgrade"};
      gui::setCaption("ship_LST_WEAPONS", captions[k]);
      // Switches the session to this kind and drops the earlier choice before the figures change.
      // For turrets the figures are blanked until a row is picked.
      showWeapons(k);
      setStats(k == 3 ? std::nullopt : weaponInfo(content(), WeaponKind(k), fitted(k)));
    };
    gui::newShapeButton(names[k], "WIN_SHIP", b);
  }
  gui::LabelOptions pic;
  pic.x = "4%";
  pic.y = "47%";
  pic.icon = 1;
  pic.iconSize = 48;
  gui::newLabel("ship_IMG_WEAPON", "WIN_SHIP", pic);
  auto head = statLabel("48%");
  head.x = "12%";
  head.width = "36%";
  head.fontSize = 18;
  gui::newLabel("ship_lblHeading", "WIN_SHIP", head);
  gui::newLabel("ship_lblSD", "WIN_SHIP", statLabel("58%"));
  gui::newLabel("ship_lblHD", "WIN_SHIP", statLabel("64%"));
  gui::newLabel("ship_lblRange3", "WIN_SHIP", statLabel("70%"));
  gui::newLabel("ship_lblROF", "WIN_SHIP", statLabel("76%"));
  gui::newLabel("ship_lblEnergy3", "WIN_SHIP", statLabel("82%"));

  gui::ListOptions l;
  l.x = "52%";
  l.y = "4%";
  l.width = "44%";
  l.height = "74%";
  l.caption = "Select Weapon Upgrade";
  l.fontSize = 15;
  // The row's data is the weapon's number as text, written by showWeapons, and is turned back into
  // a number here.
  l.onSelect = [](const gui::Event& e) { chooseWeapon(std::atoi(e.data.c_str())); };
  gui::newList("ship_LST_WEAPONS", "WIN_SHIP", l);
  gui::ButtonOptions buy;
  buy.x = "64%";
  buy.y = "84%";
  buy.width = "32%";
  buy.caption = "BUY";
  buy.icon = 80;
  // Stays off until chooseWeapon finds an offer that can be paid for.
  buy.enabled = false;
  buy.onRelease = [](const gui::Event&) { buyWeapon(); };
  gui::newButton("ship_CMD_BUY", "WIN_SHIP", buy);

  // Comes after the widgets are made, since it sets the buy button and fills the list.
  showWeapons(1);
  setStats(weaponInfo(content(), WeaponKind::beam, fitted(1)));
}

void showWeapons(int kind) {
  if (!gui::exists("WIN_SHIP") || kind < 1 || kind > 3) return;
  work().weaponType = kind;
  // An offer number means something only within its kind, so it is cleared; number 4 among beams
  // must not be bought as missile 4.
  work().itemNum = 0;
  gui::setCaption("ship_CMD_BUY", "Buy");
  gui::setIcon("ship_CMD_BUY", 80);
  gui::setEnabled("ship_CMD_BUY", false);
  std::vector<gui::ListRow> rows;
  // A row without a weapon class counts as class 1, which brings offers of class 1 and 2.
  for (const auto& w : weaponOffers(content(), WeaponKind(kind), fitted(kind),
                                    int(frame::numField(shipRow(), frame::gship::WEAPON_CLASS, 1))))
    rows.push_back({w.icon, " " + w.name + "   $ " + n(w.price), std::to_string(w.number)});
  gui::setRows("ship_LST_WEAPONS", rows);
}

void chooseWeapon(int number) {
  if (!gui::exists("WIN_SHIP")) return;
  playNamed("beep");
  // The number is looked up in the kind now shown; one that is not found leaves the earlier choice
  // in place.
  auto w = weaponInfo(content(), WeaponKind(work().weaponType), number);
  if (!w) return;
  work().itemNum = number;
  // Beams and missiles need one already fitted to trade in, while turrets need a mount on the
  // ship. If this fails, the figures and the buy button stay as they are.
  bool gate = work().weaponType == 3 ? frame::numField(shipRow(), frame::gship::TURRET_MOUNT) > 0 : fitted(work().weaponType) > 0;
  if (!gate) return;
  setStats(w);
  gui::setEnabled("ship_CMD_BUY",
                  weaponBuyable(content(), WeaponKind(work().weaponType), number, fitted(work().weaponType), credits()));
}

void buyWeapon() {
  if (!gui::exists("WIN_SHIP")) return;
  playNamed("beep");
  int kind = work().weaponType, f = fitted(kind);
  // Tested again at the press, against the credits and the fitted weapon of this moment; a refusal
  // also switches the button off.
  if (!weaponBuyable(content(), WeaponKind(kind), work().itemNum, f, credits())) {
    gui::setEnabled("ship_CMD_BUY", false);
    return;
  }
  // Worked out before the save, while the old weapon still counts as fitted. A price of 500
  // against a trade-in of 700 gives -200, so the credits rise by 200.
  double charge = weaponCharge(content(), WeaponKind(kind), work().itemNum, f);
  // Credits first, then the weapon; a failed second save puts the credits back.
  frame::Table settings = frame::app().mySettings;
  frame::SettingsKeys(settings).setCredits(credits() - charge);
  frame::Table ships = frame::app().myGShips;
  size_t row = size_t(currentShipIndex() - 1);
  if (ships.is_array() && row < ships.size()) frame::setField(ships[row], slotField(kind), work().itemNum);
  if (!frame::saveAllOrNothing({{frame::Record::settings, std::move(settings)}, {frame::Record::galacticFleet, ships}})) {
    showMessage(purchaseNotSaved());
    return;
  }
  const char* names[] = {"", "ship_CMD_PRIMARY", "ship_CMD_SECONDARY", "ship_CMD_TURRET"};
  // The number passed weaponBuyable, which requires a known weapon, so the result is read without
  // a test.
  auto w = weaponInfo(content(), WeaponKind(kind), work().itemNum);
  gui::setIcon(names[kind], w->icon);
  gui::setCaption(names[kind], toggleCaption(kind, true));
  gui::setCaption("lblCredit", "Credits $ " + n(credits()));
  gui::setCaption("lblWeaponCredits", "Credits $ " + n(credits()));
  showMessage("Weapon Purchased");
  applyWeaponFigures();
  // The weapon just fitted is no longer on offer, and the one traded in is.
  showWeapons(kind);
}

void closeWindowShip() { gui::destroy("WIN_SHIP"); }

}  // namespace galactic
