/*
 * Lets the player browse the fleet, rename and buy ships, and choose the one to fly. shipcounter_,
 * counted from 1, is the position that browsing, renaming, buying and the sprite work on. browse()
 * moves it and loadShip() sets the texts at once, while the sprite changes through a flight out
 * and loadnewShip(). Renames are saved as they are typed, a purchase saves credits and ship
 * together, and BACK records the ship in view as the current one if it is owned. Handlers look the
 * scene up through yard() when they run, so they can stop if it has gone.
 */
#include "meta/shipyard.h"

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

namespace meta {

// Wraps at both ends: with 5 rows, +1 from 5 gives 1 and -1 from 1 gives 5. Fewer than one row
// gives 1, so the position stays usable as a 1-based index.
int browseShip(int at, int dir, int rows) {
  if (rows < 1) return 1;
  int next = at + dir;
  if (next < 1) return rows;
  if (next > rows) return 1;
  return next;
}

namespace {

using frame::PlayerRecords;
using frame::Table;
using frame::Record;
using frame::tr;

constexpr char NAME_CHARS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";

struct Figure {
  const char* label;
  const char* key;
  int field;
  const char* sep;
  const char* unit;
};
// The order sets the place on the screen: create() puts the first five in the left column and the
// rest in the right.
constexpr std::array<Figure, 10> FIGURES = {{
    {"lblEnergy", "Energy", frame::ship::ENERGY, ": ", ""},
    {"lblShields", "Shields", frame::ship::SHIELDS, ": ", ""},
    {"lblWarp", "Max Warp", frame::ship::WARP, ": ", ""},
    {"lblTorpedoes", "Torpedoes", frame::ship::TORPEDOES, ": ", ""},
    {"lblLances", "Laser Level", frame::ship::LASER, ": ", ""},
    {"lblRate", "Rate of Fire", frame::ship::RATE_OF_FIRE, ": ", "sps"},
    {"lblBattleComp", "Battle Computer", frame::ship::BATTLE_COMPUTER, ": ", ""},
    {"lblImpulse", "Max Impulse", frame::ship::IMPULSE, ": ", ""},
    {"lblRange", "Range", frame::ship::RANGE, ": ", ""},
    {"lblCargo", "Cargo Space", frame::ship::CARGO, ":  ", ""},
}};

class ShipyardScene : public eng::Scene {
public:
  // The load step.
  ShipyardScene() {
    auto& a = frame::app();
    // The fleet is reloaded before a position is chosen, since rows() counts the reloaded table; a
    // position past its end falls back to 1.
    PlayerRecords(a).reload(Record::fleet);
    shipcounter_ = frame::flownSectorShip(a.shipselect, a.myShips);
    if (shipcounter_ > rows()) shipcounter_ = 1;
  }

  void create() override;
  void destroy() override;

  void loadShip(int i);
  void loadnewShip();
  void browse(int dir);
  void shipyardmenuPress(int i);
  void buyShip();
  void rename(const std::string& typed);
  void showShipMessage(const std::string& text) { showSpokeMessage(text, "Okay", beep_); }

private:
  Table& ships() { return frame::app().myShips; }
  // Reports at least 1 even for an empty fleet or a table that is not an array, so browsing has a
  // position to stay on.
  int rows() { return ships().is_array() ? std::max(1, int(ships().size())) : 1; }
  // Fills missing rows with empty arrays until row i exists, so callers can write to it; i counts
  // from 1.
  Table& shipRow(int i) {
    while (int(ships().size()) < i) ships().push_back(Table::array());
    return ships()[size_t(i - 1)];
  }
  void startTitleMusic();
  void setBuyEnabled(bool on);

  int shipcounter_ = 1;
  float W_ = 0, H_ = 0;
  eng::SoundPtr beep_, shieldsound_, loop_;
  int loopChannel_ = 0;
  eng::SpritePtr sprite_;
  // True from the start of a flight out until its completion callback; loadShip() starts no second
  // flight meanwhile.
  bool flyingOut_ = false;
  bool leaving_ = false;
};

ShipyardScene* yard() { return dynamic_cast<ShipyardScene*>(eng::rt().scenes().find("shipyard")); }

void ShipyardScene::create() {
  W_ = float(eng::rt().content().width);
  H_ = float(eng::rt().content().height);
  const float g = gui::GUIScale();
  // The smaller limit wins: with g 1.5 and a width of 800 it is min(0.93, 0.8) = 0.8, so a narrow
  // screen shrinks the widgets further.
  const float S = std::min(g * 0.62f, W_ / 1000.f);
  const float m = 10;

  auto bg = eng::newImageRect(&view(), "images/sdback.jpg", W_, H_ * 1.3f);
  bg->name = "shipyardBackground";
  bg->x = W_ / 2;
  bg->y = H_ / 2;
  beep_ = eng::loadSound("sounds/commsbeep.mp3");
  shieldsound_ = eng::loadSound("sounds/warpstop.mp3");
  startTitleMusic();

  auto label = [&](const char* n, float x, float y, float font, const std::string& caption) {
    gui::LabelOptions o;
    o.x = x;
    o.y = y;
    o.fontSize = font;
    o.scale = S;
    o.shadow = true;
    o.caption = caption;
    gui::newLabel(n, view(), o);
  };
  const float line = 30 * S, col = 110 * S;
  label("lblName2", m, m, 20, tr("Name"));
  gui::TextInputOptions name;
  name.x = m + col;
  name.y = m;
  name.width = 300;
  name.scale = S;
  name.fontSize = 20;
  name.color = gui::Color{1, 1, 0, 1};
  name.allowed = NAME_CHARS;
  name.notEmpty = true;
  name.keyboardHeight = "50%";
  name.keyboardFontSize = 24;
  name.onChange = [](const gui::Event& e) {
    if (auto* y = yard()) y->rename(e.text);
  };
  name.onLeave = name.onChange;
  gui::newTextInput("ShipName", view(), name);
  // The rows below start under the input, which stands taller than a label.
  float top = m + line;
  if (auto b = gui::bounds("ShipName")) top = std::max(top, b->bottom() + 4 * S);
  label("lblShip3", m, top, 20, tr("Class"));
  label("lblShip2", m + col, top, 20, "");
  label("lblPrice2", m, top + line, 20, tr("Price") + ": $");
  label("lblPrice", m + col, top + line, 20, "");

  float btn = 40 * g;
  frame::addCurrencyLabels(view(), "2", W_ - btn - 14 * g, frame::storedCurrencies());
  frame::addCrystalButton(view(), "2", W_ - btn - 8 * g, [] {
    if (auto* y = yard()) leaveOnce(y->leaving_, "shipyard", "buy");
  });

  for (int side = 0; side < 2; ++side) {
    gui::ButtonOptions b;
    b.width = 80;
    b.height = 90;
    b.scale = S;
    b.icon = side == 0 ? 81 : 80;
    b.iconSize = 56;
    b.x = side == 0 ? m : W_ - m - 80 * S;
    b.y = H_ / 2.7f - 45 * S;
    int dir = side == 0 ? -1 : 1;
    b.onPress = [dir](const gui::Event&) {
      if (auto* y = yard()) y->browse(dir);
    };
    gui::newShapeButton(side == 0 ? "btnLeft2" : "btnRight2", view(), b);
  }

  gui::IconBarOptions menu;
  menu.x = 0;
  menu.y = "bottom";
  menu.width = "25%";
  menu.height = 110;
  menu.scale = S;
  menu.iconSize = 48;
  menu.textSize = 20;
  menu.cells = {{62, tr("BACK"), true}, {88, tr("BUY"), true}};
  menu.onRelease = [](const gui::Event& e) {
    if (auto* y = yard()) y->shipyardmenuPress(e.index);
  };
  gui::newIconBar("MBAR1", view(), menu);

  // Two columns of five figures; the bar's top bounds the lowest row.
  for (size_t k = 0; k < FIGURES.size(); ++k) {
    // k % 5 restarts the rows for the second column: k = 7 gives 0.55 + 0.05 x 2 = 0.65 of the
    // height.
    float y = H_ * (0.55f + 0.05f * float(k % 5));
    gui::LabelOptions o;
    o.fontSize = 18;
    o.scale = S;
    o.shadow = true;
    o.x = k < 5 ? m : W_ / 2 + 40 * S;
    o.y = y;
    // Divided by S because the label's scale multiplies it again: 490 wanted at scale 0.5 is given
    // as 980.
    o.width = k < 5 ? (W_ / 2 - m) / S : (W_ / 2 - 40 * S - m) / S;
    o.align = k < 5 ? "left" : "right";
    gui::newLabel(FIGURES[k].label, view(), o);
  }

  loadShip(shipcounter_);
  frame::setCurrencyLabels("2", frame::storedCurrencies());

  // Our own loop, stopped by destroy: each visit would stack another.
  loop_ = eng::loadSound("sounds/command2.mp3");
  eng::PlayOptions o;
  o.loops = -1;
  loopChannel_ = eng::playSound(loop_, o, eng::Owners(lifetime()));
}

void ShipyardScene::startTitleMusic() {
  auto& a = frame::app();
  // A channel other than 0 counts as title music already under way, so a visit does not start it
  // twice.
  if (a.backgroundMusicChannel != 0) return;
  // App-owned: the title music plays on across scenes until play stops it.
  auto owner = eng::Owners(eng::rt().appOwner());
  auto intro = eng::loadSound("sounds/splash.mp3");
  eng::PlayOptions o;
  o.onComplete = [owner](const eng::AudioCompletion& c) {
    auto& st = frame::app();
    // The loop follows only an intro that played to its end on the channel still on record; one
    // that was stopped or replaced must not bring the music back.
    if (!c.completed || st.backgroundMusicChannel != c.channel) return;
    eng::PlayOptions loop;
    loop.loops = -1;
    st.backgroundMusicChannel = eng::playSound(eng::loadSound("sounds/tension.mp3"), loop, owner);
  };
  a.backgroundMusicChannel = eng::playSound(intro, o, owner);
}

void ShipyardScene::setBuyEnabled(bool on) { gui::setCell("MBAR1", 2, {88, tr("BUY"), on}); }

void ShipyardScene::loadShip(int i) {
  if (shieldsound_) eng::playSound(shieldsound_, {}, eng::Owners(lifetime()));
  const Table& r = frame::rowAt(ships(), i);
  gui::setText("ShipName", frame::shipName(r));
  gui::setCaption("lblShip2", frame::shipClass(r));
  bool owned = frame::shipOwned(r);
  setBuyEnabled(!owned);
  gui::setCaption("lblPrice", owned ? tr("OWNED") : eng::formatNumber(frame::numField(r, frame::ship::PRICE)));
  for (auto& f : FIGURES) {
    // The figure shown is the sum of two columns ten apart: 40 in the first and 5 in the second
    // show as 45.
    double v = frame::numField(r, f.field) + frame::numField(r, f.field + 10);
    gui::setCaption(f.label, tr(f.key) + f.sep + eng::formatNumber(v) + f.unit);
  }
  // On the first call there is no ship to fly out, so the new one comes in straight away.
  if (!sprite_) {
    loadnewShip();
    return;
  }
  // One flight out at a time; when it lands the ship of the browse position
  // at that moment flies in, so fast taps end with one sprite.
  if (flyingOut_) return;
  flyingOut_ = true;
  eng::TransitionParams p;
  p.x = 2 * W_;
  p.y = H_ / 2.7f;
  p.time = 300;
  p.onComplete = [](eng::DisplayObject&) {
    auto* y = yard();
    if (!y) return;
    // Cleared before the new ship is loaded, so that a browse press from now on can start the next
    // flight out.
    y->flyingOut_ = false;
    if (y->sprite_) y->sprite_->removeSelf();
    y->sprite_.reset();
    y->loadnewShip();
  };
  eng::transitionTo(sprite_, p, eng::Owners(lifetime()));
}

void ShipyardScene::loadnewShip() {
  std::string fleet = frame::textKey(frame::app().mySettings, "fleet", "Auroran");
  auto sheet = eng::newImageSheet(frame::fleetSheetPath(fleet), 128, 128, 160);
  // Each ship's frames start eight after those of the ship before: 8 x n - 7 gives 1, 9 and 17 for
  // ships 1, 2 and 3.
  sprite_ = eng::newSprite(&view(), sheet, {eng::SpriteSequence{"ship", 8 * shipcounter_ - 7, 4, {}, 2500, 0}});
  sprite_->name = "shipyardShip";
  sprite_->setSequence("ship");
  sprite_->play();
  // Starts beyond the left edge and flies to the middle: at a width of 1000, from -500 to 500.
  sprite_->x = -W_ / 2;
  sprite_->y = H_ / 2.7f;
  sprite_->setScale(1.5f, 1.5f);
  eng::TransitionParams p;
  p.x = W_ / 2;
  p.time = 300;
  eng::transitionTo(sprite_, p, eng::Owners(lifetime()));
}

void ShipyardScene::browse(int dir) {
  if (leaving_) return;
  shipcounter_ = browseShip(shipcounter_, dir, rows());
  loadShip(shipcounter_);
}

void ShipyardScene::rename(const std::string& typed) {
  std::string name = storedShipName(typed);
  // An empty result is not stored, so the ship keeps the last usable name.
  if (name.empty() || leaving_) return;
  frame::setField(shipRow(shipcounter_), frame::ship::NAME, name);
  PlayerRecords(frame::app()).save(Record::fleet);
}

// Reads the stored credits, changes copies of both tables, saves them and only then updates the
// screen, so a failed save leaves the labels as they were.
void ShipyardScene::buyShip() {
  Table& r = shipRow(shipcounter_);
  if (frame::shipOwned(r)) return;
  auto before = PlayerRecords::fresh(Record::settings);
  double credits = before ? frame::SettingsView(*before).credits() : 0;
  double price = frame::numField(r, frame::ship::PRICE);
  if (!before) {
    showShipMessage(tr("The purchase could not be saved. Nothing was charged."));
    return;
  }
  // A price equal to the credits is accepted: 500 against 500 leaves 0.
  if (price > credits) {
    showShipMessage(tr("Not enough credits to purchase ship!"));
    return;
  }
  // The credits and the ship are saved together or not at all.
  Table after = *before;
  frame::SettingsKeys(after).setCredits(credits - price);
  Table fleet = ships();
  // The row is there because shipRow() above filled the table up to this position.
  frame::setField(fleet[size_t(shipcounter_ - 1)], frame::ship::OWNED, "yes");
  if (!frame::saveAllOrNothing(
          {{frame::fileOf(Record::settings), std::move(after)}, {Record::fleet, std::move(fleet)}})) {
    showShipMessage(tr("The purchase could not be saved. Nothing was charged."));
    return;
  }
  frame::setCurrencyLabel("lblCredits", "2", eng::formatNumber(credits - price));
  gui::setCaption("lblPrice", tr("OWNED"));
  setBuyEnabled(false);
  showShipMessage(tr("Congratulations: Ship purchased!"));
}

void ShipyardScene::shipyardmenuPress(int i) {
  if (leaving_) return;
  if (i == 2) {
    buyShip();
    return;
  }
  if (i != 1) return;
  auto& a = frame::app();
  PlayerRecords rec(a);
  rec.save(Record::fleet);
  // A ship that is not owned can be looked at, but leaving on it keeps the former ship in use.
  if (frame::shipOwned(frame::rowAt(ships(), shipcounter_))) {
    a.shipselect = shipcounter_;
    rec.settings().setCurrentShip(shipcounter_);
    // A fresh copy keeps the credits a purchase of this visit stored.
    if (auto stored = PlayerRecords::fresh(Record::settings)) {
      frame::SettingsKeys(*stored).setCurrentShip(shipcounter_);
      PlayerRecords::write(Record::settings, *stored);
    } else {
      rec.save(Record::settings);
    }
  }
  leaveOnce(leaving_, "shipyard", "shipselect");
}

void ShipyardScene::destroy() {
  gui::closeKeyboard();
  // Checks that the channel still plays our loop, because a reused channel could by now carry
  // another sound, which the stop would cut off.
  if (loopChannel_ && eng::rt().audio().soundOn(loopChannel_) == loop_) eng::stopSound(loopChannel_);
  eng::disposeSound(loop_);
  for (const char* n : {"lblName2", "ShipName", "lblShip3", "lblShip2", "lblPrice2", "lblPrice", "lblPrestige2",
                        "lblCredits2", "lblCrystals2", "btnGetCrystals2", "btnLeft2", "btnRight2", "MBAR1"})
    gui::destroy(n);
  for (auto& f : FIGURES) gui::destroy(f.label);
  eng::disposeSound(beep_);
  eng::disposeSound(shieldsound_);
  beep_.reset();
  shieldsound_.reset();
}

}  // namespace

void registerShipyardScene() {
  eng::rt().scenes().registerScene("shipyard", [] { return std::make_unique<ShipyardScene>(); });
}

}  // namespace meta
