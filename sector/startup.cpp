/*
 * Builds the scene in which a sector is played, holds the resources shared by the rest of play,
 * and takes them down again. The scene's constructor puts a fresh SectorRes in a runtime slot;
 * create then fills it with map, sheets, controls and HUD, and offers a saved game or sets up a
 * new sector. Other code reaches it through res(), which can be null, or session(), which aborts
 * when there is none. Controls are attached once and switched by flags in startListeners and
 * stopListeners. Timers and sounds belong to the session, which ends before the map and the world
 * are released.
 */
#include "sector/startup.h"

#include <algorithm>
#include <cstdlib>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/play_entry.h"
#include "frame/play_mode.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/shipselect.h"
#include "frame/translations.h"
#include "sector/combat/deathray.h"
#include "sector/combat/explosions.h"
#include "sector/effects/particles.h"
#include "sector/flight/controls.h"
#include "sector/flight/tapmove.h"
#include "sector/play/frameloop.h"
#include "sector/save/savedgame.h"
#include "sector/services/hud.h"
#include "sector/state.h"
#include "sector/windows/bridge.h"
#include "sector/windows/notices.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

// The resources of the scene now loaded, held by the runtime (never past its
// run); set by the load step, dropped by destroy.
std::shared_ptr<void>& currentSlot() { return eng::rt().service("sector.res"); }
// The pointer is borrowed from the slot and dies when destroy resets it, so callbacks ask again
// instead of keeping it. The cast holds because load puts nothing but a SectorRes there.
SectorRes* currentRes() { return static_cast<SectorRes*>(currentSlot().get()); }

// Every sound the scene loads, by handle.
const std::pair<const char*, const char*> SOUNDS[] = {
    {"welcome", "sounds/welcome.mp3"},         {"theme3", "sounds/treturninghome.mp3"},
    {"commandSound", "sounds/command2.mp3"},   {"lanceSound", "sounds/lanceshort.mp3"},
    {"torpedosound", "sounds/torpedo.mp3"},    {"engineSound", "sounds/engine.mp3"},
    {"kexplode", "sounds/kexplode2.mp3"},      {"explode", "sounds/explosion.mp3"},
    {"klance", "sounds/klance.mp3"},         {"corsairshot", "sounds/corsairshot.mp3"},
    {"corsairdecloak", "sounds/corsairdecloak.mp3"}, {"warning", "sounds/warning.mp3"},
    {"blackhole", "sounds/blackhole.mp3"},     {"radiation", "sounds/radiation.mp3"},
    {"warpstop", "sounds/warpstop.mp3"},       {"crunch", "sounds/crunch.mp3"},
    {"commsbeep2", "sounds/commsbeep2.mp3"},   {"raider1", "sounds/k1.mp3"},
    {"raider2", "sounds/k2.mp3"},              {"raider3", "sounds/k3.mp3"},
    {"raider4", "sounds/k4.mp3"},              {"raider5", "sounds/k5.mp3"},
    {"raider6", "sounds/k6.mp3"},              {"raider7", "sounds/k7.mp3"},
    {"klaxon", "sounds/klaxon.mp3"},           {"tbeam", "sounds/tractorbeam.mp3"},
    {"scan", "sounds/scan.mp3"},               {"drone", "sounds/drone.mp3"},
    {"tones", "sounds/tones.mp3"},             {"shieldsound", "sounds/shields.mp3"},
    {"chartsound", "sounds/chart.mp3"},        {"warpsound", "sounds/warp.mp3"},
    {"starbasesound", "sounds/starbase.mp3"},  {"starbasesound2", "sounds/starbase2.mp3"},
    {"quickwarp", "sounds/quickwarp.mp3"},     {"deathraysound", "sounds/deathray.mp3"},
    {"fireball", "sounds/fireball.mp3"},       {"tolvi_critical", "sounds/tolvi_critical.mp3"},
    {"tolvi_recharged", "sounds/tolvi_recharged.mp3"}, {"commsbeep", "sounds/commsbeep.mp3"},
    {"incoming_trans", "sounds/incoming_trans.mp3"},
};

// The widgets of the HUD, destroyed by name when the scene goes.
const char* const HUD_WIDGETS[] = {"lblTorps", "BORDER", "sd", "cmd", "kg", "shieldbar", "energybar", "btnSwapShields"};

eng::SpriteSequence seq(const std::string& name, int start, int count, double time = 0, int loopCount = 0) {
  eng::SpriteSequence q;
  q.name = name;
  q.start = start;
  q.count = count;
  q.time = time;
  q.loopCount = loopCount;
  return q;
}

eng::ImagePtr picture(eng::Group* g, const std::string& path, float w, float h, float x, float y, float alpha,
                      const std::string& name) {
  auto p = eng::newImageRect(g, path, w, h);
  p->x = x;
  p->y = y;
  p->alpha = alpha;
  p->name = name;
  return p;
}

// A HUD picture button: its action runs once, when the touch begins; live
// from the create step on, also while play is paused.
void onPress(const eng::ImagePtr& p, std::function<void()> action) {
  p->addTouchListener([action](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began && res()) action();
    // Each phase is reported as handled, also when the action did not run.
    return true;
  });
}

// A touch control whose listener startListeners switches on and off.
void gatedTouch(const eng::DisplayPtr& obj, bool SectorRes::*flag, bool (*handler)(const eng::TouchEvent&)) {
  // The flag is a pointer to a member, looked up through res() at each touch. Nothing of the scene
  // is captured, so a touch that arrives after the scene has gone, or while the flag is off, is
  // declined.
  obj->addTouchListener([flag, handler](const eng::TouchEvent& e) {
    SectorRes* r = res();
    if (!r || !(r->*flag)) return false;
    return handler(e);
  });
}

// The background spreads one picture over several tiles, each drawn from a
// copy made at the size it is shown; all of them are made while the scene
// loads, so that no frame of flight stops to make one. The parallax layer
// moves at half the view's speed: views a cell (2048) apart each move it by
// a tile, and three by two of them show every tile of the picture.
void prewarmBackground(eng::TileMap& map) {
  eng::Vec2 centre = map.viewCentre();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      map.setView(map.scale(), eng::Vec2{centre.x + 2048.f * float(i), centre.y + 2048.f * float(j)});
      eng::rt().prewarm(*map.mapGroup());
    }
  // Back to the opening view. The scale is the same throughout, because the copies are made for
  // the size at which they are shown.
  map.setView(map.scale(), centre);
}

// The last number given for a sheet is its frame count, and a sequence may only name frames within
// it: the boss starts at 49 with 16 frames and so ends exactly at 64.
void makeSheets(SectorRes& r) {
  r.planetSheet2 = eng::newImageSheet("sprites/planets.png", 192, 192, 64);
  r.planetSequence2 = {seq("planets2", 1, 64)};
  r.planetSheet = eng::newImageSheet("sprites/planets2.png", 256, 256, 64);
  r.blackholeSequence = {seq("blackholes", 25, 3)};
  r.starSequence = {seq("stars", 33, 5)};
  r.deathraySequence = {seq("dr", 38, 3)};
  r.starbaseSequence = {seq("starbase", 41, 4, 1500), seq("starbase2", 45, 4, 1500)};
  r.bossSequence = {seq("boss", 49, 16)};
  r.torpSheet = eng::newImageSheet("sprites/torps.png", 64, 64, 64);
  r.torpSequence = {seq("shoot", 1, 8)};
  std::string fleet = frame::fleetSheetPath(frame::textKey(frame::app().mySettings, "fleet"));
  r.fleetSheet = eng::newImageSheet(fleet, 128, 128, 160);
  int s = currentShip();
  // Each ship owns eight frames in a row, four whole and four damaged: ship 1 uses 1 to 4 and 5 to
  // 8, ship 3 uses 17 to 20 and 21 to 24. The sheet's 160 frames are enough for ships 1 to 20.
  r.newsequenceData = {seq("ship", 8 * s - 7, 4, 2500), seq("shipdamage", 8 * s - 3, 4, 2500)};
  r.spriteSheet = eng::newImageSheet("sprites/other.png", 128, 128, 64);
  r.sequenceData = {seq("raider", 1, 56), seq("cargo", 57, 2), seq("mine", 59, 2)};
  r.sSheet = eng::newImageSheet("sprites/explosions.png", 128, 128, 64);
  eng::SpriteSequence boom4 = seq("boom4", 49, 17, 800, 1);
  // A plain run of 17 frames from 49 would end at 65, past the sheet's 64. The list therefore
  // shows frame 52 twice: five entries here and the twelve from 53 to 64 make up the 17.
  boom4.frames = {49, 50, 51, 52, 52};
  for (int f = 53; f <= 64; ++f) boom4.frames.push_back(f);
  r.sData = {seq("boom", 1, 16, 1000, 1), seq("boom2", 17, 16, 800, 1), seq("boom3", 33, 16, 800, 1), boom4};
  r.otherSheet = eng::newImageSheet("sprites/otherstuff.png", 64, 64, 64);
  r.otherSequence = {seq("singleexplosion", 15, 2, 500, 1), seq("ball", 53, 4, 500, 1)};
}

// Mode 0 gets a fire button and a stick, mode 1 only the stick, and higher modes neither, since
// there the map itself takes drags and taps. Controls that are not made stay null, so code that
// uses them has to test for that, as garbageCollection does.
void makeControls(SectorRes& r, float W, float H) {
  eng::Group* g = r.GuiGroup.get();
  if (r.mode == 0) {
    r.fireButtonBase = picture(g, "images/firebuttonback.png", 190, 190, W - 110, H - 130, 0.4f, "fireButtonBase");
    r.fireButton = picture(g, "images/fire.png", 140, 140, W - 110, H - 130, 0.6f, "fireButton");
    gatedTouch(r.fireButton, &SectorRes::fireListening, fireButtonTouched);
  }
  if (r.mode == 0 || r.mode == 1) {
    // The base is made first so that the stick lies on top of it. It never moves, and
    // garbageCollection uses its place to put the stick back.
    r.joystickBase = picture(g, "images/firebuttonback.png", 190, 190, 110, H - 130, 0.4f, "joystickBase");
    r.joystick = picture(g, "images/button@2x.png", 140, 140, 110, H - 130, r.mode == 0 ? 0.6f : 0.8f, "joystick");
    gatedTouch(r.joystick, &SectorRes::joystickListening, joystickTouched);
  }
}

void makeRadar(SectorRes& r, float W) {
  eng::Group* g = r.GuiGroup.get();
  // The two black discs lie on the same spot and add up: 1 - 0.7 * 0.8 gives a cover of 0.44
  // behind the radar picture.
  for (float a : {0.3f, 0.2f}) {
    auto disc = eng::newCircle(g, W - 80, 80, 80);
    disc->setFillColor(0, 0, 0, 1);
    disc->alpha = a;
  }
  r.radar = picture(g, "images/radar.png", 160, 160, W - 80, 80, 0.8f, "radar");
  gatedTouch(r.radar, &SectorRes::radarListening, chartButtonTouched);
}

void makeBar(SectorRes& r, const char* name, const char* led, float w, float x, float y) {
  auto content = eng::newGroup(nullptr);
  auto img = eng::newImageRect(content.get(), led, w, 12);
  // Anchors of zero place the strip by its top left corner, so it starts at the origin of the
  // scrolled content instead of being centred on it.
  img->anchorX = img->anchorY = 0;
  gui::ScrollViewOptions o;
  o.x = x;
  o.y = y;
  o.width = w;
  o.height = 18;
  o.scale = 1.f;
  o.content = content;
  o.direction = "none";
  o.scrollBars = false;
  o.margin = 2;
  o.border = gui::Border{"shadow", 3, 1, {0, 0, 0, 0.5f}, {0.3f, 0.5f, 0.7f, 0.8f}};
  gui::newScrollView(name, r.GuiGroup, o);
}

void makeHud(SectorRes& r, float W, float H) {
  eng::Group* g = r.GuiGroup.get();
  makeBar(r, "energybar", "images/statusledE.png", 380, W / 2 - 150, H - 63);
  makeBar(r, "shieldbar", "images/statusled2.png", 250, W / 2 - 150, H - 33);
  gui::ButtonOptions sb;
  // The button is placed by its corner: the centre is meant at W / 2 - 265 and H - 75, and 35 is
  // half of its size of 70.
  sb.x = W / 2 - 265 - 35;
  sb.y = H - 75 - 35;
  sb.width = 70;
  sb.height = 70;
  sb.scale = 1.f;
  sb.icon = 97;
  sb.iconSize = 64;
  sb.onRelease = [](const gui::Event&) {
    if (res()) swapshields();
  };
  gui::newShapeButton("btnSwapShields", r.GuiGroup, sb);
  picture(g, "images/energy.png", 25, 25, W / 2 - 175, H - 57, 1, "energyIcon");
  picture(g, "images/shield.png", 25, 25, W / 2 - 175, H - 25, 1, "shieldIcon");
  gui::LabelOptions t;
  t.x = W / 2 + 115;
  t.y = H - 47;
  t.width = 100;
  t.height = 30;
  t.fontSize = 20;
  t.color = eng::Color{1, 1, 1, 1};
  t.icon = 85;
  t.iconRight = true;
  t.caption = "0";
  gui::newLabel("lblTorps", r.GuiGroup, t);

  // One row for each picture button. The slot names the SectorRes field that receives the picture,
  // so the loop below can fill them all in the same way.
  struct Btn {
    eng::ImagePtr SectorRes::*slot;
    const char* name;
    const char* path;
    float dx;
    void (*action)();
    bool visible;
  };
  const Btn buttons[] = {
      {&SectorRes::button1, "button1", "images/buttonMenu.png", -180, [] { showWindowCommands(); }, true},
      {&SectorRes::button2, "button2", "images/buttonhelp.png", -90, callforHelpButton, true},
      {&SectorRes::button8, "button8", "images/buttondeathray.png", 0, deathRayGui, true},
      {&SectorRes::button4, "button4", "images/buttonComputer.png", 90, swapBattleComp, true},
      {&SectorRes::button7, "button7", "images/buttonComputerOn.png", 90, swapBattleComp, false},
      {&SectorRes::button5, "button5", "images/buttonammo.png", 180, swapAmmo, true},
      {&SectorRes::button6, "button6", "images/buttonlaser.png", 180, swapAmmo, false},
  };
  // Buttons 4 and 7 share one place and one action, and so do 5 and 6; of each pair only the first
  // is visible at the start. Hidden ones are built and given their listener here too, so that
  // showing them later needs no more than the visibility flag.
  for (auto& b : buttons) {
    auto p = picture(g, b.path, 70, 70, W / 2 + b.dx, H - 120, 0.6f, b.name);
    p->isVisible = b.visible;
    onPress(p, b.action);
    r.*b.slot = p;
  }
  for (auto& b : buttons)
    if (b.visible) (r.*b.slot)->toFront();

  gui::BorderOptions bo;
  bo.group = "group1";
  bo.depth = 2;
  gui::newBorder("BORDER", r.GuiGroup, bo);
  auto& s = sectorState();
  gui::LabelOptions sd;
  sd.x = "0%";
  sd.y = "top";
  sd.width = "50%";
  sd.borderGroup = "group1";
  sd.border = gui::Border{"normal", 4, 1, {0.03f, 0.08f, 0.14f, 0.6f}, {0.22f, 0.55f, 0.78f, 0.9f}};
  sd.caption = frame::tr("Epoch") + " " + eng::formatNumber(s.epoch) + "  " + sectorName() + " (" +
               std::to_string(s.qx) + "," + std::to_string(s.qy) + ")";
  gui::newLabel("sd", r.GuiGroup, sd);
  gui::LabelOptions kg;
  kg.x = "50%";
  kg.y = "top";
  kg.width = "37%";
  kg.borderGroup = "group1";
  gui::newLabel("kg", r.GuiGroup, kg);
  // The border was made while its group was still empty, so it is fitted again now that sd and kg
  // have joined.
  gui::refitBorder("BORDER");
  gui::LabelOptions cmd;
  cmd.x = "0%";
  cmd.y = "7%";
  cmd.width = "75%";
  cmd.borderGroup = "group1";
  cmd.opacity = 0.5f;
  gui::newLabel("cmd", r.GuiGroup, cmd);
}

class StartupScene : public eng::Scene {
public:
  // The load step: runs on every entry, since leaving removes the scene.
  StartupScene() {
    // Loading in the constructor means that the slot is filled before create runs, which build
    // depends on.
    frame::guardPlayEntry("startup", [] { load(); });
  }

  // Each step of the entry reads the player's files or the game's, any of
  // which a loader may refuse: an error sends the player back to the hub.
  void create() override {
    frame::guardPlayEntry("startup", [this] { build(); });
  }

  static void load() {
    auto r = std::make_shared<SectorRes>();
    startValues(*r->state, frame::app());
    // The slot has to be set before playHook is called, because the hook takes its state from
    // there. In the other order it would hold nothing and report play as paused for good.
    currentSlot() = r;
    frame::setRunningPlay(playHook());
    particleKit();  // the burning effect is made once per run
    eng::rt().input().setMultitouch(true);
    r->world = std::make_unique<eng::physics::World>(eng::physics::WorldOptions{.collisionResponse = false});
    r->world->attach(eng::rt(), eng::Owners(r->session));
    r->tileMap = std::make_unique<eng::TileMap>();
    r->tileMap->setPhysics(r->world.get());
    saveZeroResult();
    auto& a = frame::app();
    frame::PlayerRecords(a).reload(frame::Record::fleet);
    frame::PlayerRecords(a).reload(frame::Record::missions);
  }

  void build() {
    SectorRes& r = *currentRes();
    auto& a = frame::app();
    // The mode decides which controls are made, whether the map can be dragged, and which flags
    // startListeners raises, so these places have to agree on its meaning.
    r.mode = frame::SettingsView(a.mySettings).controlMode();
    auto& c = eng::rt().content();
    float W = float(c.width), H = float(c.height);

    // Groups made later are drawn over earlier ones, which keeps the HUD above the map.
    r.MapGroup = eng::newGroup(&view());
    r.MapGroup->name = "MapGroup";
    r.GuiGroup = eng::newGroup(&view());
    r.GuiGroup->name = "GuiGroup";
    r.radarGroup = eng::newGroup(&view());
    r.radarGroup->name = "radarGroup";

    eng::TileMap& map = *r.tileMap;
    map.openMap("stars.tmx");
    map.setTileSetImage("background", "images/" + std::to_string(backgroundNumber(currentMission())) + ".jpg");
    map.pinParallaxLayer(1, "left", "top");
    map.zoomMin = 0.5f;
    map.zoomMax = 1.25f;
    map.allowDragScroll(r.mode > 1);
    map.allowPinchZoom(true);
    r.MapGroup->insert(map.mapGroup());
    // The emitter belongs to the particle kit, which outlives the scene, so closing the map must
    // not destroy it. For the same reason garbageCollection passes over the sprite named E1.
    map.placeOnMap(particleKit().emitter("E1")->view(), layer1(), 0, 0, 0, 0,
                   eng::PlaceOptions{.name = "E1", .keepPhysicsOffscreen = true, .survivesClose = true});
    // The view is set before the background is prepared, since prewarmBackground starts from its
    // scale and centre and returns to them.
    map.setView(0.6f, map.cellCentre(4, 4));
    prewarmBackground(map);
    // Groups take no taps of their own: a tap that no object takes is the map's.
    eng::rt().input().addTapListener(
        [](const eng::TapEvent& e) {
          SectorRes* rr = res();
          // While the flag is off the tap is declined, not swallowed. Only startListeners raises
          // it here, and only for modes other than 0 and 1.
          if (!rr || !rr->mapTapListening) return false;
          return mapTapMove(e);
        },
        eng::Owners(r.session));

    makeSheets(r);
    makeControls(r, W, H);
    makeRadar(r, W);
    makeHud(r, W, H);

    for (auto& [handle, path] : SOUNDS) r.sounds[handle] = eng::loadSound(path);

    if (gui::exists("WIN_MESSAGE")) gui::destroy("WIN_MESSAGE");

    std::string saved = frame::files::sectorSavedGame(currentMission());
    // The file is looked for in the listing first, so savedGameUsable is asked only about a file
    // that exists.
    auto names = eng::listDocuments();
    // Only a record that decodes is offered; a bad file is kept and a fresh sector built.
    if (std::find(names.begin(), names.end(), saved) != names.end() && savedGameUsable(saved))
      showNewResponse(saved);
    else
      setupgame();
    // Comes last so that everything built above is already in the view.
    eng::rt().prewarm(view());
  }

  void hide(eng::Phase p) override {
    SectorRes* r = currentRes();
    // The map closes as the scene starts to leave. destroy calls closeMap again, for a scene that
    // goes without having been hidden.
    if (p == eng::Phase::Will && r && r->tileMap) r->tileMap->closeMap();
  }

  // The steps up to the null test need no resources and run even when loading never filled the
  // slot. After it the order matters: what carries over to the next mission is read from the state
  // first, then the session ends, and only then are the things its callbacks use released.
  void destroy() override {
    eng::rt().input().setMultitouch(false);
    closeSectorWindows();
    for (const char* w : HUD_WIDGETS) gui::destroy(w);
    frame::clearRunningPlay();
    if (!currentRes()) return;
    SectorRes& r = *currentRes();
    keepForNextMission(*r.state, frame::app());
    // Ending the session before sounds, map and world go keeps work owned by it from running
    // against a scene that is half taken down.
    r.session->end();
    if (r.frameHandler) eng::removeEnterFrame(r.frameHandler);
    for (auto& [handle, snd] : r.sounds) eng::disposeSound(snd);
    r.sounds.clear();
    r.tileMap->closeMap();
    // The map was handed a plain pointer to the world in load, so it has to go before the world
    // does.
    r.tileMap.reset();
    r.world.reset();
    currentSlot().reset();
  }
};

}  // namespace

// Null whenever no sector is loaded. Callbacks that may run late test this before they touch
// anything of the scene.
SectorRes* res() { return currentRes(); }

// For code that makes sense only during play: a missing scene ends the program with a log line
// instead of going on with a null pointer. Where the scene may be gone, use res().
SectorRes& session() {
  SectorRes* r = currentRes();
  if (!r) {
    eng::logLine("sector: a play operation ran outside sector play");
    std::abort();
  }
  return *r;
}

// Gives 0 when there is no scene or its map has already been released.
int layer1() {
  SectorRes* r = currentRes();
  return r && r->tileMap ? r->tileMap->spriteLayerOfLevel(1) : 0;
}

// The hook keeps a weak hold on the state of the scene that made it, so it neither keeps that
// state alive nor reaches the state of a later scene. Once the state has gone, play counts as
// paused and setting the pause does nothing.
frame::RunningPlay playHook() {
  SectorRes* r = currentRes();
  std::weak_ptr<SectorState> held = r ? r->state : nullptr;
  return {[held] {
            auto s = held.lock();
            return !s || s->pausemap;
          },
          [held](bool paused) {
            if (auto s = held.lock()) s->pausemap = paused;
          }};
}

// Runs fn once. With no scene loaded it returns 0 and fn is dropped without being called, so
// nothing that must happen may depend on it. The timer belongs to the session.
eng::TimerHandle after(double ms, std::function<void()> fn) {
  if (!currentRes()) return 0;
  return eng::performWithDelay(ms, [fn = std::move(fn)](const eng::TimerEvent&) { fn(); }, 1,
                               eng::Owners(currentRes()->session));
}

// Returns 0 without playing when there is no scene, when the handle is not in SOUNDS, or when its
// file did not load. A misspelt handle therefore shows up only as silence.
int playNamed(const std::string& handle, eng::PlayOptions opt) {
  SectorRes* r = currentRes();
  if (!r) return 0;
  auto it = r->sounds.find(handle);
  if (it == r->sounds.end() || !it->second) return 0;
  return eng::playSound(it->second, std::move(opt), eng::Owners(r->session));
}

eng::PlayOptions looping(int loops, int channel) {
  eng::PlayOptions o;
  o.loops = loops;
  o.channel = channel;
  return o;
}

// Missions above 40 start again at the first picture: 40 gives 40, 41 gives 1 and 45 gives 5. The
// lower bound turns zero into 1.
int backgroundNumber(int mission) { return std::max(1, mission > 40 ? mission - 40 : mission); }

// The selection is clamped on every read, so file names and tables built from the mission number
// never see zero or a number past the last mission.
int currentMission() { return std::clamp(frame::app().missionselect, 1, frame::MISSION_COUNT); }

int currentShip() { return frame::flownSectorShip(frame::app().shipselect, frame::app().myShips); }

int currentRank() { return std::clamp(frame::SettingsView(frame::app().mySettings).rank(), 1, 13); }

// Can be called again while play is running: the flags are simply raised once more, and the test
// on frameHandler keeps a second frame loop from being added.
void startListeners() {
  auto& s = sectorState();
  s.pausemap = false;
  SectorRes& r = session();
  r.radarListening = true;
  if (r.mode == 0) r.fireListening = r.joystickListening = true;
  else if (r.mode == 1) r.joystickListening = true;
  else r.mapTapListening = true;
  if (!r.frameHandler) r.frameHandler = eng::rt().addEnterFrame([] { sectorFrameLoop(); }, eng::Owners(r.session));
}

// Stops the frame loop, the controls and the shot, damage and helper timers, but leaves the
// sprites in place; garbageCollection removes those. The HUD picture buttons have no flag and stay
// live.
void stopListeners() {
  auto& s = sectorState();
  SectorRes& r = session();
  r.radarListening = r.fireListening = r.joystickListening = r.mapTapListening = false;
  if (r.frameHandler) eng::removeEnterFrame(r.frameHandler);
  // Zero is what startListeners and closeWindowCommand take to mean that play is not running, so
  // the handle must not keep its old value.
  r.frameHandler = 0;
  for (eng::TimerHandle* t : {&s.shootTimer, &s.novadamagetimer, &s.helperTimer}) {
    if (*t) eng::cancelTimer(*t);
    *t = 0;
  }
  // This handle is dereferenced and emptied with reset, not set to zero, so it cannot join the
  // list above.
  if (s.shootTapTimer) eng::cancelTimer(*s.shootTapTimer);
  s.shootTapTimer.reset();
}

// Empties the sector of its objects but keeps the map, the sheets and the session. It goes through
// session(), so it has to run while the scene is still loaded.
void garbageCollection() {
  auto& s = sectorState();
  s.joystickActive = false;
  SectorRes& r = session();
  // The stick may have been left off centre when play stopped, so in mode 0 it goes back to the
  // middle of its base.
  if (r.mode == 0 && r.joystick && r.joystickBase) {
    r.joystick->x = r.joystickBase->x;
    r.joystick->y = r.joystickBase->y;
  }
  if (r.tileMap && r.tileMap->isOpen()) {
    // The list is a copy, so taking sprites off the map does not disturb the walk through it.
    auto all = r.tileMap->listMapSprites();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if ((*it)->position() && (*it)->name != "E1") r.tileMap->removeFromMap(*it, true);
  }
  for (ObjList* list : {&s.enemy, &s.starbases, &s.planets, &s.suns, &s.mines, &s.cargoes}) {
    for (auto& o : *list) {
      // Lists can hold empty entries, and an object may lack a sprite or a health bar, so each is
      // tested by itself.
      if (!o) continue;
      if (o->healthBar1) o->healthBar1->removeSelf();
      if (o->sprite) {
        // The collision listener is replaced by an empty one before the sprite goes, so that no
        // contact is reported for an object being removed.
        if (r.world) r.world->setCollisionListener(o->sprite, {});
        o->sprite->removeSelf();
      }
    }
    list->clear();
  }
  if (s.player) {
    if (r.world) r.world->setCollisionListener(s.player, {});
    s.player->removeSelf();
  }
  // Emptying the pointers makes a second call harmless, and code that tests s.player, as
  // callforHelp does, sees that there is no ship.
  s.player.reset();
  if (s.playershield) s.playershield->removeSelf();
  s.playershield.reset();
  if (s.helper) s.helper->removeSelf();
  s.helper.reset();
  s.torpedotable.clear();
  s.eTable.clear();
}

// The way out of play. The end flag is set first, so that delayed steps such as the check in
// showWindowCommands can see it. Emitter and sprites are cleared while the scene still exists,
// because garbageCollection needs the session, and only then is the scene removed and ship
// selection opened.
void removeScene() {
  auto& s = sectorState();
  eng::stopSound(0);
  frame::app().backgroundMusicChannel = 0;
  s.theend = true;
  auto& kit = particleKit();
  kit.stop("E1");
  kit.clear("E1");
  garbageCollection();
  eng::removeScene("startup");
  eng::gotoScene("shipselect", {"fade", 1});
}

void registerSectorScenes() {
  // The factory makes a new scene object each time, and its constructor does the loading, so every
  // entry starts from fresh resources.
  eng::rt().scenes().registerScene("startup", [] { return std::make_unique<StartupScene>(); });
}

}  // namespace sector
