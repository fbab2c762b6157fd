#include "frame/shipselect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/hub_load.h"
#include "frame/play_mode.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"

namespace frame {

namespace {

constexpr int AMBIENCE_CHANNEL = 12;

// What the hub keeps for the whole run (per runtime). The sounds are loaded
// once and reused by every hub load: the ambience and the title music play
// on across scenes, so their handles must outlive any one hub.
struct HubRun {
  eng::SoundPtr menuSound, arrowSound, warpSound, ambience, titleMusic;
  uint64_t ambienceSerial = 0;  // the play on channel 12 that is ours, 0 none
  uint64_t nextSerial = 1;
  bool backKeyInstalled = false;
  bool exitWasPaused = false;  // the pause flag as it was when "WIN_EXIT" opened
  eng::SheetPtr fleetSheet;
};

HubRun& run() {
  auto& slot = eng::rt().service("frame.hub");
  if (!slot) slot = std::make_shared<HubRun>();
  return *static_cast<HubRun*>(slot.get());
}

void loadHubSounds() {
  HubRun& r = run();
  if (r.menuSound) return;
  r.menuSound = eng::loadSound("sounds/button.mp3");
  r.arrowSound = eng::loadSound("sounds/button.mp3");
  r.warpSound = eng::loadSound("sounds/warpstop.mp3");
  r.ambience = eng::loadSound("sounds/command2.mp3");
}

void play(const eng::SoundPtr& s) {
  if (s) eng::playSound(s, {}, eng::Owners(eng::rt().appOwner()));
}

struct Figure {
  const char* label;
  const char* key;
  int field;
};
constexpr std::array<Figure, 10> FIGURES = {{
    {"lblEnergy", "Energy", ship::ENERGY},
    {"lblShields", "Shields", ship::SHIELDS},
    {"lblWarp", "Max Warp", ship::WARP},
    {"lblTorpedoes", "Torpedoes", ship::TORPEDOES},
    {"lblLances", "Laser Level", ship::LASER},
    {"lblRate", "Rate of Fire", ship::RATE_OF_FIRE},
    {"lblBattleComp", "Battle Computer", ship::BATTLE_COMPUTER},
    {"lblImpulse", "Max Impulse", ship::IMPULSE},
    {"lblRange", "Range", ship::RANGE},
    {"lblCargo", "Cargo Space", ship::CARGO},
}};

struct MenuEntry {
  int icon;
  const char* key;
  const char* scene;
};
constexpr std::array<MenuEntry, 7> MENU = {{
    {72, "UPGRADES", "upgrade"},
    {87, "SHIPYARD", "shipyard"},
    {75, "RANKING", "rank"},
    {76, "SETTINGS", "settings"},
    {90, "STORE", "buy"},
    {77, "HELP", "help"},
    {79, "BATTLE", "choose"},
}};
constexpr int BATTLE_ENTRY = 7;

// Sizes on the hub are the game's units times a scale derived from GUIScale
// at each call site: the full GUIScale makes a 110-unit bar and 26-unit
// header texts crowd a 640-unit-high screen.
struct Layout {
  float W = 0, H = 0;
  float header = 1;   // header texts, currency row, arrows, store button
  float figures = 1;  // the ten figure labels
  float bar = 1;      // the menu bar
  float margin = 10;
};

Layout layout() {
  Layout l;
  auto& c = eng::rt().content();
  l.W = float(c.width);
  l.H = float(c.height);
  float s = float(app().GUIScale);
  l.header = s * 0.72f;
  l.figures = s * 0.85f;
  l.bar = s * 0.62f;
  return l;
}

class ShipselectScene;
ShipselectScene* hub();

class ShipselectScene : public eng::Scene {
public:
  // The scene manager builds the scene on entry when it is not loaded: that
  // is the hub's load step.
  ShipselectScene() {
    hubLoad();
    loadHubSounds();
  }

  void create() override;
  void show(eng::Phase phase) override;
  void destroy() override;

  void glideShipIn();
  void attachAnimation();
  void detachAnimation();
  void animate();
  void restartCargo();
  void setCurrencies(const Table& settings);
  void pressStore();
  void flyOut();
  void fitPanels();
  float columnInset() const { return L.margin + 100 * L.header + 24; }

  Layout L;
  eng::GroupPtr shipgroup;
  eng::SpritePtr ship2, base;
  eng::ImagePtr cargoship;
  eng::RectPtr panels[2];  // behind the left and right figure columns
  eng::TransitionHandle shipGlide = 0, cargoGlide = 0;
  eng::FrameHandle animation = 0;
  // Set once a scene change or the fly-out has started: later presses are
  // ignored until the hub shows again (or is gone).
  bool leaving = false;
};

ShipselectScene* hub() { return dynamic_cast<ShipselectScene*>(eng::rt().scenes().find("shipselect")); }

void exitAnswered(int button) {
  if (button == 1) {
    eng::rt().requestQuit();
  } else if (const RunningPlay* play = runningPlay(); play && !run().exitWasPaused) {
    // Only a pause this box made is lifted: play another window paused
    // stays paused.
    play->setPaused(false);
  }
}

void installBackKey() {
  HubRun& r = run();
  if (r.backKeyInstalled) return;
  r.backKeyInstalled = true;
  // App-owned, so it answers in every scene, during play too.
  eng::addKeyListener(
      [](const eng::KeyEvent& e) {
        if ((e.keyName == "back" || e.keyName == "b") && e.phase == "down") {
          // A second press backs out of the question, as a desktop's Escape does.
          if (gui::exists("WIN_EXIT")) {
            gui::destroy("WIN_EXIT");
            exitAnswered(2);
          } else {
            showExitResponse();
          }
          return true;
        }
        return false;
      },
      eng::Owners(eng::rt().appOwner()));
}

void figureLabel(const Layout& L, eng::Group& g, const char* name, float x, float y) {
  gui::LabelOptions o;
  o.x = x;
  o.y = y;
  o.fontSize = 18;
  o.scale = L.figures;
  o.shadow = true;
  gui::newLabel(name, g, o);
}

void ShipselectScene::create() {
  AppState& a = app();
  L = layout();
  const float W = L.W, H = L.H, m = L.margin;
  shipgroup = eng::newGroup(&view());
  shipgroup->name = "shipgroup";

  installBackKey();

  auto backdrop = eng::newImageRect(shipgroup.get(), "images/drydock.jpg", W, H * 1.3f);
  backdrop->name = "drydock";
  backdrop->x = W / 2;
  backdrop->y = H / 2;

  cargoship = eng::newImageRect(shipgroup.get(), "sprites/cargoship.png", 1024, 232);
  cargoship->name = "cargoship";
  cargoship->rotation = -150;
  cargoship->x = 2 * W;
  cargoship->y = 2 * H;

  auto baseSheet = eng::newImageSheet("sprites/base.png", 512, 512, 4);
  base = eng::newSprite(shipgroup.get(), baseSheet, {eng::SpriteSequence{"base", 1, 4, {}, 1500, 0}});
  base->name = "base";
  base->setSequence("base");
  base->play();
  base->x = 0.85f * W;
  base->y = H / 8;
  base->setScale(1.75f, 1.75f);

  // Menu bar.
  gui::IconBarOptions bar;
  bar.x = 0;
  bar.y = "bottom";
  bar.width = "100%";
  bar.height = 110;
  bar.scale = L.bar;
  bar.iconSize = 48;
  bar.textSize = 24;
  for (auto& e : MENU) bar.cells.push_back({e.icon, tr(e.key), true});
  bar.onRelease = [](const gui::Event& e) { menuPressed(e.index); };
  gui::newIconBar("BAR1", shipgroup, bar);
  gui::setMarker("BAR1", 0);

  // Arrows at the edges, half way down.
  for (int side = 0; side < 2; ++side) {
    gui::ButtonOptions b;
    b.width = 100;
    b.height = 110;
    b.scale = L.header;
    b.icon = side == 0 ? 81 : 80;
    b.iconSize = 64;
    b.x = side == 0 ? m : W - m - 100 * L.header;
    b.y = H / 2 - 55 * L.header;
    b.onPress = [](const gui::Event&) {
      auto* h = hub();
      if (h && !h->leaving) play(run().arrowSound);
    };
    if (side == 0)
      b.onRelease = [](const gui::Event&) { buttonBack(); };
    else
      b.onRelease = [](const gui::Event&) { buttonForward(); };
    gui::newShapeButton(side == 0 ? "btnLeft" : "btnRight", shipgroup, b);
  }

  // Header: fleet button, ship name and rank down the left.
  gui::ButtonOptions fleet;
  fleet.x = m;
  fleet.y = m;
  fleet.width = 300;
  fleet.height = 40;
  fleet.fontSize = 26;
  fleet.scale = L.header;
  // The fleet the value selects, whatever text the record holds.
  fleet.caption = tr("Fleet") + ": " + (textKey(a.mySettings, "fleet") == "Terran" ? "Terran" : "Auroran");
  fleet.onRelease = [](const gui::Event&) { switchFleet(); };
  gui::newShapeButton("cmdFleet", shipgroup, fleet);

  float lineH = 26 * L.header * 1.3f;
  gui::LabelOptions name;
  name.x = m + 4;
  name.y = m + 40 * L.header + 8;
  name.fontSize = 26;
  name.scale = L.header;
  name.shadow = true;
  name.bold = true;
  gui::newLabel("lblName", shipgroup, name);

  gui::LabelOptions rank = name;
  rank.y = name.y.value + lineH;
  rank.bold = false;
  rank.caption = tr("Rank") + ": " + rankTitle(SettingsView(a.mySettings).rank());
  rank.color = gui::Color{1.0f, 0.78f, 0.35f, 1};
  gui::newLabel("lblFleet", shipgroup, rank);

  // The ten figures in two framed columns inside the arrows; the plates go
  // in first so they stay beneath the labels.
  for (auto& plate : panels) {
    plate = eng::newRect(shipgroup.get(), 0, 0, 0, 0);
    plate->anchorX = plate->anchorY = 0;
    plate->setFillColor(0.02f, 0.06f, 0.11f, 0.62f);
    plate->setStrokeColor(0.25f, 0.65f, 0.9f, 0.55f);
    plate->strokeWidth = 1.5f;
    plate->cornerRadius = 8 * L.figures;
  }
  // The right column is placed by fitPanels once its captions are known.
  for (int k = 0; k < 10; ++k) {
    float y = H * (0.55f + 0.05f * float(k % 5));
    figureLabel(L, *shipgroup, FIGURES[size_t(k)].label, k < 5 ? columnInset() : W / 2, y);
  }

  // Currencies along the top, the store button at the right.
  float bs = 50 * L.header;
  float bx = W - m - bs;
  gui::ButtonOptions store;
  store.x = bx;
  store.y = m;
  store.width = 50;
  store.height = 50;
  store.scale = L.header;
  store.icon = 89;
  store.onRelease = [](const gui::Event&) {
    if (auto* h = hub()) h->pressStore();
  };
  gui::newShapeButton("btnGetCrystals", shipgroup, store);

  struct Currency {
    const char* name;
    int icon;
    float iconSize, width;
  };
  int badge = 240 + SettingsView(a.mySettings).rank();
  const Currency row[] = {{"lblCrystals", 84, 0, 120}, {"lblCredits", 83, 0, 160}, {"lblPrestige", badge, 40, 170}};
  float right = bx - 14;
  for (auto& c : row) {
    gui::LabelOptions o;
    o.width = c.width;
    o.x = right - c.width * L.header;
    o.y = m;
    o.fontSize = 24;
    o.scale = L.header;
    o.icon = c.icon;
    o.iconSize = c.iconSize;
    o.align = "right";
    o.shadow = true;
    o.bold = true;
    o.caption = "0";
    gui::newLabel(c.name, shipgroup, o);
    // Centred on the store button's middle.
    if (auto b = gui::bounds(c.name)) gui::setPosition(c.name, right - c.width * L.header, m + bs / 2 - b->h / 2);
    right -= c.width * L.header + 12;
  }

  Table st = PlayerRecords::fresh(Record::settings).value_or(Table::object());
  a.shipselect = sectorShipIndex(numKey(st, "currentship", 1), a.myShips);
  loadShip(flownSectorShip(a.shipselect, a.myShips));
  setCurrencies(st);
}

void ShipselectScene::fitPanels() {
  float pad = 8 * L.figures;
  // The right column ends as far from the right arrow as the left one
  // starts from the left arrow, whatever the captions' widths.
  float widest = 0;
  for (int k = 5; k < 10; ++k)
    if (auto b = gui::bounds(FIGURES[size_t(k)].label)) widest = std::max(widest, b->w);
  for (int k = 5; k < 10; ++k)
    if (auto p = gui::position(FIGURES[size_t(k)].label))
      gui::setPosition(FIGURES[size_t(k)].label, L.W - columnInset() - widest, p->y);
  for (int col = 0; col < 2; ++col) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int k = col * 5; k < col * 5 + 5; ++k)
      if (auto b = gui::bounds(FIGURES[size_t(k)].label)) {
        x0 = std::min(x0, b->x);
        y0 = std::min(y0, b->y);
        x1 = std::max(x1, b->right());
        y1 = std::max(y1, b->bottom());
      }
    if (x1 < x0) continue;
    panels[col]->x = x0 - pad;
    panels[col]->y = y0 - pad;
    panels[col]->setSize(x1 - x0 + 2 * pad, y1 - y0 + 2 * pad);
  }
}

void ShipselectScene::setCurrencies(const Table& st) {
  bool has = hasKey(st, "crystals");
  SettingsView keys(st);
  gui::setCaption("lblCrystals", has ? eng::formatNumber(keys.crystals()) : "0");
  gui::setCaption("lblCredits", has ? eng::formatNumber(keys.credits()) : "0");
  gui::setCaption("lblPrestige", has ? eng::formatNumber(keys.prestige()) : "0");
}

void ShipselectScene::glideShipIn() {
  if (!ship2) return;
  if (shipGlide) eng::cancelTransition(shipGlide);
  ship2->x = 0;
  ship2->y = 2 * L.H;
  eng::TransitionParams p;
  p.x = L.W / 1.8f;
  p.y = L.H / 2.25f;
  p.time = 2000;
  p.easing = eng::easing::inOutCubic;
  shipGlide = eng::transitionTo(ship2, p, eng::Owners(lifetime()));
}

void ShipselectScene::attachAnimation() {
  if (animation) return;
  animation = eng::rt().addEnterFrame([this] { animate(); }, eng::Owners(lifetime()));
}

void ShipselectScene::detachAnimation() {
  if (!animation) return;
  eng::removeEnterFrame(animation);
  animation = 0;
}

void ShipselectScene::animate() {
  base->rotation += 0.05f;
  // The rounded angle stays on a multiple of 100 for about 20 frames; each
  // restarts the crossing, so one crossing runs every 100 degrees.
  if (base->rotation > 1 && std::lround(base->rotation) % 100 == 0) restartCargo();
}

void ShipselectScene::restartCargo() {
  if (cargoGlide) eng::cancelTransition(cargoGlide);
  cargoship->x = 2 * L.W;
  cargoship->y = 2 * L.H;
  eng::TransitionParams p;
  p.x = -L.W / 1.5f;
  p.y = 50;
  p.time = 19000;
  cargoGlide = eng::transitionTo(cargoship, p, eng::Owners(lifetime()));
}

void ShipselectScene::show(eng::Phase phase) {
  if (phase != eng::Phase::Did) return;
  AppState& a = app();
  leaving = false;
  if (hasKey(a.mySettings, "crystals")) setCurrencies(a.mySettings);
  attachAnimation();
  glideShipIn();
  if (a.backgroundMusicChannel == 0) {
    HubRun& r = run();
    if (!r.titleMusic) r.titleMusic = eng::loadSound("sounds/splash.mp3");
    a.backgroundMusicChannel = eng::playSound(r.titleMusic, {}, eng::Owners(eng::rt().appOwner()));
  }
  // A record that reads as nothing keeps the one in memory rather than
  // leaving every reader without settings.
  PlayerRecords(a).reload(Record::settings);
  setCurrencies(a.mySettings);
}

void ShipselectScene::pressStore() {
  if (leaving) return;
  // Without a store yet the hub stays, still animated.
  if (!eng::rt().scenes().isRegistered("buy")) {
    leaveSceneFor("shipselect", "buy");
    return;
  }
  leaving = true;
  detachAnimation();
  leaveSceneFor("shipselect", "buy");
}

void ShipselectScene::flyOut() {
  AppState& a = app();
  PlayerRecords rec(a);
  rec.settings().setCurrentShip(a.shipselect);
  rec.save(Record::settings);
  if (!ship2) {
    eng::gotoScene("choose", {"fade", 1});
    return;
  }
  if (shipGlide) eng::cancelTransition(shipGlide);
  play(run().warpSound);
  eng::TransitionParams p;
  p.x = 1.5f * L.W;
  p.y = -L.H;
  p.time = 1000;
  // Owned by the hub: a hub destroyed mid-flight never changes the scene.
  p.onComplete = [](eng::DisplayObject&) { eng::gotoScene("choose", {"fade", 1}); };
  shipGlide = eng::transitionTo(ship2, p, eng::Owners(lifetime()));
}

void ShipselectScene::destroy() {
  detachAnimation();
  if (ship2) ship2->removeSelf();
  ship2.reset();
  for (const char* n : {"lblCrystals", "lblCredits", "lblPrestige", "btnGetCrystals", "btnRight", "btnLeft", "BAR1",
                        "cmdFleet", "lblFleet", "lblName"})
    gui::destroy(n);
  for (auto& f : FIGURES) gui::destroy(f.label);
}

void stepAndShow(int dir) {
  auto* h = hub();
  if (!h || h->leaving) return;
  AppState& a = app();
  // Ships bought elsewhere appear.
  PlayerRecords(a).reload(Record::fleet);
  a.shipselect = stepOwnedShip(a.myShips, flownSectorShip(a.shipselect, a.myShips), dir);
  loadShip(a.shipselect);
}

}  // namespace

// ---- rules ----

std::vector<std::pair<std::string, std::string>> figureCaptions(const Table& row) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& f : FIGURES) {
    double v = numField(row, f.field) + numField(row, f.field + 10);
    std::string sep = f.field == ship::IMPULSE ? ":  " : ": ";
    out.emplace_back(f.label, tr(f.key) + sep + eng::formatNumber(v));
  }
  return out;
}

int stepOwnedShip(const Table& ships, int from, int dir) {
  int n = ships.is_array() ? int(ships.size()) : 0;
  int i = from;
  for (int k = 0; k < n; ++k) {
    i += dir;
    if (i > n) i = 1;
    if (i < 1) i = n;
    if (shipOwned(rowAt(ships, i))) return i;
  }
  return from;
}

int sectorShipIndex(double stored, const Table& ships) {
  int rows = ships.is_array() ? std::min(int(ships.size()), FLEET_COUNT) : 0;
  if (stored >= 1 && stored <= rows && stored == std::floor(stored)) return int(stored);
  return 1;
}

// ---- operations ----

void startHubAmbience() {
  HubRun& r = run();
  if (!r.ambience) return;
  if (r.ambienceSerial && eng::rt().audio().isChannelActive(AMBIENCE_CHANNEL)) return;
  uint64_t serial = r.nextSerial++;
  eng::PlayOptions o;
  o.channel = AMBIENCE_CHANNEL;
  o.loops = -1;
  o.onComplete = [serial](const eng::AudioCompletion&) {
    if (run().ambienceSerial == serial) run().ambienceSerial = 0;
  };
  r.ambienceSerial = eng::playSound(r.ambience, o, eng::Owners(eng::rt().appOwner())) ? serial : 0;
}

eng::SheetPtr fleetSheet() { return run().fleetSheet; }

std::string fleetSheetPath(const std::string& fleet) {
  return fleet == "Terran" ? "sprites/ships1.png" : "sprites/ships2.png";
}

eng::SheetPtr buildFleetSheet(const std::string& fleet) {
  run().fleetSheet = eng::newImageSheet(fleetSheetPath(fleet), 128, 128, 160);
  return run().fleetSheet;
}

void loadShip(int i) {
  auto* h = hub();
  if (!h) return;
  AppState& a = app();
  play(run().warpSound);
  startHubAmbience();

  const Table& row = rowAt(a.myShips, i);
  gui::setCaption("lblName", tr("Ship") + ": " + shipName(row) + " / " + shipClass(row) + " Class");
  for (auto& [label, caption] : figureCaptions(row)) gui::setCaption(label, caption);
  h->fitPanels();

  if (h->ship2) h->ship2->removeSelf();
  auto sheet = buildFleetSheet(textKey(a.mySettings, "fleet", "Auroran"));
  h->ship2 = eng::newSprite(&h->view(), sheet, {eng::SpriteSequence{"ship", 8 * i - 7, 4, {}, 2500, 0}});
  h->ship2->name = "ship2";
  h->ship2->setSequence("ship");
  h->ship2->play();
  h->ship2->rotation = -50;
  h->ship2->setScale(1.25f, 1.25f);
  h->shipGlide = 0;
  h->glideShipIn();
}

void buttonForward() { stepAndShow(+1); }
void buttonBack() { stepAndShow(-1); }

void switchFleet() {
  auto* h = hub();
  if (!h || h->leaving) return;
  AppState& a = app();
  if (numKey(a.mySettings, "download", 0) == 0) {
    showMessageSelect(tr("Download a ship pack to select a different fleet"));
    return;
  }
  std::string cap = gui::caption("cmdFleet");
  bool terran = cap.size() >= 6 && cap.compare(cap.size() - 6, 6, "Terran") == 0;
  std::string next = terran ? "Auroran" : "Terran";
  gui::setCaption("cmdFleet", tr("Fleet") + ": " + next);
  a.mySettings["fleet"] = next;
  PlayerRecords(a).save(Record::settings);
  loadShip(flownSectorShip(a.shipselect, a.myShips));
}

void menuPressed(int i) {
  auto* h = hub();
  if (!h || h->leaving || i < 1 || i > int(MENU.size())) return;
  const MenuEntry& e = MENU[size_t(i - 1)];
  HubRun& r = run();
  if (!eng::rt().scenes().isRegistered(e.scene)) {
    // Nothing to go to yet: the hub stays as it is, and the engine logs it.
    play(r.menuSound);
    eng::gotoScene(e.scene, {"fade", 1});
    return;
  }
  h->leaving = true;
  h->detachAnimation();
  play(r.menuSound);
  eng::stopSound(AMBIENCE_CHANNEL);
  if (i == BATTLE_ENTRY) {
    h->flyOut();
    return;
  }
  leaveSceneFor("shipselect", e.scene);
}

bool showExitResponse() {
  bool open = gui::exists("WIN_EXIT");
  if (const RunningPlay* play = runningPlay()) {
    if (!open) run().exitWasPaused = play->isPaused();
    play->setPaused(true);
  }
  if (open) return true;
  gui::ConfirmOptions o;
  o.width = "65%";
  o.scale = float(app().GUIScale);
  o.titleIcon = 14;
  o.title = tr("Action");
  o.text = tr("Exit Quorvane");
  o.fadeIn = 500;
  o.buttons = {{tr("Yes"), 15}, {tr("No"), 16}};
  o.onButton = exitAnswered;
  gui::newConfirmBox("WIN_EXIT", o);
  return true;
}

void showMessageSelect(const std::string& text) {
  gui::ConfirmOptions o;
  o.width = "65%";
  o.scale = float(app().GUIScale);
  o.titleIcon = 14;
  o.title = tr("Notification");
  o.text = text;
  o.buttons = {{"Okay", 15}};
  gui::newConfirmBox("WIN_MESSAGE", o);
}

bool leaveSceneFor(const std::string& from, const std::string& to) {
  if (!eng::rt().scenes().isRegistered(to)) {
    eng::gotoScene(to, {"fade", 1});
    return false;
  }
  eng::removeScene(from);
  eng::gotoScene(to, {"fade", 1});
  return true;
}

void ScreenSound::load(const std::string& path) {
  st_ = std::make_shared<State>();
  st_->sound = eng::loadSound(path);
}

void ScreenSound::play() {
  if (!st_ || st_->released || !st_->sound) return;
  auto st = st_;
  eng::PlayOptions o;
  o.onComplete = [st](const eng::AudioCompletion&) {
    if (--st->playing == 0 && st->released) eng::disposeSound(st->sound);
  };
  ++st->playing;
  eng::playSound(st->sound, o, eng::Owners(eng::rt().appOwner()));
}

void ScreenSound::release() {
  if (!st_ || st_->released) return;
  st_->released = true;
  if (st_->playing == 0) eng::disposeSound(st_->sound);
}

void registerShipselectScene() {
  eng::rt().scenes().registerScene("shipselect", [] { return std::make_unique<ShipselectScene>(); });
}

}  // namespace frame
