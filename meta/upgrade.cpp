/*
 * Lets the player buy upgrade levels for one fleet ship and rename it. The constructor loads the
 * fleet, the catalogue and the ship's position; create() then builds the widgets and shows the
 * first kind. A kind button calls showUpgrade, which sets kind_, and the buy button later acts on
 * that kind_ through buyUpgrade. A purchase changes the held fleet and catalogue copies and saves
 * them with the settings, putting the copies back when the save fails. The typed name is read and
 * stored only on BACK.
 */
#include "meta/upgrade.h"

#include <algorithm>
#include <array>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/saving.h"
#include "frame/shipselect.h"
#include "frame/spoke_header.h"
#include "frame/translations.h"
#include "meta/spoke.h"
#include "meta/upgrade_catalogue.h"
#include "meta/upgrade_shop.h"

namespace meta {

namespace {

using frame::PlayerRecords;
using frame::Record;
using frame::tr;

// Button captions; kind 5's stays English in every language.
constexpr std::array<const char*, UPGRADE_KINDS> KIND_CAPTIONS = {
    "Energy", "Shields", "Warp", "Torpedoes", "Lasers", "Rate of Fire", "Battle Computer", "Impulse Drive", "Range",
    "Cargo Space"};
std::string kindCaption(int k) { return k == 5 ? "Lasers" : tr(KIND_CAPTIONS[size_t(k - 1)]); }

// A character outside ASCII added here could be cut in half by storedShipName, which counts bytes.
constexpr char NAME_CHARS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";

std::string toggleName(int k) { return "btnToggle" + std::to_string(k); }
std::string iconName(int k) { return "icon" + std::to_string(k); }

class UpgradeScene : public eng::Scene {
public:
  // The load step.
  UpgradeScene() {
    auto& a = frame::app();
    button_.load("sounds/button.mp3");
    // The hub writes "sh.json" before its menu works; the held copy stands
    // in should it have gone since.
    fleet_ = PlayerRecords::fresh(Record::fleet).value_or(a.myShips);
    catalogue_ = loadCatalogue();
    ship_ = frame::flownSectorShip(a.shipselect, fleet_);
  }

  void create() override;
  void destroy() override;

  void loadShip(int s);
  void showUpgrade(int k);
  void buyUpgrade();
  void upgrademenuPress(int i);
  void showUpgradeMessage(const std::string& text) { showSpokeMessage(text, "OK", beep_); }

private:
  // Ship 3, kind 4 is row 24, held at array index 23. The pointer leads into catalogue_ itself, so
  // what buyUpgrade writes through it is what gets saved. Null when the catalogue is too short or
  // the row is not a list.
  Table* row(int k) {
    int i = catalogueIndex(ship_, k);
    return i <= int(catalogue_.size()) && catalogue_[size_t(i - 1)].is_array() ? &catalogue_[size_t(i - 1)] : nullptr;
  }
  void showLines(const UpgradeLines& l);
  void leave(const std::string& to);

  Table fleet_, catalogue_;
  // Both count from 1; kind_ is the kind last shown and so the one the buy button buys.
  int ship_ = 1, kind_ = 1;
  float W_ = 0, H_ = 0;
  frame::ScreenSound button_;  // BACK plays it as the scene goes
  eng::SoundPtr beep_, warp_;
  eng::SpritePtr sprite_;
  bool leaving_ = false;
};

// Button callbacks look the scene up at each release instead of holding a pointer, so one that
// fires after the scene has gone finds null and stops.
UpgradeScene* shop() { return dynamic_cast<UpgradeScene*>(eng::rt().scenes().find("upgrade")); }

void UpgradeScene::create() {
  W_ = float(eng::rt().content().width);
  H_ = float(eng::rt().content().height);
  const float g = gui::GUIScale();
  // Below the full GUI scale so that two columns of kinds and the centred
  // buy button share even the narrowest screen.
  const float S = std::min(g * 0.62f, W_ / 1000.f);
  const float m = 10;

  auto bg = eng::newImageRect(&view(), "images/sdback.jpg", W_, H_ * 1.3f);
  bg->name = "upgradeBackground";
  bg->x = W_ / 2;
  bg->y = H_ / 2;
  beep_ = eng::loadSound("sounds/commsbeep.mp3");
  warp_ = eng::loadSound("sounds/warpstop.mp3");

  gui::LabelOptions cls;
  cls.x = m;
  cls.y = m;
  cls.fontSize = 20;
  cls.scale = S;
  cls.shadow = true;
  gui::newLabel("lblShip2", view(), cls);

  gui::TextInputOptions name;
  name.x = m;
  name.y = m + 30 * S;
  name.width = 350;
  name.scale = S;
  name.fontSize = 22;
  name.color = gui::Color{1, 1, 0, 1};
  name.allowed = NAME_CHARS;
  name.notEmpty = true;
  name.keyboardHeight = "50%";
  name.keyboardFontSize = 20;
  gui::newTextInput("lblName", view(), name);

  float btn = 40 * g;
  frame::addCurrencyLabels(view(), "2", W_ - btn - 14 * g, frame::storedCurrencies());
  frame::addCrystalButton(view(), "2", W_ - btn - 8 * g, [] {
    if (auto* s = shop()) s->leave("buy");
  });

  const float bw = 190 * S, bh = 40 * S, bar = 52 * S;
  for (int k = 1; k <= UPGRADE_KINDS; ++k) {
    bool left = k <= 5;
    // Kinds 1 to 5 go down the left column, 6 to 10 down the right. Kind 7 is in the second place
    // on the right, centred at 0.42 + 0.08 = 0.5 of the height; taking off half of bh gives the
    // top edge.
    float y = H_ * (0.42f + 0.08f * float((k - 1) % 5)) - bh / 2;
    gui::ButtonOptions b;
    b.width = 190;
    b.height = 40;
    b.scale = S;
    b.fontSize = 17;
    b.caption = kindCaption(k);
    b.x = left ? m : W_ - m - bar - 6 - bw;
    b.y = y;
    b.onRelease = [k](const gui::Event&) {
      auto* s = shop();
      if (!s) return;
      gui::setCaption("btnUpgradeName", tr("Upgrade") + " " + kindCaption(k));
      s->showUpgrade(k);
    };
    gui::newButton(toggleName(k), view(), b);

    gui::LabelOptions icon;
    icon.x = left ? m + bw + 6 : W_ - m - bar;
    icon.y = y;
    icon.scale = 1;
    // The bar starts at icon 49; showUpgrade and buyUpgrade set 49 plus the level bought, so three
    // levels give 52.
    icon.icon = 49;
    icon.iconSize = bar;
    icon.height = bh;
    // A dark plate, beneath the bar, keeps it readable over the metal backdrop.
    auto plate = eng::newRect(&view(), icon.x.value + bar / 2, y + bh / 2, bar + 6 * S, bh);
    plate->setFillColor(0.02f, 0.04f, 0.08f, 0.8f);
    plate->setStrokeColor(0.25f, 0.55f, 0.8f, 0.6f);
    plate->strokeWidth = 1;
    plate->cornerRadius = 4 * S;
    gui::newLabel(iconName(k), view(), icon);
  }

  gui::ButtonOptions buy;
  buy.width = 400;
  buy.height = 60;
  buy.scale = S;
  buy.fontSize = 32;
  buy.x = W_ / 2 - 200 * S;
  buy.y = H_ * 0.6f - 30 * S;
  buy.onRelease = [](const gui::Event&) {
    if (auto* s = shop()) s->buyUpgrade();
  };
  gui::newButton("btnUpgradeName", view(), buy);

  const float centreW = W_ - 2 * (m + bw + bar + 12);
  auto line = [&](const char* n, float y, float font, bool yellow) {
    gui::LabelOptions o;
    o.width = centreW / S;
    o.x = W_ / 2 - centreW / 2;
    o.y = H_ * y - font * S * 0.65f;
    o.scale = S;
    o.fontSize = font;
    o.align = "center";
    o.shadow = true;
    if (yellow) o.color = gui::Color{1, 1, 0, 1};
    gui::newLabel(n, view(), o);
  };
  line("lblLevels", 0.72f, 32, false);
  line("lblUpgradeDesc", 0.79f, 22, true);
  line("lblUpgradeCost", 0.88f, 24, false);

  gui::IconBarOptions menu;
  menu.x = 0;
  menu.y = "bottom";
  menu.width = "15%";
  menu.height = 110;
  menu.scale = S;
  menu.iconSize = 48;
  menu.textSize = 20;
  menu.cells = {{62, tr("BACK"), true}};
  menu.onRelease = [](const gui::Event& e) {
    if (auto* s = shop()) s->upgrademenuPress(e.index);
  };
  gui::newIconBar("MBAR1", view(), menu);

  // These calls fill widgets by name, so they come after the last widget is made. showUpgrade
  // leaves the buy button's caption alone, hence the separate setCaption.
  loadShip(ship_);
  gui::setCaption("btnUpgradeName", tr("Upgrade Energy"));
  showUpgrade(1);
}

void UpgradeScene::loadShip(int s) {
  if (warp_) eng::playSound(warp_, {}, eng::Owners(lifetime()));
  const Table& r = frame::rowAt(fleet_, s);
  gui::setCaption("lblShip2", frame::shipClass(r));
  gui::setText("lblName", frame::shipName(r));
  if (sprite_) sprite_->removeSelf();
  std::string fleet = frame::textKey(frame::app().mySettings, "fleet", "Auroran");
  auto sheet = eng::newImageSheet(frame::fleetSheetPath(fleet), 128, 128, 160);
  // The sheet's 160 frames give each of 20 ships eight, of which the first four are played: ship 1
  // uses frames 1 to 4, ship 3 frames 17 to 20.
  sprite_ = eng::newSprite(&view(), sheet, {eng::SpriteSequence{"ship", 8 * s - 7, 4, {}, 2500, 0}});
  sprite_->name = "upgradeShip";
  sprite_->setSequence("ship");
  sprite_->play();
  sprite_->x = -W_ / 2;
  sprite_->y = H_ / 2.7f;
  sprite_->setScale(1.5f, 1.5f);
  eng::TransitionParams p;
  p.x = W_ / 2;
  p.time = 300;
  eng::transitionTo(sprite_, p, eng::Owners(lifetime()));
}

void UpgradeScene::showLines(const UpgradeLines& l) {
  gui::setCaption("lblLevels", l.levels);
  gui::setCaption("lblUpgradeDesc", l.desc);
  gui::setCaption("lblUpgradeCost", l.cost);
  gui::setEnabled("btnUpgradeName", l.canBuy);
}

void UpgradeScene::showUpgrade(int k) {
  kind_ = k;
  const Table* r = row(k);
  // A missing row is shown as an empty one: it reads as no levels, so the buy button ends up
  // disabled.
  static const Table EMPTY = Table::array();
  const Table& rr = r ? *r : EMPTY;
  gui::setIcon(iconName(k), 49 + upgradeState(rr).bought);
  showLines(describeUpgrade(rr));
}

void UpgradeScene::buyUpgrade() {
  if (leaving_) return;
  Table* r = row(kind_);
  if (!r) return;
  UpgradeState st = upgradeState(*r);
  auto before = PlayerRecords::fresh(Record::settings);
  // Without a settings record the credits count as 0, so a level with a price above 0 already
  // stops at tooFewCredits.
  double credits = before ? frame::SettingsView(*before).credits() : 0;
  switch (checkPurchase(st, levelPrice(*r, st.bought + 1), credits)) {
    case PurchaseCheck::maxed: showUpgradeMessage(tr("Maximum upgrade already purchased!")); return;
    case PurchaseCheck::tooFewCredits: showUpgradeMessage(tr("Not enough credits to purchase upgrade!")); return;
    case PurchaseCheck::ok: break;
  }
  // The hub writes the record before its menu works; should it have become
  // unreadable since, nothing is charged or delivered.
  if (!before) {
    showUpgradeMessage(tr("The purchase could not be saved. Nothing was charged."));
    return;
  }
  // Must run before the new count is written into the row, since it takes the next level from the
  // count stored there.
  UpgradePurchase p = applyPurchase(*r, credits);

  // Credits, the level and the ship's bonus are saved together or not at
  // all, so nothing is charged undelivered.
  Table settings = *before;
  frame::SettingsKeys(settings).setCredits(p.credits);
  // r points into catalogue_, so one row is enough to undo that change; the fleet is copied whole
  // because the loop below may lengthen it.
  Table oldRow = *r, oldFleet = fleet_;
  (*r)[upgrade::BOUGHT - 1] = p.bought;
  while (fleet_.size() < size_t(ship_)) fleet_.push_back(Table::array());
  // Overwrites the field instead of adding to it, because a level's bonus is already the total up
  // to that level.
  frame::setField(fleet_[size_t(ship_ - 1)], frame::ship::bonusField(kind_), frame::numberValue(p.bonus));
  if (!frame::saveAllOrNothing({{frame::fileOf(Record::settings), std::move(settings)},
                                {frame::files::UPGRADES, catalogue_},
                                {frame::fileOf(Record::fleet), fleet_}})) {
    *r = std::move(oldRow);
    // Kept as changed, the held fleet would carry the unpaid bonus into the file on BACK, which
    // writes fleet_ whole.
    fleet_ = std::move(oldFleet);
    showUpgradeMessage(tr("The purchase could not be saved. Nothing was charged."));
    return;
  }
  showLines(afterPurchase(*r));
  gui::setIcon(iconName(kind_), 49 + p.bought);
  frame::setCurrencyLabel("lblCredits", "2", eng::formatNumber(p.credits));
  showUpgradeMessage(tr("Upgrade purchased!"));
}

void UpgradeScene::upgrademenuPress(int i) {
  if (i != 1 || leaving_) return;
  button_.play();
  std::string name = storedShipName(gui::text("lblName"));
  // An empty name, or a ship without a row, keeps the stored name; the fleet is written either
  // way.
  if (!name.empty() && size_t(ship_) <= fleet_.size())
    frame::setField(fleet_[size_t(ship_ - 1)], frame::ship::NAME, name);
  PlayerRecords::write(Record::fleet, fleet_);
  leave("shipselect");
}

void UpgradeScene::leave(const std::string& to) {
  leaveOnce(leaving_, "upgrade", to);
  // Nothing after this: the scene may be gone.
}

// Widgets made through gui are destroyed by name, so one added in create() needs its name here
// too. The background, the plates and the ship sprite are drawn straight into view() and are not
// listed.
void UpgradeScene::destroy() {
  gui::closeKeyboard();
  for (const char* n : {"lblShip2", "lblName", "lblCrystals2", "lblCredits2", "lblPrestige2", "btnGetCrystals2", "MBAR1",
                        "lblUpgradeCost", "lblUpgradeDesc", "lblLevels", "btnUpgradeName"})
    gui::destroy(n);
  for (int k = 1; k <= UPGRADE_KINDS; ++k) {
    gui::destroy(toggleName(k));
    gui::destroy(iconName(k));
  }
  eng::disposeSound(beep_);
  eng::disposeSound(warp_);
  button_.release();
}

}  // namespace

void registerUpgradeScene() {
  eng::rt().scenes().registerScene("upgrade", [] { return std::make_unique<UpgradeScene>(); });
}

}  // namespace meta
