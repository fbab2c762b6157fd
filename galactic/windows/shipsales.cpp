/*
 * Runs the ship market: browsing the fleet table, buying, selling and choosing the ship to fly.
 * The session's shipcounter, a row number starting at 1, says which ship is on view, and
 * loadNewShip refreshes the labels, menu cells and sliding picture for it. buyShip and sellShip
 * change copies of the settings and the fleet and hand both to one all-or-nothing save, so a
 * failed save leaves neither half done. closeWindowShipSales then rebuilds the player's ship in
 * the sector from the current choice.
 */
#include "galactic/windows/shipsales.h"

#include "engine/format.h"
#include "engine/lifetime.h"
#include "engine/runtime.h"
#include "engine/transition.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/shipselect.h"
#include "frame/translations.h"
#include "galactic/common.h"
#include "galactic/world/factory.h"
#include "galactic/world/lifecycle.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/windows/saving.h"
#include "galactic/windows/shipsales_rules.h"

namespace galactic {

namespace {

// The window's working values: the session's, so each visit starts them fresh.
auto& work() { return session().windows.shipsales; }

std::string n(double v) { return eng::formatNumber(v); }
frame::Table& fleet() { return frame::app().myGShips; }
// Looked up again at each call, so it follows shipcounter; a reference kept across a change of row
// would still show the earlier ship.
const frame::Table& viewed() { return frame::rowAt(fleet(), work().shipcounter); }
bool viewedOwned() { return frame::textField(viewed(), frame::gship::OWNED) == "yes"; }
std::string sheetPath() { return frame::fleetSheetPath(frame::textKey(frame::app().mySettings, "fleet")); }
// A failed save is only reported in the status line, and the caller carries on.
void saveSettings() {
  if (!frame::records().save(frame::Record::settings)) updateStatus("Your records could not be saved.");
}

// Sets the BUY and SELL cells together, since a ship on view can be either bought or sold; cell 1,
// BACK, stays as it is.
void cells(int buyIcon, bool buyOn, int sellIcon, bool sellOn) {
  gui::setCell("MBAR1", 2, {buyIcon, frame::tr("BUY"), buyOn});
  gui::setCell("MBAR1", 3, {sellIcon, frame::tr("SELL"), sellOn});
}

void endSlide() {
  // slideIn starts its transition under this lifetime, so it is ended before the sprite is
  // removed. A fresh one is made at once for the next slide.
  if (work().slide) work().slide->end();
  work().slide = eng::Lifetime::make();
  if (work().ship3) work().ship3->removeSelf();
  work().ship3.reset();
}

void slideIn() {
  // Quick browsing can start a new slide before the last one is over, so the earlier sprite goes
  // first.
  endSlide();
  auto* g = gui::contentGroup("WIN_SHIP_SALES");
  if (!g) return;
  auto sheet = eng::newImageSheet(sheetPath(), 128, 128, 160);
  eng::SpriteSequence seq;
  seq.name = "ship";
  // Each ship has eight frames in the sheet and the first four are played: ship 1 starts at frame
  // 1, ship 3 at frame 17. The 160 frames therefore serve 20 ships.
  seq.start = 8 * work().shipcounter - 7;
  seq.count = 4;
  seq.time = 2500;
  work().ship3 = eng::newSprite(g, sheet, {seq});
  work().ship3->setSequence("ship");
  work().ship3->play();
  auto b = gui::bounds("WIN_SHIP_SALES");
  // The fallback size keeps the slide's start and end usable when the window reports no bounds.
  float W = b ? b->w : 900, H = b ? b->h : 500;
  // Starts left of the window's content and moves right: at a width of 900 from -450 to about 333.
  work().ship3->x = -W / 2;
  work().ship3->y = H / 2.5f;
  work().ship3->setScale(1.1f, 1.1f);
  eng::TransitionParams t;
  t.x = W / 2.7f;
  t.y = H / 2.8f;
  t.time = 500;
  t.onComplete = [](eng::DisplayObject&) {
    if (work().ship3) work().ship3->setFrame(1);
  };
  // Owned by the visit as well as by the slide, because the completion handler reads the session's
  // working values.
  eng::transitionTo(work().ship3, t, eng::Owners(work().slide).add(session().visit));
}

gui::LabelOptions line(const char* x, const char* y) {
  gui::LabelOptions l;
  l.x = x;
  l.y = y;
  l.fontSize = 14;
  return l;
}

// Label name, x and y of each figure, in three columns with rows 5% apart. loadNewShip sets the
// captions by these names, so a name changed here must change there too.
const char* const FIGURES[][3] = {
    {"lblEnergyS", "3%", "56%"},    {"lblShieldsS", "3%", "61%"},   {"lblArmor", "3%", "66%"},
    {"lblTorpedoesS", "3%", "71%"}, {"lblSpeed", "3%", "76%"},      {"lblMaxClass", "36%", "56%"},
    {"lblMaxBatts2", "36%", "61%"}, {"lblMaxRepair2", "36%", "66%"}, {"lblCounter2", "36%", "71%"},
    {"lblAfter2", "36%", "76%"},    {"lblRangeS", "61%", "56%"},    {"lblRecharge", "61%", "61%"},
    {"lblTurn", "61%", "66%"},      {"lblAccel", "61%", "71%"},     {"lblCargoS", "61%", "76%"}};

}  // namespace

int shipCounter() { return work().shipcounter; }

void showWindowShipSales() {
  if (gui::exists("WIN_SHIP_SALES")) return;
  // Opens on the ship now flown.
  work().shipcounter = currentShipIndex();
  gui::WindowOptions w;
  w.width = "99%";
  w.height = "98%";
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeWindowShipSales(); };
  gui::newWindow("WIN_SHIP_SALES", {}, w);
  gui::ImageOptions bg;
  bg.picture = "images/sdback.jpg";
  bg.x = 0;
  bg.y = 0;
  bg.width = "100%";
  bg.height = "100%";
  gui::newImage("stars", "WIN_SHIP_SALES", bg);
  gui::newLabel("lblPrice", "WIN_SHIP_SALES", line("3%", "2%"));
  auto cr = line("80%", "2%");
  cr.icon = 83;
  cr.fontSize = 16;
  cr.caption = n(credits());
  gui::newLabel("lblCreditsShip", "WIN_SHIP_SALES", cr);
  gui::TextBoxOptions d;
  // Between the price line and the backdrop's bay, which starts at 22 %.
  d.x = "3%";
  d.y = "8%";
  d.width = "62%";
  d.height = "13%";
  d.fontSize = 13;
  gui::newTextBox("lblDesc2", "WIN_SHIP_SALES", d);
  // The fitted weapons sit under the figures, right of the menu bar, so no
  // line crosses the backdrop's picture strip.
  gui::newLabel("lblPrimary2", "WIN_SHIP_SALES", line("40%", "83%"));
  gui::newLabel("lblSecondary2", "WIN_SHIP_SALES", line("40%", "89%"));
  for (auto& f : FIGURES) gui::newLabel(f[0], "WIN_SHIP_SALES", line(f[1], f[2]));
  for (int side = 0; side < 2; ++side) {
    gui::ButtonOptions b;
    b.x = side == 0 ? "1%" : "93%";
    b.y = "30%";
    b.width = 48;
    b.height = 48;
    b.icon = side == 0 ? 81 : 80;
    // Captured by value, so each arrow keeps its own direction after the loop has ended.
    int step = side == 0 ? -1 : 1;
    b.onRelease = [step](const gui::Event&) { browseShips(step); };
    gui::newShapeButton(side == 0 ? "btnLeft2" : "btnRight2", "WIN_SHIP_SALES", b);
  }
  gui::IconBarOptions bar;
  bar.x = 0;
  bar.y = "bottom";
  bar.width = "36%";
  bar.cells = {{62, frame::tr("BACK"), true}, {100, frame::tr("BUY"), true}, {101, "SELL", false}};
  bar.onRelease = [](const gui::Event& e) { shipSalesMenuPress(e.index); };
  gui::newIconBar("MBAR1", "WIN_SHIP_SALES", bar);
  // Comes last because it fills the labels and menu cells created above.
  loadNewShip(work().shipcounter, 0);
}

void loadNewShip(int row, int) {
  if (!gui::exists("WIN_SHIP_SALES")) return;
  // A row outside 1 to SALE_ROWS shows the first ship, which keeps shipcounter valid for the row -
  // 1 lookups in buyShip and sellShip.
  work().shipcounter = row >= 1 && row <= SALE_ROWS ? row : 1;
  playNamed("engineSound");
  const auto& r = viewed();
  using namespace frame::gship;
  std::string name = frame::galacticShipName(r), cls = frame::textField(r, CLASS);
  gui::setCaption("WIN_SHIP_SALES", name + " " + cls);
  std::string price;
  if (viewedOwned()) {
    cells(100, false, 101, true);
    price = " " + frame::tr("OWNED");
    // Looking at an owned ship already selects it in the app state; the current ship in the
    // settings changes only through BACK, a purchase or a sale.
    frame::app().shipselect = work().shipcounter;
  } else {
    cells(100, true, 101, false);
    price = n(frame::numField(r, PRICE));
  }
  gui::setCaption("lblPrice", frame::tr("Price") + ": $ " + price);
  const auto& descs = frame::app().myShipDesc;
  // Descriptions are stored from 0 while ships count from 1. A ship beyond the end of the list
  // gets its name and class alone.
  std::string tail = size_t(work().shipcounter) <= descs.size() ? descs[size_t(work().shipcounter - 1)] : "";
  gui::setText("lblDesc2", "The " + name + " " + cls + tail);
  const auto& c = *session().content;
  const auto* beam = c.beam(int(frame::numField(r, BEAM)));
  const auto* missile = c.missile(int(frame::numField(r, MISSILE)));
  // Shows "none" both for weapon number 0 and for a number the content has no entry for; the
  // missile below follows the same rule.
  gui::setCaption("lblPrimary2", "Main Weapon-   " + std::string(beam && frame::numField(r, BEAM) ? beam->name : "none"));
  gui::setCaption("lblSecondary2",
                  "Missile-  " + std::string(missile && frame::numField(r, MISSILE) ? missile->name : "none"));
  auto f = [&](int field) { return n(frame::numField(r, field)); };
  gui::setCaption("lblMaxClass", "Weapon Class: " + f(WEAPON_CLASS));
  gui::setCaption("lblMaxBatts2", "Shield Batteries: " + f(SHIELD_BATTERIES));
  gui::setCaption("lblMaxRepair2", "Fuel Cells: " + f(FUEL_CELLS));
  gui::setCaption("lblCounter2", "Countermeasures: " + f(COUNTERMEASURES));
  gui::setCaption("lblAfter2", std::string("Afterburner: ") + (frame::numField(r, IMPULSE_BOOST) == 1 ? "yes" : "no"));
  gui::setCaption("lblEnergyS", frame::tr("Energy") + ": " + f(ENERGY));
  gui::setCaption("lblShieldsS", frame::tr("Shields") + ": " + f(SHIELDS));
  gui::setCaption("lblArmor", "Armor: " + f(HULL));
  gui::setCaption("lblTorpedoesS", "Missiles: " + f(TORPEDO_HOLD));
  gui::setCaption("lblSpeed", "Max Speed: " + f(MAX_SPEED));
  gui::setCaption("lblRangeS", "Sensor Range: " + f(SENSOR_RANGE));
  gui::setCaption("lblRecharge", "Recharge Rate: " + f(RECHARGE));
  gui::setCaption("lblTurn", "Turn Rate: " + f(TURN_RATE));
  gui::setCaption("lblAccel", "Accelerataion: " + f(ACCELERATION));
  gui::setCaption("lblCargoS", frame::tr("Cargo Space") + ": " + f(CARGO));
  slideIn();
}

// The step goes through browseShip, which picks the row to show next.
void browseShips(int step) { loadNewShip(browseShip(work().shipcounter, step), step); }

void shipSalesMenuPress(int cell) {
  if (cell == 1) {
    // BACK also chooses: an owned ship on view becomes the current one, while a ship not owned
    // leaves the choice alone. The setting is written before the window closes because closing
    // rebuilds the ship. The window's own close button skips this step.
    if (viewedOwned()) {
      frame::SettingsKeys(frame::app().mySettings).setCurrentShip(work().shipcounter);
      saveSettings();
    }
    closeWindowShipSales();
  } else if (cell == 2) {
    buyShip();
  } else if (cell == 3) {
    // Checked before the question is asked, and again in sellShip, which runs only after the
    // answer and a delay.
    if (!shipSellable(fleet(), work().shipcounter)) {
      showShipMessage("You cannot sell your only ship.");
      return;
    }
    // The offer is worked out from the list price by saleOffer; sellShip calls it again, so the
    // sum shown is the sum paid.
    showShipResponse(saleOffer(frame::numField(viewed(), frame::gship::PRICE)));
  }
}

void showShipResponse(double amount) {
  gui::ConfirmOptions c;
  c.titleIcon = 14;
  c.fadeIn = 500;
  c.title = "Sell Ship";
  c.text = "Sell this ship for $" + n(amount);
  c.buttons = {{"Yes", 15}, {"No", 16}};
  c.onButton = [](int button) {
    if (!hasSession()) return;
    session().play.pausemap = false;
    // Only Yes sells. The sale waits 100 ms because sellShip ends in a message box of its own,
    // which then opens after this handler has returned.
    if (button == 1) after(100, [] { sellShip(); });
  };
  gui::newConfirmBox("WIN_RESPONSE", c);
}

void showShipMessage(const char* text) {
  playNamed("commsbeep");
  // A notice this box replaces never sees its OK: its flag would stay set and
  // every later notice would be dropped.
  gui::destroy("WIN_MESSAGE");
  // The box below has no button handler and never clears the flag itself, so it must be down
  // before the box opens.
  if (hasSession()) session().windows.smessage = false;
  gui::ConfirmOptions c;
  c.titleIcon = 14;
  c.title = frame::tr("Notification");
  c.text = text;
  c.buttons = {{"Okay", 15}};
  gui::newConfirmBox("WIN_MESSAGE", c);
}

void buyShip() {
  // A ship already owned can't be bought twice, even if the BUY cell still sends its press.
  if (!gui::exists("WIN_SHIP_SALES") || viewedOwned()) return;
  double p = frame::numField(viewed(), frame::gship::PRICE);
  if (!shipAffordable(credits(), p)) {
    showShipMessage(frame::tr("Not enough credits to purchase ship!").c_str());
    return;
  }
  // Credits first, then the ship; a failed second save puts the credits back.
  frame::Table settings = frame::app().mySettings;
  // The keys write into the local copy, so the live settings stay untouched if the save is
  // refused.
  frame::SettingsKeys keys(settings);
  keys.setCredits(credits() - p);
  keys.setCurrentShip(work().shipcounter);
  frame::Table ships = fleet();
  frame::setField(ships[size_t(work().shipcounter - 1)], frame::gship::OWNED, "yes");
  // The new balance, the current ship and the ownership mark are saved together: neither a paid
  // ship without ownership nor an unpaid one can result.
  if (!frame::saveAllOrNothing({{frame::Record::settings, std::move(settings)}, {frame::Record::galacticFleet, ships}})) {
    showShipMessage(purchaseNotSaved().c_str());
    return;
  }
  // Reached only after a successful save, so the selection and the captions never show a purchase
  // that was turned down.
  frame::app().shipselect = work().shipcounter;
  gui::setCaption("lblCredit", n(credits()));
  gui::setCaption("lblCreditsShip", n(credits()));
  gui::setCaption("lblPrice", frame::tr("Price: $ OWNED"));
  cells(99, false, 100, true);
  showShipMessage(frame::tr("Congratulations: Ship purchased!").c_str());
}

void sellShip() {
  // The window may have closed or the fleet changed since the question was asked, so both are
  // checked again.
  if (!gui::exists("WIN_SHIP_SALES") || !shipSellable(fleet(), work().shipcounter)) return;
  double price = frame::numField(viewed(), frame::gship::PRICE);
  frame::Table settings = frame::app().mySettings;
  frame::SettingsKeys keys(settings);
  keys.setCredits(credits() + saleOffer(price));
  frame::Table ships = fleet();
  frame::setField(ships[size_t(work().shipcounter - 1)], frame::gship::OWNED, "no");
  // Works on the copy in which the sold ship is already marked "no", so it must follow that
  // change; the ship to fly is then picked from what is left.
  int flown = flownAfterSale(ships, currentShipIndex());
  keys.setCurrentShip(flown);
  if (!frame::saveAllOrNothing({{frame::Record::settings, std::move(settings)}, {frame::Record::galacticFleet, ships}})) {
    showShipMessage(SALE_NOT_SAVED);
    return;
  }
  frame::app().shipselect = flown;
  gui::setCaption("lblCredit", n(credits()));
  gui::setCaption("lblCreditsShip", n(credits()));
  // Back to the list price, which is what buying the ship again would cost, not the sum just
  // received.
  gui::setCaption("lblPrice", frame::tr("Price") + ": $ " + n(price));
  cells(100, true, 101, false);
  showShipMessage("Ship has been sold.");
}

// Every way out of the window comes through here. Without a player picture or a tile map there is
// nothing to rebuild, and only the settings are reloaded.
void closeWindowShipSales() {
  endSlide();
  auto& s = session();
  if (s.ship.player && s.sector.tileMap) {
    auto old = s.ship.player;
    // Position, heading and scale are read first because makeShipPicture puts a new picture in
    // s.ship.player.
    float x = old->x, y = old->y, rot = old->rotation, sx = old->xScale, sy = old->yScale;
    // The physics body leaves the world before its picture is taken off the map, so no body is
    // left behind for the old hull.
    if (s.sector.world) s.sector.world->removeBody(*old);
    s.sector.tileMap->removeFromMap(old, true);
    makeShipPicture({x, y});
    // The new hull takes the old one's place as it lay: docked size and heading.
    s.ship.player->setScale(sx, sy);
    s.ship.player->rotation = rot;
    bringPlayerAboard();
  }
  // Run whether or not the picture was rebuilt, so the session's ship values follow the choice
  // made here.
  loadShipSettings();
  gui::destroy("WIN_SHIP_SALES");
}

}  // namespace galactic
