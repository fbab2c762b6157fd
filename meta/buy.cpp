/*
 * Shows the player's balances and exchanges crystals for credits at a fixed rate. CONVERT opens a
 * modal window, and the chosen amount lives only in its slider until convertCrystals reads it
 * there, saves the new balances and then updates the header. Balances are read again at each step
 * instead of being kept in the scene. Widgets are reached by their names, so a name used in one
 * method must match in the others, and the widget callbacks look the scene up afresh on each
 * press.
 */
#include "meta/buy.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/shipselect.h"
#include "frame/spoke_header.h"
#include "frame/translations.h"
#include "meta/spoke.h"

namespace meta {

// With 10.7 crystals, 50.5 credits and 3 chosen, 7.7 rounds down to 7 and 350.5 to 350. Credits
// are paid for all of `chosen` even where the crystals stop at 0, so the caller must keep it
// within the balance.
Balances exchangeCrystals(Balances from, double chosen) {
  Balances b;
  b.crystals = std::floor(std::max(0.0, from.crystals - chosen));
  b.credits = std::floor(from.credits + chosen * CREDITS_PER_CRYSTAL);
  return b;
}

namespace {

using frame::PlayerRecords;
using frame::Table;
using frame::Record;
using frame::tr;

// What a conversion starts from: the stored record, which a purchase in a
// shop may have changed since the hub loaded the one held; the held one when
// the file cannot be read (the header then reads "0", which must not be
// taken for the player's balances).
Balances startingBalances() {
  auto stored = PlayerRecords::fresh(Record::settings);
  frame::SettingsView v(stored ? *stored : frame::app().mySettings);
  return {v.crystals(), v.credits()};
}

class BuyScene : public eng::Scene {
public:
  BuyScene() { button_.load("sounds/button.mp3"); }

  void create() override;
  void destroy() override;

  void buymenuPress(int i);
  void showWindowConvert();
  void convertmenuPress(int i);
  void convertCrystals();
  void showBuyMessage(const std::string& text) { showSpokeMessage(text, "Okay", nullptr); }

private:
  float W_ = 0, H_ = 0, S_ = 1;
  frame::ScreenSound button_;
  // Handed to leaveOnce by BACK; once it is set, buymenuPress ignores further presses.
  bool leaving_ = false;
};

// Null when no such scene is found or it has another type, so each callback tests the result
// before using it.
BuyScene* store() { return dynamic_cast<BuyScene*>(eng::rt().scenes().find("buy")); }

void BuyScene::create() {
  W_ = float(eng::rt().content().width);
  H_ = float(eng::rt().content().height);
  const float g = gui::GUIScale();
  // The smaller value wins, so a narrow screen limits the scale: a width of 500 allows at most
  // 0.5.
  S_ = std::min(g * 0.62f, W_ / 1000.f);

  auto bg = eng::newImageRect(&view(), "images/buyback.jpg", W_, H_);
  bg->name = "buyBackground";
  bg->x = W_ / 2;
  bg->y = H_ / 2;

  // The suffix "3" is part of the label names that convertCrystals updates and destroy removes, so
  // all three places must agree.
  frame::addCurrencyLabels(view(), "3", W_ - 10 * g, frame::storedCurrencies());

  gui::IconBarOptions bar;
  bar.x = 0;
  bar.y = "bottom";
  bar.width = "25%";
  bar.height = 110;
  bar.scale = S_;
  bar.iconSize = 48;
  bar.textSize = 20;
  bar.cells = {{62, tr("BACK"), true}, {83, tr("CONVERT"), true}};
  bar.onRelease = [](const gui::Event& e) {
    if (auto* s = store()) s->buymenuPress(e.index);
  };
  gui::newIconBar("TBAR1", view(), bar);
}

void BuyScene::buymenuPress(int i) {
  if (leaving_) return;
  button_.play();
  if (i == 1) {
    leaveOnce(leaving_, "buy", "shipselect");
    return;
  }
  if (i != 2) return;
  // One whole crystal is needed: with 0.9 the slider's top would be floor(0.9) = 0, leaving
  // nothing to choose.
  if (startingBalances().crystals >= 1)
    showWindowConvert();
  else
    showBuyMessage(tr("Not enough crystals to convert!"));
}

void BuyScene::showWindowConvert() {
  double have = std::floor(startingBalances().crystals);
  gui::WindowOptions w;
  w.width = "80%";
  w.height = "80%";
  w.opacity = 0.95f;
  w.fadeIn = 500;
  w.shadow = true;
  w.closeButton = false;
  w.draggable = false;
  w.modal = true;
  w.caption = tr("Convert Crystals to Credits");
  w.scale = S_;
  gui::newWindow("WIN_CONVERT", {}, w);
  // The window is sized in percent, so its contents are placed by its measured inner size; 80% of
  // the screen stands in when no bounds come back.
  auto inner = gui::bounds("WIN_CONVERT");
  float ww = inner ? inner->w : W_ * 0.8f, wh = inner ? inner->h : H_ * 0.8f;

  auto label = [&](const char* n, float x, int icon, const std::string& caption) {
    gui::LabelOptions o;
    o.x = x;
    o.y = wh * 0.2f;
    o.fontSize = 26;
    o.scale = S_;
    o.icon = icon;
    o.caption = caption;
    gui::newLabel(n, "WIN_CONVERT", o);
  };
  // These captions repeat the slider's starting value of 1 and its worth of 100 credits. Changing
  // the start or the rate means changing them too.
  label("lblCrystals7", ww * 0.08f, 84, "1");
  label("lblCaptionConvert", ww * 0.42f, 0, tr("convert to"));
  label("lblCredits6", ww * 0.68f, 83, "100");

  gui::SliderOptions sl;
  sl.vertical = true;
  sl.reversed = true;
  sl.min = 0;
  sl.max = have;
  sl.value = 1;
  sl.step = 1;
  sl.ticks = 50;
  sl.bubble = false;
  sl.x = ww * 0.3f;
  sl.y = wh * 0.12f;
  // Divided by S_ because the slider is scaled by S_ as well, which leaves it at 70% of the
  // window's inner height.
  sl.height = wh * 0.7f / S_;
  sl.scale = S_;
  sl.onChange = [](const gui::Event& e) {
    gui::setCaption("lblCrystals7", eng::formatNumber(e.value));
    gui::setCaption("lblCredits6", eng::formatNumber(e.value * CREDITS_PER_CRYSTAL));
  };
  gui::newSlider("sliderCrystal", "WIN_CONVERT", sl);

  gui::ButtonOptions b;
  b.width = 300;
  b.height = 50;
  b.scale = S_;
  b.fontSize = 24;
  b.caption = tr("Convert");
  // Half of the 300 wide button after scaling, which centres it.
  b.x = ww / 2 - 150 * S_;
  b.y = wh * 0.55f - 25 * S_;
  b.onRelease = [](const gui::Event&) {
    if (auto* s = store()) s->convertCrystals();
  };
  gui::newButton("cmdConvert", "WIN_CONVERT", b);

  gui::IconBarOptions bar;
  bar.x = 0;
  bar.y = "bottom";
  bar.width = 120;
  bar.height = 100;
  bar.scale = S_;
  bar.iconSize = 44;
  bar.textSize = 18;
  bar.cells = {{62, tr("BACK"), true}};
  bar.onRelease = [](const gui::Event& e) {
    if (auto* s = store()) s->convertmenuPress(e.index);
  };
  gui::newIconBar("CBAR1", "WIN_CONVERT", bar);
}

void BuyScene::convertmenuPress(int i) {
  if (i != 1) return;
  button_.play();
  gui::destroy("WIN_CONVERT");
}

void BuyScene::convertCrystals() {
  button_.play();
  // The slider must be read before the window that holds it is destroyed below.
  Balances now = exchangeCrystals(startingBalances(), gui::value("sliderCrystal"));
  auto& a = frame::app();
  // The whole record is copied, so a failed save can put the held one back as it was. The header
  // labels change only after the save has succeeded.
  Table before = a.mySettings;
  auto keys = PlayerRecords(a).settings();
  keys.setCrystals(now.crystals);
  keys.setCredits(now.credits);
  gui::destroy("WIN_CONVERT");
  if (!PlayerRecords(a).save(Record::settings)) {
    a.mySettings = before;
    showBuyMessage(tr("The exchange could not be saved. Nothing was changed."));
    return;
  }
  frame::setCurrencyLabel("lblCrystals", "3", eng::formatNumber(now.crystals));
  frame::setCurrencyLabel("lblCredits", "3", eng::formatNumber(now.credits));
}

void BuyScene::destroy() {
  // The scene can end while the window is open, and the window was not created inside the scene's
  // view.
  gui::destroy("WIN_CONVERT");
  for (const char* n : {"TBAR1", "lblCrystals3", "lblCredits3", "lblPrestige3"}) gui::destroy(n);
  button_.release();
}

}  // namespace

void registerBuyScene() {
  eng::rt().scenes().registerScene("buy", [] { return std::make_unique<BuyScene>(); });
}

}  // namespace meta
