/*
 * Carries one visit to galactic play from loading to teardown. A new scene object makes the
 * session and loads the content tables in its constructor; create() then builds the map, sheets,
 * controls, radar, labels and console, and hands over to setupgame() and startgame(). The builders
 * leave sheets, sounds and display objects in the session, which the rest of play reads. Console
 * presses come back as cell numbers through repairMenuPress() and actionMenuPress(). On the way
 * out removeScene() stops input and empties the sector, and the scene's destroy() drops the
 * session last.
 */
#include "galactic/gstartup.h"
#include "galactic/services/console.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/play_mode.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/play_entry.h"
#include "frame/translations.h"
#include "galactic/content/content_loader.h"
#include "galactic/common.h"
#include "galactic/content/content_rules.h"
#include "galactic/world/factory.h"
#include "galactic/world/lifecycle.h"
#include "galactic/flight/listeners.h"
#include "galactic/windows/panels.h"
#include "galactic/windows/rating.h"
#include "galactic/flight/radar.h"
#include "galactic/session.h"
#include "galactic/windows/galaxy_map.h"
#include "galactic/services/status.h"
#include "galactic/windows/orders.h"
#include "galactic/windows/stats.h"
#include "galactic/windows/trade.h"
#include "galactic/windows/trade_rules.h"

namespace galactic {

namespace {

// Uses the name in the content tables; without content or without a row, sector 7 becomes "Sector
// 7".
std::string nameOfSector(int sector) {
  auto& s = session();
  if (s.content)
    if (auto* row = s.content->sectorName(sector)) return row->name;
  return "Sector " + std::to_string(sector);
}

// The start of play after the universe's set-up: the rating prompt, the
// radar, the listeners 2 s later, the welcome panels and the sector's music.
void startgame() {
  // The delays form one timeline: listeners at 2 s, music at 14 s, and for a first visit a second
  // panel at 15 s, just after the first panel's 14 s are over.
  auto& s = session();
  rateThis();
  // repairMenuPress() ignores presses while theygotme is set, so a flag left standing would leave
  // that icon bar dead.
  s.play.death = s.play.exploded = s.play.theygotme = false;
  updateRadar();
  after(2000, [] {
    startListeners();
    session().play.pausemap = false;
  });
  int sector = currentSector();
  // Sector 40 gets no welcome panel and leaves the welcome setting untouched.
  if (sector != 40) {
    auto& settingsTable = frame::app().mySettings;
    // The type is tested before the value is read, so a setting that is missing or not a boolean
    // counts as not yet welcomed.
    bool welcomed = settingsTable.is_object() && settingsTable.value("welcome", frame::Table(false)).is_boolean() &&
                    settingsTable["welcome"].get<bool>();
    std::string name = nameOfSector(sector);
    if (!welcomed) {
      s.play.welcome = "sounds/welcome.mp3";
      showCharacterWindow(1,
                          "Welcome to " + name +
                              " sector.||Destroy the enemy ships and defeat the planets and bases.  This will open "
                              "up trading and missions and will unlock a jumpgate to the next sector.",
                          s.play.welcome, 14000);
      after(15000, [] {
        showCharacterWindow(1,
                            "Try pressing the radar circle to show the Map and dock at Spacers Rest to access the "
                            "Training Sector",
                            "", 10000);
      });
      // Set as soon as the first panel is up, not after the second: a player who leaves within 15
      // s gets the returning welcome next time.
      if (settingsTable.is_object()) settingsTable["welcome"] = true;
    } else {
      s.play.welcome = "sounds/welcomereturn.mp3";
      showCharacterWindow(1, "Welcome back to " + name + " sector. || It's time to get back to saving the galaxy!",
                          s.play.welcome, 14000);
    }
  }
  // The track is chosen when the timer fires, so a music setting changed during these 14 s still
  // counts.
  after(14000, [] {
    auto& ss = session();
    loopMusic(musicOn() ? ss.sector.space : ss.sector.sounds["commandSound"]);
  });
}


// Pairs of handle and file name; build() adds the folder and the .mp3 ending. The two often
// differ: "mine" loads scan2.mp3. Handles must be unique, because a repeated one would replace the
// earlier entry in the sounds map, and destroy() disposes only of what the map still holds.
const std::pair<const char*, const char*> SOUNDS[] = {
    {"buySound", "buy"},           {"lanceSound", "lanceshort"},      {"engineSound", "engine"},
    {"commandSound", "command2"},  {"kexplode", "kexplode2"},         {"explode", "explosion"},
    {"warning", "warning"},        {"thump", "thump"},                {"blackhole", "blackhole"},
    {"drone", "drone"},            {"mine", "scan2"},                 {"warpsound", "warp"},
    {"radiation", "radiation"},    {"warpstop", "warpstop"},          {"shieldsound", "shields"},
    {"chartsound", "chart"},       {"torpedosound", "torpedo"},       {"enemylaser", "laser2"},
    {"shieldhit", "shieldhit"},    {"planetsound", "planetsound1"},   {"basesound", "basesound"},
    {"turretsound", "turret"},     {"turretsound2", "turret2"},       {"corsairshot", "corsairshot"},
    {"corsairdecloak", "corsairdecloak"}, {"commsbeep", "commsbeep"}, {"deathraysound", "deathray"},
    {"asteroidcrunch", "asteroidcrunch"}, {"quickwarp", "quickwarp"}, {"beep", "beep"},
    {"buttonsound", "beep2"},      {"k1", "k1"},                      {"k2", "k2"},
    {"k3", "k3"},                  {"k4", "k4"},                      {"k5", "k5"},
    {"k6", "k6"},                  {"k7", "k7"},                      {"pdturret", "pdturret"},
    {"beam2", "beam2"},            {"beamDry", "beamdry"},            {"tolvi_critical", "tolvi_critical"},
    {"accelsound", "accelerate"},  {"supercruisesound", "supercruise"}, {"shieldsoffline", "shieldsoffline"},
    {"typingsound", "typing"},     {"incoming_trans", "incoming_trans"}, {"stopshooting1", "stopshooting"},
    {"stopshooting2", "stopshooting2"}, {"money", "money"},
};

// Destroyed by name with the scene.
const char* const WIDGETS[] = {"shieldbar", "energybar", "hullbar", "WIN_PANEL", "WIN_CHAR", "WIN_CHAR2",
                               "WIN_MESSAGE", "WIN_COMMANDS", "WIN_HELP", "WIN_STATS", "WIN_CHART", "WIN_MISSIONS",
                               "cmd", "cmd2",
                               "lblCredit", "lblXP", "lblCrystal", "CARGO", "lblShipName", "lblShipClass",
                               // Windows a lost ship or a leaving scene may find open.
                               "WIN_MAP", "WIN_TRADE", "WIN_CARGO", "WIN_REPAIR", "WIN_SHIP", "WIN_SHIP_SALES",
                               "WIN_SHIP_UPGRADES", "WIN_DIPLOMACY", "WIN_DIP_RESPONSE", "WIN_RESPONSE",
                               "WIN_PLANET", "WIN_SHIPYARD", "WIN_FUNYARD", "WIN_JOBS"};

// The range covers start to start + count - 1, so start 17 with count 8 means sheet frames 17 to
// 24.
eng::SpriteSequence seq(const std::string& name, int start, int count, double time = 0, int loopCount = 0) {
  eng::SpriteSequence q;
  q.name = name;
  q.start = start;
  q.count = count;
  q.time = time;
  q.loopCount = loopCount;
  return q;
}

// Frame numbers count from 1 across a whole sheet, and the last argument of newImageSheet is the
// sheet's frame count, so start + count - 1 must not go beyond it. Play code picks sequences by
// name, which makes the names part of the contract with the picture files.
void makeSheets(GalacticSession& s) {
  s.sector.planetSheet = eng::newImageSheet("sprites/planets.png", 192, 192, 64);
  s.sector.planetSequence = {seq("planets", 1, 64)};
  s.sector.baseSheet = eng::newImageSheet("sprites/bases.png", 192, 192, 64);
  s.sector.baseSequence = {seq("bases", 1, 64)};
  s.sector.shipSheet = eng::newImageSheet("sprites/capitalships.png", 512, 192, 10);
  s.sector.shipSequence = {seq("ships", 1, 10)};
  s.sector.wreckSheet = eng::newImageSheet("sprites/wrecks.png", 512, 256, 8);
  s.sector.wreckSequence = {seq("wrecks", 1, 8)};
  s.sector.asteroidSheet = eng::newImageSheet("sprites/asteroids.png", 64, 64, 64);
  // Frames 62 and 63 of the sheet belong to neither sequence; "mining" is the single frame 64.
  s.sector.asteroidSequence = {seq("asteroids", 1, 61), seq("mining", 64, 1)};
  s.sector.sunSheet = eng::newImageSheet("sprites/suns.png", 1024, 1024, 1);
  s.sector.sunSequence = {seq("suns", 1, 1)};
  s.sector.torpSheet = eng::newImageSheet("sprites/torps.png", 64, 64, 64);
  // "missiles" and "countermeasures" share frames 25 to 40, so a change to that part of the
  // picture alters both.
  s.sector.torpSequence = {seq("plasma", 1, 4, 200),      seq("plasma2", 5, 4, 200), seq("plasma3", 9, 4, 200),
                    seq("plasma4", 13, 4, 200),    seq("torpedoes", 17, 8),   seq("missiles", 25, 16),
                    seq("countermeasures", 25, 16)};
  s.sector.otherSheet = eng::newImageSheet("sprites/otherstuff.png", 64, 64, 64);
  // "plasmaexplosion" and "playerexplosion" show the same frames 33 to 48 and differ only in their
  // time, 0 against 500.
  s.sector.otherSequence = {seq("plasmaexplosion", 33, 16, 0, 1), seq("singleexplosion", 15, 2),
                     seq("smallexplosion", 17, 16, 500, 1), seq("playerexplosion", 33, 16, 500, 1),
                     seq("sparks", 57, 8, 500, 1),          seq("ball", 53, 4, 500, 1),
                     seq("smoke", 49, 4, 500, 1)};
  s.sector.civvySheet = eng::newImageSheet("sprites/civilianlarge.png", 512, 256, 16);
  s.sector.civvyData = {seq("civilian", 1, 16)};
  s.sector.spriteSheet = eng::newImageSheet("sprites/enemy.png", 128, 128, 64);
  s.sector.sequenceData = {seq("enemies", 1, 64)};
  s.sector.miscSheet = eng::newImageSheet("sprites/turrets.png", 128, 128, 64);
  eng::SpriteSequence turrets = seq("turrets", 1, 32);
  // Sheet frame 29 is never shown: frame 28 stands in its place.
  for (int f = 1; f <= 28; ++f) turrets.frames.push_back(f);
  // Repeating 28 rather than leaving a gap keeps the list at 32 entries, so turret 30 still shows
  // sheet frame 30. Without the repeat, each later turret would move down by one.
  for (int f : {28, 30, 31, 32}) turrets.frames.push_back(f);
  // Some ranges overlap on purpose of the numbers alone: "shuttle" is frame 27, also a turret
  // frame, and "collider" is frame 48, also the last of "gates".
  s.sector.miscSequence = {turrets,
                    seq("platforms", 33, 8),
                    seq("cargo", 49, 2),
                    seq("astronuts", 41, 3),
                    seq("shuttle", 27, 1),
                    seq("recticle", 62, 3),
                    seq("mine", 51, 2),
                    seq("gates", 45, 4),
                    seq("beacon", 54, 1, 1500),
                    seq("collider", 48, 1),
                    seq("crystal", 57, 4)};
  s.sector.sSheet = eng::newImageSheet("sprites/explosions.png", 128, 128, 64);
  s.sector.sData = {seq("boom", 1, 16, 1000, 1), seq("boom2", 17, 16, 800, 1), seq("boom3", 33, 16, 800, 1)};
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

// Mode 0 gets fire knob and joystick, mode 1 the joystick alone, and other modes neither. The
// pointers then stay null, which startListeners() copes with because attachOnce() skips a null
// control. s.play.mode must therefore be set before this runs.
void makeControls(GalacticSession& s, float W, float H) {
  eng::Group* g = s.sector.GuiGroup.get();
  if (s.play.mode == 0) {
    // Base and knob share one centre, so the knob starts at rest in the middle of its base.
    s.play.fireButtonBase = picture(g, "images/firebuttonback.png", 190, 190, W - 110, H - 130, 0.4f, "fireButtonBase");
    s.play.fireButton = picture(g, "images/fire.png", 140, 140, W - 110, H - 130, 0.6f, "fireButton");
    s.play.fireButton->toFront();
  }
  if (s.play.mode == 0 || s.play.mode == 1) {
    s.play.joystickBase = picture(g, "images/firebuttonback.png", 190, 190, 110, H - 130, 0.4f, "joystickBase");
    s.play.joystick = picture(g, "images/button@2x.png", 140, 140, 110, H - 130, s.play.mode == 0 ? 0.6f : 0.8f, "joystick");
    s.play.joystick->toFront();
  }
}

// The layers share the centre (W - 80, 80). Only the topmost picture is kept in the session: it
// takes the touches, and updateRadar() reads its x and y as the centre for the blips.
void makeRadar(GalacticSession& s, float W) {
  eng::Group* g = s.sector.GuiGroup.get();
  auto disc = [&](float r, float a) {
    auto d = eng::newCircle(g, W - 80, 80, r);
    d->setFillColor(0, 0, 0, 1);
    d->alpha = a;
  };
  disc(80, 0.3f);
  disc(80, 0.2f);
  picture(g, "images/radar.png", 160, 160, W - 80, 80, 0.8f, "radarBack");
  disc(82, 0.4f);
  s.play.radar = picture(g, "images/radar.png", 160, 160, W - 80, 80, 0.8f, "radar");
}

// A caption's size in the kit's regular font.
eng::Vec2 textSize(const std::string& text, float size) {
  // The height is at least 1.2 times the font size, so a 10-unit font never measures less than 12
  // and the console's rows cannot collapse to nothing.
  eng::Text t;
  t.text = text;
  t.fontSize = size;
  return {t.width(), std::max(t.height(), size * 1.2f)};
}

// Width, height and font are in the kit's unscaled units; makeTopLabels() sets the scale
// afterwards and divides the width by it.
gui::LabelOptions topLabel(gui::Len x, float w, int icon, const std::string& caption) {
  gui::LabelOptions o;
  o.x = x;
  o.y = "top";
  o.width = w;
  o.height = 40;
  o.icon = icon;
  o.iconSize = 40;
  o.caption = caption;
  o.fontSize = 24;
  o.align = "right";
  o.color = eng::Color{1, 1, 1, 1};
  o.shadow = true;
  return o;
}

void makeTopLabels(GalacticSession& s) {
  auto view = frame::SettingsView(frame::app().mySettings);
  float W = float(eng::rt().content().width), k = gui::GUIScale();
  constexpr float XP_SHARE = 0.44f;
  gui::LabelOptions cmd;
  // Clear of the screen's left edge, where a rounded corner or a bezel may
  // cut it, and of the prestige label's icon: a long line is set smaller,
  // then cut short.
  cmd.x = "2%";
  cmd.y = "top";
  // With W = 1000 and k = 1 this gives 0.42 * 1000 - 12 = 408. Starting at 20 the line ends at
  // 428, which is 12 short of the prestige label at 440. Dividing by k cancels the scaling the
  // label applies itself.
  cmd.width = ((XP_SHARE - 0.02f) * W - 12) / k;
  cmd.fontSize = 22;
  cmd.minFontSize = 15;
  gui::newLabel("cmd", s.sector.GuiGroup, cmd);
  cmd.y = "5%";
  gui::newLabel("cmd2", s.sector.GuiGroup, cmd);
  // Each label stops short of the next one's icon and of the radar's ring,
  // so right-aligned figures never run into their neighbours. Where the
  // room is short the labels are drawn smaller, icons and figures alike,
  // with space kept for six digits; all three at one size, so they stand
  // level as one row.
  struct Top {
    const char* name;
    float share, nextShare, wanted;
    int icon;
    double figure;
  };
  const Top tops[] = {{"lblXP", XP_SHARE, 0.58f, 190, 240 + rank(), view.prestige()},
                      {"lblCredit", 0.58f, 0.72f, 190, 83, view.credits()},
                      {"lblCrystal", 0.72f, 0, 160, 84, view.crystals()}};
  // The room is in screen units. At W = 1000 the first two labels get 0.14 * 1000 - 14 = 126, and
  // the crystals get 1000 - 180 - 720 = 100. The radar's outer disc begins at W - 162, so the 180
  // leaves 18 free beside it.
  auto roomOf = [&](const Top& t) { return t.nextShare > 0 ? (t.nextShare - t.share) * W - 14 : W - 180 - t.share * W; };
  float scale = k;
  for (const Top& t : tops) {
    // Six zeros are the least width reserved, so a small figure does not make the row larger than
    // a six-digit one would.
    float textW = std::max(textSize(eng::formatNumber(t.figure), 24).x, textSize("000000", 24).x);
    // The tightest label decides for all three. If the text measures 80, a label needs 40 + 9.6 +
    // 80 = 129.6 units; a room of 100 then brings the scale to about 0.77. It starts at k, so
    // labels shrink but never grow beyond the kit's scale.
    scale = std::min(scale, roomOf(t) / (40 + 24 * 0.4f + textW));
  }
  for (const Top& t : tops) {
    // Capped in screen units first, then turned back into label units: a room of 100 at scale 0.77
    // becomes a width of about 130.
    auto o = topLabel(gui::Len::percent(t.share * 100), std::min(t.wanted * k, roomOf(t)) / scale, t.icon,
                      eng::formatNumber(t.figure));
    o.scale = scale;
    gui::newLabel(t.name, s.sector.GuiGroup, o);
  }
}

// A gauge is a picture inside a scroll view that cannot scroll, so the view's width decides how
// much of the picture shows. Here x and y are screen units, while width and height are unscaled.
// WIN_PANEL must exist already, since the view is made inside it by name.
void makeBar(const char* name, const char* picturePath, float pw, float ph, float x, float y, float height,
             float width) {
  auto content = eng::newGroup(nullptr);
  auto img = eng::newImageRect(content.get(), picturePath, pw, ph);
  // Anchored at its top left corner, the picture starts at the view's left end, and a narrow view
  // shows its left part.
  img->anchorX = img->anchorY = 0;
  gui::ScrollViewOptions o;
  o.x = x;
  o.y = y;
  o.width = width;
  o.height = height;
  o.content = content;
  o.direction = "none";
  o.scrollBars = false;
  o.margin = 0;
  gui::newScrollView(name, "WIN_PANEL", o);
}

gui::LabelOptions consoleLabel(gui::Len x, gui::Len y, const std::string& caption, float font) {
  gui::LabelOptions o;
  o.x = x;
  o.y = y;
  o.caption = caption;
  o.fontSize = font;
  o.color = eng::Color{1, 1, 1, 1};
  return o;
}

// Ships count from 1 while the table counts from 0, so ship 3 reads entry 2. A table that is not
// an array, or is shorter than the ship's number, gives an empty string.
std::string shipField(int field) {
  auto& ships = frame::app().myGShips;
  int i = currentShipIndex();
  if (!ships.is_array() || ships.size() < size_t(i)) return "";
  return frame::textField(ships[size_t(i - 1)], field, "");
}

// Where the console's children go, in units of the panel's inner frame. The
// upper band is what shows while the console is collapsed; the lower band
// only shows expanded. Sizes given in units grow with the kit's scale while
// the panel is a share of the screen, so the bands are measured here rather
// than taken as shares.
struct ConsoleLayout {
  float k = 1;             // the kit's scale
  // The panel's size less its margin on both sides, in screen units.
  float innerW = 0, innerH = 0;
  float upper = 0;         // height of the band shown collapsed
  float textH = 0;         // height of a 10-unit label
  float letterFont = 10;
  float barX = 0;          // left end of the gauges
  // rowsTop is where the turbo gauge begins, under the speed line; pitch is the height each of the
  // three lower gauges gets.
  float rowsTop = 0, pitch = 0;
  float rightX = 0, rightW = 0;  // the icon bars' column
  float minSide = 0;
};

constexpr float GAUGE_PICTURE_W = 161;  // the widest a gauge's picture shows
// In unscaled units; consoleLayout() multiplies it by the scale to get minSide.
constexpr float MIN_BUTTON = 26;

// Measures the panel as it stands, so WIN_PANEL must exist and be collapsed. With a screen height
// of 600, k = 1, the panel's top at 498 and a height of 210, innerH is 202 and upper is 600 - 498
// - 4 - 3 = 95. Measured expanded, upper would take all of innerH and leave nothing for the lower
// band.
ConsoleLayout consoleLayout(float margin) {
  ConsoleLayout L;
  L.k = gui::GUIScale();
  auto pb = gui::bounds("WIN_PANEL");
  float H = float(eng::rt().content().height);
  // Without the window there is nothing to measure: the scale is set and the other fields keep
  // their defaults.
  if (!pb) return L;
  float m = margin * L.k;
  L.innerW = pb->w - 2 * m;
  L.innerH = pb->h - 2 * m;
  // Collapsed, the panel's top is where it is now and the screen's foot cuts it.
  L.upper = std::min(L.innerH, H - pb->y - m - 3);
  L.textH = textSize("0 kps", 10 * L.k).y;
  L.rowsTop = L.textH + 1;
  float turbo = 8 * L.k;
  // What is left under the speed line and the turbo gauge, split in three. With upper = 95,
  // rowsTop = 13 and turbo = 8 the pitch is (95 - 13 - 8 - 2) / 3 = 24.
  L.pitch = (L.upper - L.rowsTop - turbo - 2) / 3;
  // On a low screen the letters shrink to fit their row: with textH = 12 a pitch of 9 gives a font
  // of 7.5, while a pitch of 24 stays at the limit of 10.
  L.letterFont = std::min(10.f, L.pitch / L.textH * 10);
  L.barX = textSize("H", L.letterFont * L.k).x + 5;
  L.minSide = MIN_BUTTON * L.k;
  L.rightX = L.barX + GAUGE_PICTURE_W + 10;
  // Leaves space for the minimise button and a gap of 6, but keeps at least 60 on a narrow panel.
  L.rightW = std::max(60.f, L.innerW - L.rightX - L.minSide - 6);
  return L;
}

// Builds the console from the measured layout. Positions are passed in screen units, whereas
// widths, heights and fonts are divided by k or given unscaled, because the kit scales those
// itself. Mixing the two looks right only at k = 1.
void makeConsole(GalacticSession& s) {
  auto& set = frame::app().mySettings;
  gui::WindowOptions w;
  w.x = "center";
  // The collapsed position: 83% plus a height of 35% runs past the screen's foot, which hides the
  // lower band. swapPanel() returns to this same value, so the two must change together.
  w.y = "83%";
  w.width = "56%";
  w.height = "35%";
  w.titleBar = false;
  w.closeButton = false;
  w.modal = false;
  w.draggable = false;
  w.shadow = false;
  w.opacity = 0.7f;
  w.margin = 4;
  gui::newWindow("WIN_PANEL", s.sector.GuiGroup, w);
  // Must follow newWindow(), since the layout reads the window's bounds.
  ConsoleLayout L = consoleLayout(w.margin);
  float k = L.k;

  // The status line stands above the panel, clear of its border.
  float statusIcon = 26;
  // Negative, hence above the panel's inner frame: at k = 1 it is -(4 + 26 + 3) = -33.
  float statusY = -(4 * k + statusIcon * k + 3);
  auto status = consoleLabel(0, statusY, "", 12);
  status.icon = 65;
  status.iconSize = statusIcon;
  gui::newLabel("lblStatus", "WIN_PANEL", status);
  float sdH = textSize("Sector", 12 * k).y;
  // Centred on the status icon's height: with a text height of 14.4 at k = 1 it sits at -33 + (26
  // - 14.4) / 2 = -27.2.
  auto sd = consoleLabel(statusIcon * k + 8, statusY + (statusIcon * k - sdH) / 2, "", 12);
  sd.width = "40%";
  gui::newLabel("sd", "WIN_PANEL", sd);
  gui::ButtonOptions min;
  min.x = L.innerW - L.minSide;
  min.y = 0;
  min.width = min.height = MIN_BUTTON;
  min.icon = 18;
  min.iconSize = 22;
  min.border = gui::Border{"normal", 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}};
  // The callbacks of the console test hasSession() first, because a widget's press may arrive when
  // the session has been dropped.
  min.onRelease = [](const gui::Event&) {
    if (hasSession()) swapPanel();
  };
  gui::newButton("lblMin", "WIN_PANEL", min);

  // The gauges: speed over the turbo gauge, then energy, shields and hull,
  // each letter level with its gauge.
  auto vel = consoleLabel(0, 0, "0 kps", 10);
  // Right-aligned over the full gauge width, so the speed ends level with the right end of the
  // gauge pictures.
  vel.width = (L.barX + GAUGE_PICTURE_W) / k;
  vel.align = "right";
  gui::newLabel("lblVel", "WIN_PANEL", vel);
  float turboH = 8 * k, gaugeH = 7 * k;
  makeBar("turbobar", "images/statusturbo.png", 201, 14, L.barX, L.rowsTop, 8, 1);
  float rows = L.rowsTop + turboH + 2;
  const std::pair<const char*, const char*> gauges[] = {
      {"lblE", "energybar"}, {"lblS", "shieldbar"}, {"lblH", "hullbar"}};
  const char* pictures[] = {"images/statusled.png", "images/statusshield.png", "images/statushull.png"};
  const char* letters[] = {"E", "S", "H"};
  float letterH = textSize("E", L.letterFont * k).y;
  // Each gauge and its letter are centred on the middle of their row. With rows = 23 and a pitch
  // of 24 the middles are 35, 59 and 83, and the last gauge ends at 86.5, inside an upper band of
  // 95.
  for (int i = 0; i < 3; ++i) {
    float mid = rows + L.pitch * (float(i) + 0.5f);
    makeBar(gauges[i].second, pictures[i], 161, 12, L.barX, mid - gaugeH / 2, 7, i == 0 ? 1 : 11);
    gui::newLabel(gauges[i].first, "WIN_PANEL", consoleLabel(0, mid - letterH / 2, letters[i], L.letterFont));
  }

  gui::IconBarOptions r;
  r.x = L.rightX;
  r.y = 0;
  r.width = L.rightW / k;
  // As high as the upper band, so the whole bar shows while the console is collapsed.
  r.height = L.upper / k;
  r.iconSize = 30;
  r.textSize = 11;
  r.opacity = 0.8f;
  // The order is a contract: the press handler gets the cell's number counted from 1. Cell 1 is
  // the shields and cell 6 the ammunition, and swapShields() and swapAmmo() rewrite those cells by
  // number. Moving a cell means changing them and repairMenuPress() too.
  r.cells = {{178, "Shields", true},
             {102, "Map", true},
             {108, eng::formatNumber(frame::checkedNumber(set, "shieldrepairs", 0, -1e9, 1e9)), true},
             {103, eng::formatNumber(frame::checkedNumber(set, "hullrepairs", 0, -1e9, 1e9)), true},
             {181, "Special", false},
             {180, eng::formatNumber(frame::checkedNumber(set, "missiles", 0, -1e9, 1e9)), true}};
  r.onRelease = [](const gui::Event& e) {
    if (hasSession()) repairMenuPress(e.index);
  };
  gui::newIconBar("RBAR", "WIN_PANEL", r);

  // The lower band: the hold, the ship's name and class, and the actions.
  float lowTop = L.upper + 4, low = std::max(40.f, L.innerH - lowTop - 2);
  // The left column is as wide as the letters and gauges above it, so the hold and the names line
  // up with them.
  float leftW = L.barX + GAUGE_PICTURE_W;
  gui::ProgressOptions c;
  c.x = 0;
  c.width = leftW / k;
  c.fontSize = 12;
  c.color = eng::Color{1, 1, 1, 1};
  // The trade window's text: a hold read from a damaged file can hold more than any int of percent.
  c.formatter = fillText;
  c.onPress = [](const gui::Event&) {
    if (hasSession()) showCargoWindow();
  };
  float cargoH = std::max(20 * k, 12 * k * 1.5f);
  // The lower band is split into thirds: hold, name and class, each centred in its own. With
  // lowTop = 99, low = 101 and cargoH = 20 the hold starts at 99 + (33.7 - 20) / 2, about 105.8.
  c.y = lowTop + (low / 3 - cargoH) / 2;
  gui::newProgressBar("CARGO", "WIN_PANEL", c);
  // Limited to a third of the band, so the name and class lines cannot overlap on a low screen.
  float lineH = std::min(22 * k, low / 3);
  auto name = consoleLabel(0, lowTop + low / 3 + (low / 3 - lineH) / 2, frame::galacticShipName(frame::rowAt(frame::app().myGShips, currentShipIndex())), 12);
  name.width = leftW / k;
  name.height = lineH / k;
  gui::newLabel("lblShipName", "WIN_PANEL", name);
  auto cls = consoleLabel(0, lowTop + 2 * low / 3 + (low / 3 - lineH) / 2, shipField(frame::gship::CLASS) + " Class", 12);
  cls.width = leftW / k;
  cls.height = lineH / k;
  gui::newLabel("lblShipClass", "WIN_PANEL", cls);

  gui::IconBarOptions b;
  b.x = L.rightX;
  b.y = lowTop;
  // Wider than the bar above, as there is no minimise button to leave space for down here.
  b.width = (L.innerW - L.rightX) / k;
  b.height = low / k;
  b.iconSize = 35;
  b.textSize = 12;
  b.opacity = 0.7f;
  // Numbered from 1 as well: actionMenuPress() takes 1 for the hold, 2 for the menu and 4 for the
  // statistics.
  b.cells = {{104, "Cargo", true}, {112, "Menu", true}, {107, "Comms", true}, {110, "Info", true}};
  b.onRelease = [](const gui::Event& e) {
    if (hasSession()) actionMenuPress(e.index);
  };
  gui::newIconBar("CBAR", "WIN_PANEL", b);
}

// The constructor loads, create() builds, hide() closes the map and destroy() tears down. The
// session outlives the single steps but not the scene, which is why each late step tests
// hasSession() first.
class GstartupScene : public eng::Scene {
public:
  // The load step: runs on every entry, since leaving removes the scene.
  // Each step of the entry reads the game's files or the player's (the map
  // and its tile sets, the tables, a saved sector), any of which a loader
  // may refuse: an error sends the player back to the hub, never ends the
  // process.
  GstartupScene() {
    frame::guardPlayEntry("gstartup", [] { load(); });
  }

  void create() override {
    // After a failed build the half-made view is hidden, so it cannot be seen while the player is
    // sent back.
    if (!frame::guardPlayEntry("gstartup", [this] { build(); })) view().isVisible = false;
  }

  void hide(eng::Phase p) override {
    if (p == eng::Phase::Will && hasSession() && session().sector.tileMap) session().sector.tileMap->closeMap();
  }

  void destroy() override {
    eng::rt().input().setMultitouch(false);
    // Widgets are destroyed by name before the session test, so they go even when no session is
    // left.
    for (const char* w : WIDGETS) gui::destroy(w);
    frame::clearRunningPlay();
    if (!hasSession()) return;
    auto& s = session();
    // The key listener, frame handler, map touch listener and physics world were all registered
    // with this visit as their owner, so it ends before the objects they use are freed.
    s.visit->end();
    if (s.play.frameHandler) eng::removeEnterFrame(s.play.frameHandler);
    for (auto& [h, snd] : s.sector.sounds) eng::disposeSound(snd);
    s.sector.sounds.clear();
    if (s.sector.space) eng::disposeSound(s.sector.space);
    if (s.sector.tileMap) s.sector.tileMap->closeMap();
    // The tile map was given a plain pointer to the physics world, so it has to go first.
    s.sector.tileMap.reset();
    s.sector.world.reset();
    // Last, because s refers into the session and is no longer valid after this.
    dropSession();
  }

private:
  static void load() {
    auto& s = makeSession();
    // Lets the surrounding frame read and set the pause without knowing the session. Both
    // functions test hasSession(), and destroy() takes them back with clearRunningPlay().
    frame::setRunningPlay({[] { return hasSession() && session().play.pausemap; },
                           [](bool p) {
                             if (hasSession()) session().play.pausemap = p;
                           }});
    eng::rt().input().setMultitouch(true);
    auto load = loadGalaxyContent();
    std::string refused;
    // The rules are checked only on a successful load, since the check dereferences the content.
    // Only the first problem is reported.
    if (!load.ok()) {
      refused = "the galaxy's tables did not load";
      if (!load.problems.empty()) refused += ": " + load.problems.front().text();
    } else if (auto faults = validateGalaxy(*load.content); !faults.empty()) {
      refused = "the galaxy's tables break their rules: " + faults.front().text();
    }
    if (!refused.empty()) {
      // Nothing is built: the create step is skipped while the way back is pending.
      eng::logLine("galactic: play cannot start: " + refused);
      // Both flags are set so that play counts as paused and over until the scene is left.
      // Returning here leaves the content, the world and the tile map unset.
      s.play.pausemap = s.play.theend = true;
      frame::leavePlayForHub("gstartup",
                             frame::tr("Galactic play cannot start: the galaxy's game files are damaged or missing."));
      return;
    }
    s.content = load.content;
    s.sector.world = std::make_unique<eng::physics::World>(
        eng::physics::WorldOptions{.collisionResponse = true, .continuousPhysics = false});
    // Tied to the visit, so the world's updates end with it.
    s.sector.world->attach(eng::rt(), eng::Owners(s.visit));
    s.sector.tileMap = std::make_unique<eng::TileMap>();
    s.sector.tileMap->setPhysics(s.sector.world.get());
    int64_t now = eng::rt().systemTimeSeconds();
    // Both clocks start at the moment of entry.
    s.play.eventTime = s.play.pirateTime = now;
  }

  void build() {
    // Order matters here: the mode before the controls, the groups before anything put in them,
    // the sector before its background, and the sounds before startgame().
    auto& s = session();
    auto& c = eng::rt().content();
    float W = float(c.width), H = float(c.height);
    s.play.mode = frame::SettingsView(frame::app().mySettings).controlMode();
    // The blips are placed in radarGroup at coordinates read from a picture in GuiGroup. That
    // works because both groups hang directly on the view, so neither may be moved alone.
    for (auto* g : {&s.sector.MapGroup, &s.sector.enemyGroup, &s.sector.playerGroup, &s.sector.GuiGroup, &s.sector.radarGroup}) *g = eng::newGroup(&view());
    s.sector.MapGroup->name = "MapGroup";
    s.sector.GuiGroup->name = "GuiGroup";
    s.sector.radarGroup->name = "radarGroup";
    // A stored sector outside 1 to 40 or not whole starts the visit in sector 1.
    frame::app().mySettings["sector"] = currentSector();
    auto& map = *s.sector.tileMap;
    map.openMap("g_map.tmx");
    // Sector 40 borrows the background of sector 39; the others use the picture with their own
    // number.
    map.setTileSetImage("background", "images/" + std::to_string(currentSector() == 40 ? 39 : currentSector()) + ".jpg");
    map.zoomMin = 0.4f;
    map.zoomMax = 1;
    s.sector.MapGroup->insert(map.mapGroup());
    map.setView(1, std::nullopt, -1);
    // A touch no object takes is the map's: it steers in control mode 2.
    eng::rt().input().addTouchListener(
        [](const eng::TouchEvent& e) {
          if (!hasSession()) return false;
          auto& ss = session();
          // The listener stays for the whole visit, so it tests the state on each touch. Returning
          // false leaves the touch unhandled.
          if (!ss.play.listening || ss.play.mode != 2 || ss.play.pausemap) return false;
          return checkScreen(e);
        },
        eng::Owners(s.visit));
    makeSheets(s);
    makeControls(s, W, H);
    makeRadar(s, W);
    makeTopLabels(s);
    makeConsole(s);
    for (auto& [handle, file] : SOUNDS) s.sector.sounds[handle] = eng::loadSound(std::string("sounds/") + file + ".mp3");
    // A message window still open from before would otherwise stay over the new game.
    gui::destroy("WIN_MESSAGE");
    setupgame();
    startgame();
  }
};

}  // namespace

// Expanding moves the panel up to 65%; with its height of 35% it then ends exactly at the screen's
// foot and the lower band shows. The flag is read before it is flipped, so the later tests use the
// old state.
void swapPanel() {
  playNamed("beep");
  auto& s = session();
  bool expanded = s.windows.panelExpanded;
  s.windows.panelExpanded = !expanded;
  gui::setPosition("WIN_PANEL", "center", expanded ? "83%" : "65%");
  gui::setIcon("lblMin", expanded ? 18 : 17);
}

// Switches between 1, lasers, and 2, missiles; a value other than 1 goes to 1. The missile count
// is read afresh at each switch to missiles, so the cell shows the present number.
void swapAmmo() {
  auto& s = session();
  if (s.ship.weapons == 1) {
    double n = frame::checkedNumber(frame::app().mySettings, "missiles", 0, -1e9, 1e9);
    gui::setCell("RBAR", 6, {180, eng::formatNumber(n), true});
    s.ship.weapons = 2;
  } else {
    gui::setCell("RBAR", 6, {179, "Lasers", true});
    s.ship.weapons = 1;
  }
  playNamed("shieldsound");
}

// Works like swapAmmo() on cell 1: status 1 becomes 2 with icon 178, anything else becomes 1 with
// icon 177. The console is built with icon 178, the one for status 2.
void swapShields() {
  auto& s = session();
  if (s.ship.shieldStatus == 1) {
    gui::setCell("RBAR", 1, {178, "Shields", true});
    s.ship.shieldStatus = 2;
  } else {
    gui::setCell("RBAR", 1, {177, "Shields", true});
    s.ship.shieldStatus = 1;
  }
  playNamed("shieldsound");
}

// Cells 1, 2 and 6 are handled here, and the rest, such as the repairs in 3 and 4, go on to
// consoleAction(). The character window is closed first, whichever cell was pressed.
void repairMenuPress(int code) {
  auto& s = session();
  if (s.play.theygotme) return;
  closeCharacterWindow();
  if (code == 1) swapShields();
  else if (code == 2) showGalacticMap();
  else if (code == 6) swapAmmo();
  else consoleAction(code);
}

// The code is the cell's number in CBAR, counted from 1.
void actionMenuPress(int code) {
  playNamed("buttonsound");
  if (code == 1) showCargoWindow();
  else if (code == 2) showWindowCommands2();
  else if (code == 4) showWindowStats();
}

// Empties the sector of its objects: map sprites first, then projectiles, the object lists, the
// ship with its shield and recticles, and the effects. Each list is cleared and each pointer reset
// after its objects are removed, so a later null test sees that they are gone and a second call
// finds nothing to remove.
void garbageCollection() {
  auto& s = session();
  if (s.play.playerTimer) eng::cancelTimer(s.play.playerTimer);
  s.play.playerTimer = 0;
  if (s.sector.tileMap && s.sector.tileMap->isOpen())
    for (auto& d : s.sector.tileMap->listMapSprites())
      if (d->position()) s.sector.tileMap->removeFromMap(d, true);
  for (auto& p : s.sector.torpedotable)
    if (p.obj) p.obj->removeSelf();
  s.sector.torpedotable.clear();
  for (auto& o : s.sector.enemy)
    if (o) removeObject(*o);
  s.sector.enemy.clear();
  s.sector.contacts.clear();
  for (ObjList* l : {&s.sector.asteroids, &s.sector.starbases, &s.sector.traffic, &s.sector.mines, &s.sector.cargoes}) {
    for (auto& o : *l)
      if (o) removeObject(*o);
    l->clear();
  }
  if (s.ship.player) {
    // An empty listener replaces the ship's own before the ship goes, so no collision is reported
    // for a removed ship.
    if (s.sector.world) s.sector.world->setCollisionListener(s.ship.player, {});
    s.ship.player->removeSelf();
  }
  s.ship.player.reset();
  for (auto* p : {&s.ship.playershield, &s.ship.recticle, &s.ship.redRecticle}) {
    if (*p) (*p)->removeSelf();
    p->reset();
  }
  for (auto& e : s.sector.eTable)
    if (e) e->removeSelf();
  s.sector.eTable.clear();
}

// Input and timers stop before anything is removed, so no frame or shot runs on a half-emptied
// sector. The pause is set first for the same reason.
void removeScene() {
  auto& s = session();
  s.play.pausemap = true;
  stopListeners();
  s.play.theend = true;
  eng::stopSound(0);
  s.play.startgamemusic = 0;
  frame::app().backgroundMusicChannel = 0;
  clearSector();
  garbageCollection();
  // Removing the scene leads to destroy(), which drops the session, so s must not be used from
  // here on.
  eng::removeScene("gstartup");
  eng::gotoScene("shipselect", {"fade", 1});
}

// Each call of the factory makes a new scene object, and its constructor loads everything again,
// so no state carries over from an earlier visit through the scene.
void registerGalacticScenes() {
  eng::rt().scenes().registerScene("gstartup", [] { return std::make_unique<GstartupScene>(); });
}

}  // namespace galactic
