/*
 * Builds the windows a player meets when docked at a planet, shipyard or funyard, sells repair
 * kits and ammunition there, and quotes and carries out ship repairs. openDockingWindow lays out
 * the three variants, services on the left and purchases on the right, and opens the repair window
 * on top when the ship is damaged. Kit and charge purchases share an order: check the rack, check
 * credits, save a changed settings table, then update buttons and counters. The repair quote lives
 * in the session's docking state between showing the window and charging for it.
 */
#include "galactic/windows/docking.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/common.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/windows/diplomacy.h"
#include "galactic/windows/docking_rules.h"
#include "galactic/windows/jobs.h"
#include "galactic/windows/notice.h"
#include "galactic/windows/saving.h"
#include "galactic/windows/shipsales.h"
#include "galactic/windows/trade.h"
#include "galactic/windows/upgrades.h"
#include "galactic/windows/weapons.h"

namespace galactic {

namespace {

// The window's working values: the session's, so each visit starts them fresh.
auto& work() { return session().windows.docking; }

// Hands out the live table by reference, so writing through it takes effect at once. Purchases
// that may have to be dropped after a failed save start from a table of their own instead.
frame::Table& settingsTable() { return frame::app().mySettings; }
frame::SettingsKeys keys() { return frame::SettingsKeys(settingsTable()); }
double held(const std::string& key) { return frame::checkedNumber(settingsTable(), key, 0, 0, 1e12); }

const frame::Table& flownRow() { return frame::rowAt(frame::app().myGShips, currentShipIndex()); }
double chargesCapacity() { return 100 * frame::numField(flownRow(), frame::gship::COUNTERMEASURES, 5); }

void notice(const std::string& text) { showMessage(text); }

std::string num(double v) { return eng::formatNumber(v); }
std::string counter(double count, double limit) { return "(" + num(count) + "\\" + num(limit) + ")"; }

// A purchase's settings record, saved before anything else changes.
bool savePurchase(frame::Table changed) {
  // Callers go on to sounds and labels only after true; on false the player has been told and the
  // screen still matches the unchanged settings.
  if (frame::saveAllOrNothing({{frame::Record::settings, std::move(changed)}})) return true;
  notice(purchaseNotSaved());
  return false;
}

// The charges a press buys cost what the caption says; a full rack shows the
// price of a hundred.
std::string chargesCaption(double count, double cap) {
  int ship = currentShipIndex();
  int price = count < cap ? chargesCharge(count, cap, ship) : chargesPrice(ship);
  return "Point Defence Charge $" + num(price);
}

void showCredits() { gui::setCaption("lblCredit", " " + num(credits())); }

int selectedId() { return session().windows.objectSelect.id; }

// Looks for the row with this id in the current sector and returns null when the session has no
// content or no row fits. The pointer leads into the content's tables, so it must not be kept
// beyond them.
const MapObjectRow* objectRow(int id) {
  const auto& s = session();
  if (!s.content) return nullptr;
  int sector = currentSector();
  for (const auto& r : s.content->tables().sectors)
    if (r.sector == sector && r.id == id) return &r;
  return nullptr;
}

void removeSpentProjectiles() {
  auto& t = session().sector.torpedotable;
  // Walks from the end because erase moves later entries down; going forward would skip the entry
  // after each one removed. The display object goes first, while the entry still holds it.
  for (size_t i = t.size(); i-- > 0;) {
    if (t[i].id != Kind::done) continue;
    if (t[i].obj) t[i].obj->removeSelf();
    t.erase(t.begin() + long(i));
  }
}

void playMusicAgain() {
  if (musicOn()) resumeSectorMusic();
}

struct Service {
  const char* name;
  const char* caption;
  int icon;
  void (*press)();
};

void missionsPress() {
  if (keys().perObjectFlag("unlockedSystems", currentSector())) {
    showWindowJobs();
    return;
  }
  notice("Destroy all enemies to unlock the Missions");
}

void addServices(const std::string& win, const std::vector<Service>& services) {
  // Rows start at 38 percent and step by 15, giving 38, 53 and 68 for three services; with a
  // height of 12 a gap of 3 remains. addPurchases uses the same numbers, so the two columns line
  // up.
  float y = 38;
  for (const auto& sv : services) {
    gui::ButtonOptions b;
    b.x = "3%";
    b.y = std::to_string(int(y)) + "%";
    b.width = "44%";
    b.height = "12%";
    b.caption = sv.caption;
    b.fontSize = 18;
    b.icon = sv.icon;
    b.iconSize = 42;
    b.iconRight = true;
    // Copied out so that the handler holds the function pointer itself: the services list is gone
    // once the window is built.
    auto press = sv.press;
    b.onRelease = [press](const gui::Event&) {
      playNamed("buttonsound");
      press();
    };
    gui::newShapeButton(sv.name, win, b);
    y += 15;
  }
}

// The counts and captions are a snapshot taken at opening. Afterwards the buy functions bring them
// up to date through the widget names listed here, so a renamed button or label must be renamed
// there too.
void addPurchases(const std::string& win) {
  auto& s = session();
  int ship = currentShipIndex();
  struct Row {
    const char* button;
    std::string caption;
    int icon;
    const char* label;
    double count, limit;
    void (*press)();
  };
  const Row rows[] = {
      {"CMD_SHIELD_REPAIR", "Emergency Ship Repair $" + num(kitPrice(Kit::shieldRepair, ship)), 108,
       "lblShieldRepair", held("shieldrepairs"), KIT_LIMIT, buyShieldRepair},
      {"CMD_HULL_REPAIR", "Emergency Fuel Cell $" + num(kitPrice(Kit::hullRepair, ship)), 103, "lblHullRepair",
       held("hullrepairs"), KIT_LIMIT, buyHullRepair},
      {"CMD_COUNTERMEASURES", chargesCaption(held("countermeasures"), chargesCapacity()), 179, "lblCountermeasures",
       held("countermeasures"), chargesCapacity(), buyCountermeasures},
      {"CMD_MISSILES", "Torpedoes", 180, "lblMissiles", held("missiles"), s.ship.maxTorpedoes, buyMissiles},
  };
  float y = 38;
  for (const auto& r : rows) {
    gui::ButtonOptions b;
    b.x = "50%";
    b.y = std::to_string(int(y)) + "%";
    b.width = "36%";
    b.height = "12%";
    b.caption = r.caption;
    b.fontSize = 18;
    b.icon = r.icon;
    b.iconSize = 32;
    b.iconRight = true;
    b.enabled = r.count < r.limit;
    auto press = r.press;
    b.onRelease = [press](const gui::Event&) { press(); };
    gui::newShapeButton(r.button, win, b);
    gui::LabelOptions l;
    l.x = "87%";
    l.y = std::to_string(int(y) + 4) + "%";
    l.width = "12%";
    l.caption = counter(r.count, r.limit);
    l.fontSize = 14;
    gui::newLabel(r.label, win, l);
    y += 15;
  }
}

enum class Dock { planet, shipyard, funyard };

void openDockingWindow(Dock kind) {
  // Indexed by the Dock value, so the order must follow the enum.
  static const char* const names[] = {"WIN_PLANET", "WIN_SHIPYARD", "WIN_FUNYARD"};
  const std::string win = names[int(kind)];
  if (gui::exists(win)) return;
  auto& s = session();
  s.ship.docked = true;
  removeSpentProjectiles();

  int id = selectedId();
  if (kind == Dock::planet && id == 0) return;
  const MapObjectRow* row = objectRow(id);
  if (!row) return;

  gui::WindowOptions w;
  w.width = kind == Dock::funyard ? "85%" : "95%";
  w.height = w.width;
  w.caption = row->name;
  w.closeButton = true;
  w.modal = true;
  w.onClose = [kind](const gui::Event&) {
    if (kind == Dock::planet) closeWindowPlanet();
    else if (kind == Dock::shipyard) closeWindowShipyard();
    else closeWindowFunyard();
  };
  gui::newWindow(win, {}, w);

  std::string relation = "Neutral";
  if (kind == Dock::planet) {
    auto k = keys();
    // Zero stands for a level not yet set, and the first visit takes it from the attitude in the
    // map row. An attitude of 3 is stored and shown as Hostile; a later treaty overwrites it with
    // 1, Friendly.
    if (k.perObject("hostilityLevel", id) == 0) k.setPerObject("hostilityLevel", id, row->attitude);
    double h = k.perObject("hostilityLevel", id);
    relation = h == 1 ? "Friendly" : h == 3 ? "Hostile" : "Neutral";
  }

  gui::ImageOptions img;
  bool planet = session().windows.objectSelect.kind == SelectionKind::planet;
  img.sheet = eng::newImageSheet(planet ? "sprites/skys.jpg" : "sprites/bases.jpg", 256, 192, 80);
  img.frame = row->picture >= 1 && row->picture <= 80 ? row->picture : 1;
  img.x = "3%";
  img.y = "2%";
  // The picture keeps its shape and leaves the lower part to the buttons,
  // which start at 38 % of the inner height. Sizes in units grow with the
  // kit's scale; the room is measured on the screen.
  float k = gui::GUIScale(), ph = 192 * k;
  // Three limits, of which the smallest wins. With a scale of 1 and a window of 800 by 500 they
  // are 192, 151.64 from the height and 193.05 from the width, so the picture is about 152 high
  // and 202 wide. The 0.75 turns a width into the matching height of the 4 to 3 frame.
  if (auto wb = gui::bounds(win)) ph = std::min({ph, (wb->h - 54 * k) * 0.34f, (wb->w - 20 * k) * 0.33f * 0.75f});
  img.width = ph * 4 / 3 / k;
  img.height = ph / k;
  gui::newImage(kind == Dock::planet ? "IMG_SKY" : "IMG_BASE", win, img);

  gui::TextBoxOptions t;
  t.x = "38%";
  t.y = "2%";
  t.width = "59%";
  t.height = "38%";
  t.fontSize = 13;
  t.text = "Population: " + row->population + "|Alliance: " + row->alliance + "|Relationship: " + relation + "||" +
           row->description;
  gui::newTextBox("TXT_DESC", win, t);

  if (kind == Dock::planet)
    addServices(win, {{"CMD_TRADE", "Trade", 125, showWindowTrade},
                      {"CMD_MISSIONS", "Missions", 127, missionsPress},
                      {"CMD_DIPLOMACY", "Diplomacy", 126, showWindowDiplomacy}});
  else if (kind == Dock::shipyard)
    addServices(win, {{"CMD_SHIPS", "Ship Sales", 87, showWindowShipSales},
                      {"CMD_UPGRADES", "Upgrades", 72, showWindowShipUpgrades},
                      {"CMD_WEAPONS", "Weapons", 85, showWindowShipWeapons}});
  else
    addServices(win, {{"CMD_RACE", "F1 Space Racing", 87, showWindowF1},
                      {"CMD_BATTLE", "Battle Royal", 72, showWindowBattle},
                      {"CMD_MINE", "Escape the Mine Field", 85, showWindowMine}});
  addPurchases(win);

  // One damaged system is enough to bring up the repair window, and the break stops the search
  // there. It opens last, over the finished docking window.
  for (double d : s.ship.damageArray)
    if (d > 0) {
      showWindowRepair();
      break;
    }
}

void closeDockingWindow(const char* win) {
  gui::destroy(win);
  auto& s = session();
  if (s.sector.tileMap)
  {
    // Shipyard and funyard take the target sprites off the map when they close; closeWindowPlanet
    // leaves them and just brings the music back.
    auto sprites = s.sector.tileMap->listMapSprites("target");
    for (size_t i = sprites.size(); i-- > 0;) s.sector.tileMap->removeFromMap(sprites[i], false);
  }
  playMusicAgain();
}

void buyKit(Kit k) {
  // The hullrepairs count is the one sold under the caption Emergency Fuel Cell.
  const char* key = k == Kit::shieldRepair ? "shieldrepairs" : "hullrepairs";
  double price = kitPrice(k, currentShipIndex());
  // A full rack takes no payment, whatever called the purchase.
  if (held(key) >= KIT_LIMIT) return;
  if (!affords(credits(), price)) {
    notice("Not enough credits.");
    return;
  }
  double count = held(key) + 1;
  // Payment and kit count travel in one table, so a failed save can neither take the credits
  // without the kit nor give the kit for nothing.
  frame::Table after = settingsTable();
  frame::SettingsKeys(after).setCredits(credits() - price);
  after[key] = frame::numberValue(count);
  if (!savePurchase(std::move(after))) return;
  playNamed("buySound");
  const char* button = k == Kit::shieldRepair ? "CMD_SHIELD_REPAIR" : "CMD_HULL_REPAIR";
  if (count >= KIT_LIMIT) gui::setEnabled(button, false);
  gui::setCaption(k == Kit::shieldRepair ? "lblShieldRepair" : "lblHullRepair", counter(count, KIT_LIMIT));
  int icon = k == Kit::shieldRepair ? 108 : 103;
  // The RBAR cell repeats the count on the label, with the button's icon number: cell 3 for shield
  // kits, 4 for hull kits.
  gui::setCell("RBAR", k == Kit::shieldRepair ? 3 : 4, {icon, num(count), true});
  showCredits();
}

}  // namespace

void showPlanetWindow() { openDockingWindow(Dock::planet); }
void showWindowShipyard() { openDockingWindow(Dock::shipyard); }
void showWindowFunyard() { openDockingWindow(Dock::funyard); }

void closeWindowPlanet() {
  gui::destroy("WIN_PLANET");
  playMusicAgain();
}
void closeWindowShipyard() { closeDockingWindow("WIN_SHIPYARD"); }
void closeWindowFunyard() {
  // Without this check a call with no funyard open would still clear target sprites and restart
  // the music.
  if (!gui::exists("WIN_FUNYARD")) return;
  closeDockingWindow("WIN_FUNYARD");
}

void buyShieldRepair() { buyKit(Kit::shieldRepair); }
void buyHullRepair() { buyKit(Kit::hullRepair); }

void buyCountermeasures() {
  double cap = chargesCapacity(), had = held("countermeasures");
  if (had >= cap) return;
  // The price depends on the charges held, so it is taken before the count changes, and the
  // caption is worked out again afterwards.
  int price = chargesCharge(had, cap, currentShipIndex());
  if (!affords(credits(), price)) {
    notice("Not enough credits.");
    return;
  }
  double count = chargesAfterPurchase(had, cap);
  frame::Table after = settingsTable();
  frame::SettingsKeys(after).setCredits(credits() - price);
  after["countermeasures"] = frame::numberValue(count);
  if (!savePurchase(std::move(after))) return;
  playNamed("buySound");
  if (count >= cap) gui::setEnabled("CMD_COUNTERMEASURES", false);
  gui::setCaption("CMD_COUNTERMEASURES", chargesCaption(count, cap));
  gui::setCaption("lblCountermeasures", counter(count, cap));
  showCredits();
}

void buyMissiles() {
  auto& s = session();
  // Fills the rack in one press and takes no credits, hence no affordability check and no purchase
  // save; the count goes straight into the live settings.
  settingsTable()["missiles"] = frame::numberValue(s.ship.maxTorpedoes);
  gui::setCaption("lblMissiles", counter(s.ship.maxTorpedoes, s.ship.maxTorpedoes));
  playNamed("buySound");
  gui::setEnabled("CMD_MISSILES", false);
  if (s.ship.weapons == 2) gui::setCell("RBAR", 6, {180, num(s.ship.maxTorpedoes), true});
  notice("Torpedoes Loaded.");
}

void showWindowF1() { notice("Not quite ready for the big time yet"); }
void showWindowBattle() { notice("Not quite ready for the big time yet"); }
void showWindowMine() { notice("Not quite ready for the big time yet"); }

void showWindowRepair() {
  if (gui::exists("WIN_REPAIR")) return;
  int ship = currentShipIndex();
  gui::WindowOptions w;
  w.width = "85%";
  w.height = "80%";
  w.caption = "Repair Damage";
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeWindowRepair(); };
  gui::newWindow("WIN_REPAIR", {}, w);

  gui::ImageOptions bg;
  bg.picture = "images/carrier.jpg";
  bg.x = 0;
  bg.y = 0;
  bg.width = "100%";
  bg.height = "100%";
  gui::newImage("stars", "WIN_REPAIR", bg);

  gui::ImageOptions shipImg;
  shipImg.sheet = eng::newImageSheet("sprites/ship" + std::to_string(ship) + ".png", 256, 128, 8);
  shipImg.frame = 1;
  shipImg.x = "4%";
  shipImg.y = "8%";
  shipImg.width = 256;
  shipImg.height = 128;
  gui::newImage("IMG_SHIP", "WIN_REPAIR", shipImg);

  gui::LabelOptions dl;
  dl.x = "50%";
  dl.y = "4%";
  dl.caption = "Damage List";
  dl.fontSize = 18;
  gui::newLabel("lblDamage", "WIN_REPAIR", dl);
  gui::LabelOptions cl;
  cl.x = "4%";
  cl.y = "50%";
  cl.caption = "Credits $ " + num(credits());
  cl.fontSize = 16;
  gui::newLabel("lblCredits2", "WIN_REPAIR", cl);

  // The quote is given the random generator, so opening the window again may show other prices.
  // Its total is stored because repairShip has to charge the sum on display.
  auto rows = repairQuote(session().ship.damageArray, ship,
                          [](int lo, int hi) { return int(eng::rt().random().range(lo, hi)); });
  work().totalCost = quoteTotal(rows);
  gui::ListOptions l;
  l.x = "50%";
  l.y = "13%";
  l.width = "46%";
  // Tall enough for all eight systems at once: the rows in view are the rows charged.
  l.height = "82%";
  l.fontSize = 18;
  for (const auto& r : rows) l.rows.push_back({0, " " + r.name + "   $" + num(r.price), ""});
  gui::newList("LST_WEAPONS", "WIN_REPAIR", l);

  gui::LabelOptions cost;
  cost.x = "4%";
  cost.y = "62%";
  cost.caption = "Cost to Repair $ " + num(work().totalCost);
  cost.fontSize = 18;
  gui::newLabel("lbCost", "WIN_REPAIR", cost);
  gui::ButtonOptions b;
  b.x = "4%";
  b.y = "76%";
  b.width = "30%";
  b.caption = "Repair";
  b.icon = 80;
  b.onRelease = [](const gui::Event&) { repairShip(); };
  gui::newButton("CMD_REPAIRS", "WIN_REPAIR", b);
}

int repairQuoteTotal() { return work().totalCost; }

// Charges the stored total and clears the damage together, with shields and hull set to their
// maximum. Without enough credits nothing is charged and the damage stays, so the window comes up
// again at the next docking. Both ways close the window before the message appears.
void repairShip() {
  auto& s = session();
  if (affords(credits(), work().totalCost)) {
    keys().setCredits(credits() - work().totalCost);
    showCredits();
    s.ship.damageArray.fill(0);
    s.ship.shields = s.ship.maxshields;
    s.ship.shiphull = s.ship.maxhull;
    gui::destroy("WIN_REPAIR");
    showRepairMessage("Damage repaired, your ship is good as new!");
  } else {
    gui::destroy("WIN_REPAIR");
    showRepairMessage("Not enough credits to repair damage.");
  }
}

void closeWindowRepair() { gui::destroy("WIN_REPAIR"); }

// Raises whichever docking window is open; WIN_REPAIR itself is not touched.
void setRepairWindow() {
  for (const char* w : {"WIN_SHIPYARD", "WIN_PLANET", "WIN_FUNYARD"})
    if (gui::exists(w)) gui::toFront(w);
}

}  // namespace galactic
