/*
 * Loads the stored settings, missions and result, then lays out the result screen from top to
 * bottom while working out what the mission earned. The rules in rules.cpp decide rewards, rank
 * and message; this scene shows them, adds them to the settings and saves. Payment happens once in
 * create, after the table is built, and the leaderboard upload comes last so that it gets the new
 * totals. Layout heights are shared out from one line height, so the board, message and table must
 * keep to the number of lines assumed for them. The closing sound waits on a timer that leaving
 * the scene cancels.
 */
#include "sector/missionend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/spoke_header.h"
#include "frame/translations.h"
#include "sector/missions/score_upload.h"
#include "sector/missions/screens.h"

namespace sector {

using frame::Table;
using frame::PlayerRecords;
using frame::Record;
using frame::tr;

namespace {
constexpr float BAR_H = 110;
constexpr float FONT = 13.5f, TITLE_FONT = 32, MESSAGE_FONT = 16;
const gui::Color BLACK{0, 0, 0, 1};
const gui::Color GOLD{1.f, 0.84f, 0.45f, 1};

std::string num(double v) { return eng::formatNumber(v); }

// Only a length in units can be moved by a distance in units. A percentage comes back unchanged.
gui::Len shifted(gui::Len l, float d) {
  if (l.kind == gui::Len::Kind::Units) l.value += d;
  return l;
}
// A width in content units: sizes in units would be scaled again.
gui::Len contentWidth(float w) { return gui::Len::percent(100 * w / float(eng::rt().content().width)); }

// A text drawn twice: the black copy, and the visible one 2 units right and
// 2 up, so the black copy reads as its shadow.
void shadowed(eng::Group& parent, const std::string& shadow, const std::string& visible, gui::LabelOptions o,
              const std::string& group = "") {
  // The shadow's options are copied before the shift, so the black copy keeps the original
  // position. Both copies join the border group, so the border takes in the pair.
  gui::LabelOptions s = o;
  s.color = BLACK;
  s.borderGroup = group;
  gui::newLabel(shadow, parent, s);
  o.x = shifted(o.x, 2);
  o.y = shifted(o.y, -2);
  o.borderGroup = group;
  gui::newLabel(visible, parent, o);
}
}  // namespace

Table loadMissionResult(int mission, int storedRank, int ship) {
  auto stored = frame::PlayerRecords::freshMissionResult();
  // A record whose mission number is absent or unusable reads as -1, so it does not match a
  // mission numbered from 1.
  if (stored && frame::checkedInt(*stored, "mission", -1) == mission) return *stored;
  // This is the function in rules.cpp, which builds a zeroed record, unlike the PlayerRecords one
  // of the same name, which reads the stored record. Zero counters and win at 0 earn nothing.
  Table fresh = freshMissionResult(storedRank, mission, ship);
  frame::PlayerRecords::writeMissionResult(fresh);
  return fresh;
}

MissionEndScene::MissionEndScene() {
  win_ = eng::loadSound("sounds/win.mp3");
  nopower_ = eng::loadSound("sounds/nopower.mp3");
  auto& a = frame::app();
  // Settings are loaded first because their rank goes into a fresh result record below.
  settings_ = PlayerRecords::fresh(Record::settings).value_or(frame::freshSettings());
  missions_ = PlayerRecords::fresh(Record::missions).value_or(a.myMissions);
  result_ = loadMissionResult(a.missionselect, frame::SettingsView(settings_).rank(),
                               frame::flownSectorShip(a.shipselect, a.myShips));
}

void MissionEndScene::create() {
  auto& a = frame::app();
  const float W = float(eng::rt().content().width), H = float(eng::rt().content().height);
  const float g = gui::GUIScale();
  const bool won = resultFlag(result_, "win");
  const int mission = a.missionselect;

  auto bg = won ? eng::newImageRect(&view(), "images/bgcomplete.jpg", W, H)
                : eng::newImageRect(&view(), "images/bgfail.jpg", W, H * 1.3f);
  bg->name = "missionendBackground";
  bg->x = W / 2;
  bg->y = H / 2;

  frame::addCurrencyLabels(view(), "6", W - 12 * g, {});

  // The board, the message and the table share what the title and the
  // farewell leave: about twelve lines.
  float y = frame::headerHeight() + 2 * g;
  // The board takes 5.4 lines, the message 1.6 and the table 5, which leaves 0.4 of a line spare.
  // The fixed amounts cover the title, the farewell and the gaps. With g at 1, H at 400 and y at
  // 62, 238 / 12.4 gives about 19.2. The limits keep lines from overlapping on low screens or
  // spreading on tall ones.
  float lineH = std::clamp((H - 34 * g - y - 54 * g - 12 * g) / 12.4f, 15 * g, 24 * g);
  {
    gui::LabelOptions o;
    o.x = 0;
    o.y = y;
    o.width = "100%";
    o.align = "center";
    o.fontSize = TITLE_FONT;
    o.caption = won ? tr("Mission Complete") : tr("Mission Failure");
    o.color = won ? GOLD : gui::Color{1.f, 0.45f, 0.38f, 1};
    shadowed(view(), "lblEnd1", "lblComplete2", o);
    gui::LabelOptions d;
    d.x = 14 * g;
    d.y = y + 14 * g;
    d.fontSize = FONT;
    double epoch = frame::numKey(result_, "epoch");
    d.caption = tr("It is Epoch") + " " + num(epoch);
    gui::newLabel("t1", view(), d);
  }

  gui::IconBarOptions b;
  b.x = 0;
  b.y = H - BAR_H * g;
  b.width = "15%";
  b.height = BAR_H;
  b.cells = {{62, tr("BACK"), true}};
  b.onRelease = [this](const gui::Event& e) { missionmenuPress(e.index); };
  gui::newIconBar("MBAR1", view(), b);

  // This is the title's share already subtracted in lineH, so the two 54s must stay equal.
  y += 54 * g;
  buildBoard(y, lineH);
  y += lineH * 5.4f + 6 * g;

  // Rewards and the rank change, on a fresh copy of the stored settings.
  settings_ = PlayerRecords::fresh(Record::settings).value_or(settings_);
  double reward = frame::numField(frame::rowAt(missions_, mission), frame::mission::REWARD);
  // rewards_ has to be filled before buildTable, which reads its figures from there.
  rewards_ = computeRewards(result_, settings_, reward);
  // The outcome is decided from the rank before this mission. The new rank is stored only further
  // down, by setRank.
  RankOutcome outcome = decideOutcome(result_, frame::SettingsView(settings_).rank(), mission, promotionTitles(a.lang));
  {
    gui::LabelOptions o;
    o.x = 0;
    o.y = y;
    o.width = "100%";
    o.align = "center";
    o.fontSize = MESSAGE_FONT;
    o.caption = outcome.message;
    o.color = GOLD;
    shadowed(view(), "lblS11", "lblEnd11", o);
  }
  y += lineH * 1.6f;
  buildTable(y, lineH);

  {
    gui::LabelOptions o;
    // The text is centred in the space to the right of the BACK bar, which takes 15% of the width.
    float left = W * 0.15f + 8 * g;
    o.x = left;
    o.width = contentWidth(W - left);
    o.y = H - 30 * g;
    o.align = "center";
    o.fontSize = FONT;
    o.caption = tr("MAY THE STARS GUIDE YOU HOME") + "!";
    o.color = gui::Color{0.75f, 0.85f, 1.f, 1};
    gui::newLabel("t16", view(), o);
  }

  // The setters change settings_ itself, so the write must follow all of them. A setter moved
  // below it would change the screen's copy but not the stored one.
  frame::SettingsKeys keys(settings_);
  keys.setCredits(keys.credits() + rewards_.totalrewardcredits);
  keys.setPrestige(keys.prestige() + rewards_.totalrewardprestige);
  keys.setCrystals(keys.crystals() + std::fabs(rewards_.rewardcrystals));
  keys.setRank(outcome.rank);
  PlayerRecords::write(Record::settings, settings_);
  frame::setCurrencyLabels("6", {num(keys.prestige()), num(keys.credits()), num(keys.crystals())});

  if (won) {
    // The list is read again so that the change is made to the latest stored copy. Missions count
    // from 1 and rows from 0, hence the range check and the - 1. Marking this row completed is
    // what opens the next tile in openTiles.
    Table ms = PlayerRecords::fresh(Record::missions).value_or(missions_);
    if (ms.is_array() && mission >= 1 && mission <= int(ms.size()))
      frame::setField(ms[size_t(mission - 1)], frame::mission::COMPLETED, "yes");
    PlayerRecords::write(Record::missions, ms);
    frame::deleteSave(frame::files::sectorSavedGame(mission));
  }
  eng::SoundPtr sound = won ? win_ : nopower_;
  // The callback holds its own copy of the sound pointer and does not touch the scene. The handle
  // is kept so that missionmenuPress can cancel a sound that has not started.
  soundTimer_ = eng::performWithDelay(500, [sound](const eng::TimerEvent&) { eng::playSound(sound); });

  uploadScore(settings_);
}

void MissionEndScene::buildBoard(float top, float lineH) {
  const float W = float(eng::rt().content().width);
  const std::string sector = frame::textField(frame::rowAt(missions_, frame::app().missionselect),
                                              frame::mission::SECTOR_NAME);
  gui::LabelOptions o;
  o.x = W * 0.08f;
  o.y = top;
  o.width = contentWidth(W * 0.84f);
  o.align = "center";
  o.fontSize = FONT;
  o.caption = summaryLine(result_, sector);
  shadowed(view(), "lblS2", "lblEnd2", o, "cmdgroup");

  const std::pair<const char*, const char*> rows[4][2] = {
      {{"Enemies Destroyed", "raidersdestroyed"}, {"Commanders Destroyed", "commandersdestroyed"}},
      {{"Fleet Commanders Destroyed", "fleetcommandersdestroyed"}, {"Others Destroyed", "corsairsdestroyed"}},
      {{"Starbases Saved", "starbasesSaved"}, {"Stars Destroyed", "starsdestroyed"}},
      {{"Casualties Incurred", "casualties"}, {"Calls for Help", "callsforhelp"}}};
  // The summary line is number 2, so the eight cells take 3 to 10 and the outcome message is 11.
  // destroy relies on this unbroken run.
  int k = 3;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c, ++k) {
      gui::LabelOptions l;
      l.x = c ? W * 0.53f : W * 0.12f;
      // Rows sit 1.3, 2.3, 3.3 and 4.3 lines below the top, which fits in the 5.4 lines create
      // reserves for the board.
      l.y = top + lineH * (1.3f + float(r));
      l.fontSize = FONT;
      l.caption = tr(rows[r][c].first) + " : " + num(frame::numKey(result_, rows[r][c].second));
      shadowed(view(), "lblS" + std::to_string(k), "lblEnd" + std::to_string(k), l, "cmdgroup");
    }
  gui::BorderOptions b;
  b.group = "cmdgroup";
  b.depth = 6;
  gui::newBorder("BORDER1", view(), b);
}

void MissionEndScene::buildTable(float top, float lineH) {
  const float W = float(eng::rt().content().width);
  // The columns are fractions of the width and start at 22%, clear of the BACK bar on the left.
  const float col[4] = {W * 0.22f, W * 0.44f, W * 0.60f, W * 0.74f};
  const float colW = W * 0.13f;
  auto cellAt = [&](const std::string& name, int column, int row, const std::string& text, int icon = 0,
                    std::optional<gui::Color> color = {}) {
    gui::LabelOptions o;
    o.x = col[column];
    // Row 0 is the heading line, so data rows start at 1 and row 4 is the last that fits the
    // height planned in create.
    o.y = top + lineH * float(row);
    o.width = contentWidth(column == 0 ? W * 0.21f : colW);
    // Captions are aligned left and figures right, so the figures line up under their headings.
    o.align = column == 0 ? "left" : "right";
    o.fontSize = FONT;
    o.caption = text;
    o.icon = icon;
    o.borderGroup = "cmdgroup2";
    o.color = color;
    return gui::newLabel(name, view(), o);
  };
  auto heading = [&](const std::string& shadow, const std::string& name, int column, const std::string& text, int icon) {
    gui::LabelOptions o;
    o.x = col[column];
    o.y = top;
    o.width = contentWidth(colW);
    o.align = column == 0 ? "left" : "right";
    o.fontSize = FONT;
    o.caption = text;
    o.icon = icon;
    o.bold = true;
    o.color = GOLD;
    shadowed(view(), shadow, name, o, "cmdgroup2");
  };
  const MissionRewards& w = rewards_;
  heading("lblS12", "t2", 1, tr("PRESTIGE"), 82);
  heading("lblS13", "t3", 2, tr("CREDITS"), 83);
  {
    gui::LabelOptions o;
    o.x = col[0];
    o.y = top + lineH;
    o.width = contentWidth(W * 0.21f);
    o.fontSize = FONT;
    o.bold = true;
    o.caption = tr("TOTAL");
    o.color = GOLD;
    shadowed(view(), "lblS14", "t4", o, "cmdgroup2");
  }
  cellAt("t5", 1, 1, num(w.totalrewardprestige), 0, GOLD);
  cellAt("t6", 2, 1, num(w.totalrewardcredits), 0, GOLD);
  cellAt("t20", 3, 1, num(w.rewardcrystals), 84, GOLD);
  // Less than one crystal is not shown but is still paid: 700 credits earn 0.7 crystals, which
  // create adds to the settings.
  if (w.rewardcrystals < 1) gui::setVisible("t20", false);
  cellAt("t7", 0, 2, tr("Reward"));
  cellAt("t8", 1, 2, num(w.rewardprestige));
  cellAt("t9", 2, 2, num(w.rewardcredits));
  cellAt("t10", 0, 3, tr("Enemy Destroyed"));
  cellAt("t11", 1, 3, num(w.killPrestige));
  cellAt("t12", 2, 3, num(w.killCredits));
  cellAt("t13", 0, 4, tr("Items"));
  cellAt("t14", 1, 4, num(w.totalitemsprestige));
  cellAt("t15", 2, 4, num(w.totalitemscredits));
  gui::BorderOptions b;
  b.group = "cmdgroup2";
  b.depth = 6;
  gui::newBorder("BORDER2", view(), b);
}

void MissionEndScene::missionmenuPress(int button) {
  if (button != 1 || leaving_) return;
  leaving_ = true;
  // Without this, leaving within the first 500 ms would let the closing sound start after the
  // sounds have been stopped.
  if (soundTimer_) eng::cancelTimer(soundTimer_);
  eng::stopSound(0);
  frame::app().backgroundMusicChannel = 0;
  // leaving_ stays set during this second, so another press cannot queue a second scene change.
  eng::performWithDelay(1000, [](const eng::TimerEvent&) { frame::leaveScene("missionend", "shipselect"); });
}

void MissionEndScene::destroy() {
  for (const char* n : {"MBAR1", "lblPrestige6", "lblCredits6", "lblCrystals6", "lblComplete2", "BORDER1", "BORDER2",
                        "t20"})
    gui::destroy(n);
  auto destroyRun = [](std::string prefix, int from, int to) {
    for (int i = from; i <= to; ++i) gui::destroy(prefix + std::to_string(i));
  };
  // These ranges must cover the numbers given out in create, buildBoard and buildTable. Names
  // outside a run, such as t20 and lblComplete2, have to be listed above.
  destroyRun("t", 1, 16);
  destroyRun("lblEnd", 1, 11);
  destroyRun("lblS", 2, 14);
  eng::disposeSound(win_);
  eng::disposeSound(nopower_);
}

void registerMissionEndScene() {
  eng::rt().scenes().registerScene("missionend", [] { return std::make_unique<MissionEndScene>(); });
}

}  // namespace sector
