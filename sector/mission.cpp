/*
 * Builds the briefing from the chosen mission's row and the player's rank, sizing each line's font
 * so it fits the screen width. The klaxon is kept as a runtime service with its own channel
 * number, which lets it outlast the scene and tells the next briefing that it is still sounding.
 * Either bar button sets a flag that blocks further presses and then changes scene. Widgets are
 * found again by name when the scene is destroyed, so the names used there must match those used
 * to create them.
 */
#include "sector/mission.h"

#include <algorithm>
#include <memory>

#include "engine/widgets/dialogs.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/spoke_header.h"
#include "frame/translations.h"
#include "sector/missions/rules.h"
#include "sector/missions/screens.h"

namespace sector {

namespace {
constexpr float BAR_H = 110;
constexpr float FIRST_FONT = 36, LINE_FONT = 21;

// The klaxon's channel lives with the runtime, not the scene.
// Loaded once per run: it may still sound when the briefing that played it
// is destroyed.
struct Klaxon {
  int channel = 0;
  eng::SoundPtr sound;
};
Klaxon& klaxon() {
  // The slot is empty on first use and is filled then. The cast is unchecked, so nothing but a
  // Klaxon may be stored under this key.
  auto& slot = eng::rt().service("sector.klaxon");
  if (!slot) slot = std::make_shared<Klaxon>();
  return *std::static_pointer_cast<Klaxon>(slot);
}

// A font size at which the text fits the width on one line.
float fittingFont(eng::Group& parent, const std::string& text, float font, float maxWidth) {
  gui::LabelOptions o;
  o.caption = text;
  o.fontSize = font;
  o.x = 0;
  o.y = 0;
  gui::newLabel("lblMissionMeasure", parent, o);
  auto b = gui::bounds("lblMissionMeasure");
  gui::destroy("lblMissionMeasure");
  // Width is taken to grow in step with font size: text 600 wide at font 36 with 500 available
  // gets 36 * 500 / 600 = 30. The floor of 8 keeps text readable, but a very long line can still
  // be too wide.
  if (b && b->w > maxWidth) return std::max(8.f, font * maxWidth / b->w);
  return font;
}
}  // namespace

int tempalert() { return klaxon().channel; }

MissionScene::MissionScene() {
  button_ = eng::loadSound("sounds/button.mp3");
  if (!klaxon().sound) klaxon().sound = eng::loadSound("sounds/klaxon.mp3");
}

void MissionScene::create() {
  auto& a = frame::app();
  const float W = float(eng::rt().content().width), H = float(eng::rt().content().height);
  const float g = gui::GUIScale();

  auto bg = eng::newImageRect(&view(), "images/metalalert.jpg", W, H * 1.3f);
  bg->name = "missionBackground";
  bg->x = W / 2;
  bg->y = H / 2;

  frame::addCurrencyLabels(view(), "6", W - 12 * g, {});

  a.ranks = briefingRankTitles(a.lang);

  int rank = frame::SettingsView(a.mySettings).rank();
  auto lines = briefingLines(frame::rowAt(a.myMissions, a.missionselect), rank, a.ranks);
  // Lines between the header and the bar; the first is set larger, and a
  // gap comes before the fourth.
  float top = frame::headerHeight() + 16 * g, bottom = H - BAR_H * g - 10 * g;
  // The 8.2 steps are the sum of the advances below: 1.6 for the first line, 1 for each of the
  // other six and 0.6 for the gap. Changing any of these means changing the divisor.
  float step = (bottom - top) / 8.2f;
  float y = top;
  for (int i = 0; i < 7; ++i) {
    float font = fittingFont(view(), lines[size_t(i)], i == 0 ? FIRST_FONT : LINE_FONT, W * 0.94f);
    if (i == 3) y += step * 0.6f;
    // The black copy is made first, so the coloured one, 2 units right and 2 up, is drawn over it.
    for (int copy = 0; copy < 2; ++copy) {
      gui::LabelOptions o;
      o.x = copy ? 2.f : 0.f;
      o.y = copy ? y - 2 : y;
      o.width = "100%";
      o.align = "center";
      o.fontSize = font;
      o.caption = lines[size_t(i)];
      if (!copy) o.color = gui::Color{0, 0, 0, 1};
      gui::newLabel((copy ? "lblMission" : "lblShadow") + std::to_string(i + 1), view(), o);
    }
    y += i == 0 ? step * 1.6f : step;
  }

  if (!klaxon().channel) {
    eng::PlayOptions p;
    p.loops = 2;
    // App-owned: the klaxon sounds on after the briefing is gone, and its
    // end must still clear the channel.
    p.onComplete = [](const eng::AudioCompletion&) { klaxon().channel = 0; };
    klaxon().channel = eng::playSound(klaxon().sound, p, eng::Owners(eng::rt().appOwner()));
  }

  gui::IconBarOptions b;
  b.x = 0;
  b.y = H - BAR_H * g;
  b.width = "100%";
  // The height is given unscaled because the widget scales unit sizes itself, while the position
  // above has to include g.
  b.height = BAR_H;
  b.cells = {{62, frame::tr("BACK"), true}, {79, frame::tr("START"), true}};
  b.onRelease = [this](const gui::Event& e) { missionmenuPress(e.index); };
  gui::newIconBar("MBAR1", view(), b);

  frame::setCurrencyLabels("6", frame::storedCurrencies());
}

void MissionScene::missionmenuPress(int button) {
  // Both buttons change scene, and START does so after a delay, so a second press in between must
  // be ignored.
  if (leaving_) return;
  if (button == 1) {
    leaving_ = true;
    eng::playSound(button_);
    frame::leaveScene("mission", "battle");
  } else if (button == 2) {
    leaving_ = true;
    showMissionMessage(frame::tr("Loading Sector Information"), button_);
    eng::playSound(button_);
    // The loading notice is up during these 200 ms. The callback captures nothing, so it does not
    // depend on this scene still existing.
    eng::performWithDelay(200, [](const eng::TimerEvent&) { frame::leaveScene("mission", "startup"); });
  }
}

void MissionScene::destroy() {
  for (const char* n : {"MBAR1", "lblCrystals6", "lblCredits6", "lblPrestige6"}) gui::destroy(n);
  // The numbers run from 1 to 7, matching the i + 1 used in create.
  for (int i = 1; i <= 7; ++i) {
    gui::destroy("lblMission" + std::to_string(i));
    gui::destroy("lblShadow" + std::to_string(i));
  }
  eng::disposeSound(button_);
}

void showMissionMessage(const std::string& text, const eng::SoundPtr& button) {
  eng::playSound(button);
  gui::ConfirmOptions o;
  o.width = "65%";
  o.titleIcon = 14;
  o.title = frame::tr("Notification");
  o.text = text;
  gui::newConfirmBox("WIN_MESSAGE", o);
}

void registerMissionScene() {
  eng::rt().scenes().registerScene("mission", [] { return std::make_unique<MissionScene>(); });
}

}  // namespace sector
