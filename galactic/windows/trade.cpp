/*
 * Runs the trade window and the cargo window, which both show and change the one hold kept in the
 * app state. Opening either window loads the hold; choosing a lot or a good then fills the
 * session's working values, from which the slider, the figures and the BUY/SELL button are
 * refreshed. A press checks those values again, builds the changed hold as a copy and saves it,
 * and the widgets are redrawn only after the save succeeds. Lots are chosen by their place in the
 * list, counted from 1, so the list rows must stay in step with the hold.
 */
#include "galactic/windows/trade.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/common.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/world/ship_figures.h"
#include "galactic/windows/notice.h"
#include "galactic/windows/saving.h"
#include "galactic/windows/trade_rules.h"

namespace galactic {

namespace {

// The window's working values: the session's, so each visit starts them fresh.
auto& work() { return session().windows.trade; }

std::string n(double v) { return eng::formatNumber(v); }
frame::Table& hold() { return frame::app().myCargo; }

}  // namespace

// A hold that cannot be read, or whose lots cannot be real, counts as empty,
// but the file is set aside first: the next trade would otherwise write over
// what the player had.
void loadHold() {
  auto loaded = frame::loadTable2Status(frame::files::CARGO);
  if (loaded.table && loaded.table->is_array() && holdIsReal(*loaded.table)) {
    hold() = std::move(*loaded.table);
    return;
  }
  // No file: the hold as last saved is the one held.
  if (loaded.status == frame::LoadStatus::missing || loaded.status == frame::LoadStatus::empty) return;
  // A table that decoded but failed the checks above is set aside here too, not just files that
  // could not be decoded.
  if (loaded.table || loaded.status == frame::LoadStatus::undecodable ||
      loaded.status == frame::LoadStatus::notATable) {
    if (frame::setAsideAsBad(frame::files::CARGO))
      eng::logLine(std::string(frame::files::CARGO) + " is damaged; kept as " + frame::files::CARGO + ".bad");
  }
  hold() = frame::Table::array();
}

namespace {

// The hold and the settings record of a trade, saved together or not at all.
bool saveTrade(const frame::Table& newHold, double creditsAfter) {
  // Works on a copy, so a failed save leaves the live settings alone. On success the callers
  // redraw from hold() and credits() at once, so they rely on the save having put the new records
  // into the app state.
  frame::Table settings = frame::app().mySettings;
  settings["tradesMade"] = frame::numKey(settings, "tradesMade") + 1;
  frame::SettingsKeys(settings).setCredits(creditsAfter);
  return frame::saveAllOrNothing({{frame::Record::cargo, newHold}, {frame::Record::settings, std::move(settings)}});
}

// The sign of a table price only tells whether the place has the good on sale, so it is dropped
// here: -12 and 12 both give 12. An unknown number or a missing price row gives 0, which
// chooseGood takes as not tradable.
double placePrice(int k) { return work().trade.prices && k >= 1 && k <= 38 ? std::fabs(work().trade.prices->price(k)) : 0; }
// No ship's hold is bigger, whatever its fleet row says.
double freeRoom() { return std::min(session().ship.maxcargo, largestHold()) - holdInUse(hold()); }

// A lot shows the name of its commodity, not whatever text its file holds.
std::string lotName(const frame::Table& lot) {
  const auto* c = session().content ? session().content->commodity(lotCommodity(lot, 2)) : nullptr;
  return c ? c->name : "";
}

// Both windows name their bar CARGO_BAR and their list LST_CARGO, so this one call serves trading
// and jettisoning alike.
void setFill() { gui::setValue("CARGO_BAR", fillRatio(hold(), session().ship.maxcargo)); }
gui::ProgressOptions fillBar() {
  gui::ProgressOptions p;
  p.value = fillRatio(hold(), session().ship.maxcargo);
  p.formatter = fillText;
  return p;
}

// With placePrices set, each lot shows what this place pays per unit; otherwise it shows the
// figure stored in the lot's own field 4. Each row carries the commodity number as its data.
void fillHoldList(bool placePrices) {
  std::vector<gui::ListRow> rows;
  for (const auto& lot : hold()) {
    int k = lotCommodity(lot, 2);
    std::string cap = n(lotQuantity(lot)) + " " + lotName(lot);
    cap += placePrices ? " ($ " + n(placePrice(k)) + " each)" : " $ " + n(frame::numField(lot, 4));
    rows.push_back({128 + lotCommodity(lot, 1), cap, std::to_string(k)});
  }
  gui::setRows("LST_CARGO", rows);
}

void showCreditsText() {
  gui::setText("TXT_CREDITS", "CARGO|CREDITS $ " + n(credits()));
  gui::setCaption("lblCredit", " " + n(credits()));
}

// The slider has no settable range, so a new range is a new slider.
void makeSlider(double max, double value, bool enabled) {
  gui::destroy("sliderQuantity");
  gui::SliderOptions s;
  s.x = "35%";
  s.y = "24%";
  s.width = "30%";
  s.min = 1;
  // Keeps the range valid when there is no room or an empty lot: a max of 0 becomes 1, equal to
  // min.
  s.max = std::max(1.0, max);
  s.value = value;
  s.step = 1;
  s.bubble = false;
  s.enabled = enabled;
  s.onChange = [](const gui::Event& e) { setTradeQuantity(e.value); };
  gui::newSlider("sliderQuantity", "WIN_TRADE", s);
}

void showFigures() {
  // A negative itemNum means nothing has been chosen yet, so there is nothing to price.
  if (work().trade.itemNum < 0) return;
  auto sum = tradeSum(work().trade.price, work().trade.quantity, work().trade.rate, work().trade.selling);
  gui::setCaption("lblPriceEa", n(work().trade.price));
  gui::setCaption("lblQuantity", n(work().trade.quantity));
  gui::setCaption("lblTarrifAmout", n(sum.tariff));
  gui::setCaption("lblTotal", n(sum.total));
  // Selling only needs a chosen lot. Buying needs at least one unit, whole units that fit and
  // enough credits: with 7.6 of room, 7 can be bought but 8 cannot. The room is clamped at 0
  // because a hold fuller than the ship's limit makes it negative.
  if (work().trade.selling)
    gui::setEnabled("CMD_BUYSELL", work().trade.num > 0);
  else
    gui::setEnabled("CMD_BUYSELL", work().trade.quantity >= 1 &&
                                       work().trade.quantity <= std::floor(std::max(0.0, freeRoom())) &&
                                       credits() >= sum.total);
}

// The hint is cleared when no place is found, so the last commodity's hint does not linger.
void showBestPrice(int k) {
  auto b = bestPrice(*session().content, k);
  std::string hint;
  if (b.place) {
    const auto* sn = session().content->sectorName(b.place->sector);
    hint = "Best price $" + n(b.value) + " at " + b.place->name + " in " + (sn ? sn->name : "") + " sector.";
  }
  gui::setCaption("LBL_BESTPRICE", hint);
}

gui::LabelOptions label(const char* x, const char* y, const std::string& caption, float size = 16) {
  gui::LabelOptions l;
  l.x = x;
  l.y = y;
  l.caption = caption;
  l.fontSize = size;
  return l;
}

}  // namespace

void showWindowTrade() {
  if (gui::exists("WIN_TRADE")) return;
  auto& s = session();
  int id = s.windows.objectSelect.id;
  const MapObjectRow* row = s.content ? s.content->mapObject(currentSector(), id) : nullptr;
  if (!row) return;
  // The hold must be loaded before the list and the fill bar below are built from it.
  loadHold();
  const TradeMatrixRow* prices = s.content->tradeRowFor(id);
  if (!prices) return;
  // Drops any choice left from an earlier visit, so the handlers do nothing until a lot or good is
  // picked here.
  work().trade = TradeWork{};
  work().trade.placeId = id;
  work().trade.prices = prices;
  work().trade.rate = tariffRate(frame::SettingsKeys(frame::app().mySettings).perObject("missionComplete", id),
                          currentSector());

  gui::WindowOptions w;
  w.width = "100%";
  w.height = "90%";
  w.caption = "Trade with " + row->name;
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeWindowTrade(); };
  gui::newWindow("WIN_TRADE", {}, w);

  gui::TextBoxOptions tc;
  tc.x = "2%";
  tc.y = "2%";
  tc.width = "30%";
  tc.fontSize = 16;
  tc.text = "CARGO|CREDITS $" + n(credits());
  gui::newTextBox("TXT_CREDITS", "WIN_TRADE", tc);
  gui::ListOptions lc;
  lc.x = "2%";
  lc.y = "17%";
  lc.width = "30%";
  lc.height = "62%";
  lc.fontSize = 14;
  lc.onSelect = [](const gui::Event& e) { chooseHoldLot(e.index); };
  gui::newList("LST_CARGO", "WIN_TRADE", lc);
  fillHoldList(true);
  auto bar = fillBar();
  bar.x = "2%";
  bar.y = "82%";
  bar.width = "30%";
  gui::newProgressBar("CARGO_BAR", "WIN_TRADE", bar);

  gui::newLabel("lblCommodityName", "WIN_TRADE", label("35%", "4%", "", 18));
  gui::newLabel("lblQuantityCaption", "WIN_TRADE", label("35%", "15%", "Quantity: "));
  gui::newLabel("lblQuantity", "WIN_TRADE", label("52%", "15%", "1"));
  // Disabled until something is chosen; chooseHoldLot and chooseGood replace it with one of the
  // right range.
  makeSlider(s.ship.maxcargo, 1, false);
  gui::newLabel("lblPriceEaLabel", "WIN_TRADE", label("35%", "36%", "Price each $"));
  gui::newLabel("lblPriceEa", "WIN_TRADE", label("52%", "36%", "0"));
  gui::newLabel("lblTarrif", "WIN_TRADE", label("35%", "45%", "Tarrif: $ "));
  // Shows the tariff rate as a percentage at first; once something is chosen, showFigures puts the
  // tariff in credits here.
  gui::newLabel("lblTarrifAmout", "WIN_TRADE", label("52%", "45%", std::to_string(work().trade.rate) + "%"));
  gui::newLabel("lblTotalLabel", "WIN_TRADE", label("35%", "54%", "Total: $"));
  gui::newLabel("lblTotal", "WIN_TRADE", label("52%", "54%", "0"));
  gui::ButtonOptions b;
  b.x = "35%";
  b.y = "66%";
  b.width = "30%";
  b.caption = "BUY";
  b.icon = 81;
  b.enabled = false;
  b.onRelease = [](const gui::Event&) { pressBuySell(); };
  gui::newButton("CMD_BUYSELL", "WIN_TRADE", b);

  gui::TextBoxOptions td;
  td.x = "68%";
  td.y = "2%";
  td.width = "30%";
  td.fontSize = 16;
  td.text = "PLANET|INVENTORY";
  gui::newTextBox("TXT_DESC2", "WIN_TRADE", td);
  gui::ListOptions lp;
  lp.x = "68%";
  lp.y = "17%";
  lp.width = "30%";
  lp.height = "70%";
  lp.fontSize = 14;
  // A negative price marks a good this place has on sale: -12 is listed as $ 12. Goods with a
  // price of 0 or more are left out of this list.
  for (int k = 1; k <= 38; ++k)
    if (prices->price(k) < 0) {
      const auto* c = s.content->commodity(k);
      lp.rows.push_back({128 + k, (c ? c->name : "") + " ($ " + n(-prices->price(k)) + ")", std::to_string(k)});
    }
  // The commodity number comes from the row's data and not from its index, because skipped goods
  // make the two differ.
  lp.onSelect = [](const gui::Event& e) { chooseGood(std::atoi(e.data.c_str())); };
  gui::newList("LST_PLANET", "WIN_TRADE", lp);
  auto best = label("2%", "91%", "", 15);
  best.width = "96%";
  best.align = "center";
  gui::newLabel("LBL_BESTPRICE", "WIN_TRADE", best);
}

void chooseHoldLot(int place) {
  if (!gui::exists("WIN_TRADE") || place < 1 || size_t(place) > hold().size()) return;
  // Clearing the other list keeps one selection at a time, matching the single set of working
  // values.
  gui::clearSelection("LST_PLANET");
  const auto& lot = hold()[size_t(place - 1)];
  work().trade.num = place;
  work().trade.itemNum = lotCommodity(lot, 2);
  work().trade.selling = true;
  work().trade.price = placePrice(work().trade.itemNum);
  double held = lotQuantity(lot);
  gui::setCaption("CMD_BUYSELL", "SELL");
  gui::setIcon("CMD_BUYSELL", 80);
  // The whole lot is offered at first. The slider can lower that only when more than one unit is
  // held.
  work().trade.quantity = held;
  makeSlider(held, std::max(1.0, held), held > 1);
  showFigures();
  showBestPrice(work().trade.itemNum);
}

void chooseGood(int k) {
  if (!gui::exists("WIN_TRADE") || placePrice(k) == 0) return;
  gui::clearSelection("LST_CARGO");
  work().trade.num = 0;
  work().trade.itemNum = k;
  work().trade.selling = false;
  work().trade.price = placePrice(k);
  const auto* c = session().content->commodity(k);
  gui::setCaption("lblCommodityName", (c ? c->name : "") + " ($ " + n(work().trade.price) + ")");
  gui::setCaption("CMD_BUYSELL", "BUY");
  gui::setIcon("CMD_BUYSELL", 81);
  // Starts from as much as the room allows, whatever it costs. If the credits fall short,
  // showFigures keeps BUY disabled until the slider is moved down to an affordable quantity.
  double f = buyableQuantity(freeRoom(), freeRoom());
  work().trade.quantity = f;
  makeSlider(f, std::max(1.0, f), f > 1);
  showFigures();
  showBestPrice(k);
}

void setTradeQuantity(double q) {
  if (!gui::exists("WIN_TRADE") || work().trade.itemNum < 0) return;
  work().trade.quantity = q;
  showFigures();
}

void pressBuySell() {
  if (!gui::exists("WIN_TRADE") || work().trade.itemNum < 0) return;
  int k = work().trade.itemNum;
  if (!work().trade.selling) {
    // The room is checked at the press: a bigger choice made earlier may no longer fit.
    double q = buyableQuantity(work().trade.quantity, freeRoom());
    auto sum = tradeSum(work().trade.price, q, work().trade.rate, false);
    // Only the quantity whose total is on screen is ever charged.
    if (q < 1 || q != work().trade.quantity || credits() < sum.total) {
      gui::setEnabled("CMD_BUYSELL", false);
      return;
    }
    const auto* c = session().content->commodity(k);
    // The purchase is built on a copy, so when the save fails the live hold is untouched and the
    // message is all that happens.
    frame::Table after = hold();
    mergeLot(after, makeLot(k, c ? c->name : "", work().trade.price, q));
    if (!saveTrade(after, credits() - sum.total)) {
      showMessage(purchaseNotSaved());
      return;
    }
    showCreditsText();
    fillHoldList(false);
    setFill();
    // The room has shrunk by the purchase, so the quantity and the slider's range are worked out
    // afresh from what is left.
    double f = buyableQuantity(freeRoom(), freeRoom());
    work().trade.quantity = f;
    makeSlider(f, std::max(1.0, f), f > 1);
    showFigures();
    // Must come after showFigures, which may have enabled the button again. Another purchase
    // therefore takes a new choice or a move of the slider, not just a second press.
    gui::setEnabled("CMD_BUYSELL", false);
    return;
  }
  // The place is 0 once a sale is done, so a further press sells nothing until a lot is chosen
  // again.
  if (work().trade.num < 1 || size_t(work().trade.num) > hold().size()) return;
  double held = lotQuantity(hold()[size_t(work().trade.num - 1)]);
  double q = work().trade.quantity;
  // Written as a negated test so that a quantity that is not a number is refused as well.
  if (!(q > 0) || q > held) {
    gui::setEnabled("CMD_BUYSELL", false);
    return;
  }
  auto sum = tradeSum(work().trade.price, q, work().trade.rate, true);
  frame::Table after = hold();
  takeFromLot(after, work().trade.num, q);
  if (!saveTrade(after, credits() + sum.total)) {
    showMessage(SALE_NOT_SAVED);
    return;
  }
  // Selling 5 of 20 changes the lot's caption, so the list is refilled; selling all 20 removes its
  // row. Either way the rows still match the places in the hold, and the old place is needed here
  // before it is reset.
  if (q < held) fillHoldList(false);
  else gui::deleteRow("LST_CARGO", work().trade.num);
  showCreditsText();
  // itemNum keeps its value, so moving the slider still refreshes the figures, but with num at 0
  // showFigures leaves SELL disabled.
  work().trade.num = 0;
  gui::setCaption("CMD_BUYSELL", "SELL");
  gui::setEnabled("CMD_BUYSELL", false);
  for (const char* l : {"lblQuantity", "lblPriceEa", "lblTotal", "lblTarrifAmout"}) gui::setCaption(l, "0");
  setFill();
  gui::setCaption("LBL_BESTPRICE", "");
}

void closeWindowTrade() {
  gui::setCaption("lblCredit", "  " + n(credits()));
  gui::destroy("WIN_TRADE");
  updateCargo();
}

void showCargoWindow() {
  if (gui::exists("WIN_CARGO")) return;
  gui::WindowOptions w;
  w.x = "center";
  // Just above the screen's foot, so its lower border shows.
  w.y = "54%";
  w.width = "60%";
  w.height = "45%";
  w.caption = "Cargo";
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeCargoWindow(); };
  gui::newWindow("WIN_CARGO", {}, w);
  loadHold();
  // Forgets the lot picked in an earlier visit, in step with the Jettison button starting
  // disabled.
  work().cargoNum = 0;
  gui::ListOptions l;
  l.x = "2%";
  l.y = "2%";
  l.width = "96%";
  l.height = "70%";
  l.fontSize = 14;
  for (const auto& lot : hold())
    l.rows.push_back({128 + lotCommodity(lot, 1), " " + lotName(lot) + " :  " + n(lotQuantity(lot)),
                      std::to_string(lotCommodity(lot, 2))});
  l.onSelect = [](const gui::Event& e) { chooseCargoLot(e.index); };
  gui::newList("LST_CARGO", "WIN_CARGO", l);
  gui::ButtonOptions b;
  b.x = "2%";
  b.y = "78%";
  b.width = "40%";
  b.height = "18%";
  b.caption = "Jettison";
  b.icon = 1;
  b.enabled = false;
  b.onRelease = [](const gui::Event&) { jettisonItem(); };
  gui::newButton("CMD_JETTISON", "WIN_CARGO", b);
  auto bar = fillBar();
  bar.x = "50%";
  bar.y = "80%";
  bar.width = "48%";
  gui::newProgressBar("CARGO_BAR", "WIN_CARGO", bar);
}

void chooseCargoLot(int place) {
  if (!gui::exists("WIN_CARGO") || place < 1 || size_t(place) > hold().size()) return;
  work().cargoNum = place;
  gui::setEnabled("CMD_JETTISON", true);
}

// Throws away the whole lot, not part of it. Only the cargo record is saved, since neither credits
// nor trade count change.
void jettisonItem() {
  if (!gui::exists("WIN_CARGO") || work().cargoNum < 1 || size_t(work().cargoNum) > hold().size()) return;
  frame::Table after = hold();
  after.erase(after.begin() + (work().cargoNum - 1));
  if (!frame::saveAllOrNothing({{frame::Record::cargo, std::move(after)}})) {
    showMessage("Your cargo could not be saved. Nothing was thrown away.");
    return;
  }
  // The row is deleted by the same place that was erased from the hold, so it must happen before
  // the place is reset. Later lots move up by one in both.
  gui::deleteRow("LST_CARGO", work().cargoNum);
  work().cargoNum = 0;
  setFill();
  gui::setEnabled("CMD_JETTISON", false);
}

void closeCargoWindow() {
  updateCargo();
  gui::destroy("WIN_CARGO");
}

}  // namespace galactic
