/*
 * Builds the settings screen and carries values between its widgets and the held settings record.
 * create() makes the widgets, then showRecord() fills them from the stored copy. Name, password,
 * language and control mode go into the held record as they change, while the music switch and the
 * difficulty radios are read when back() runs, which also saves. Widgets are found by name, so a
 * name given in create() has to match its use in showRecord(), switchLanguage() and destroy().
 * leaving_ stops menu presses once back() has started the exit.
 */
#include "meta/settings.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/spoke_header.h"
#include "frame/translations.h"
#include "meta/backup.h"
#include "meta/settings_rules.h"
#include "meta/shippack.h"

namespace meta {

namespace {

// The index is the row number in create() and must match the keys in rowKey(); a seventh row would
// also need the row height there divided by seven.
constexpr std::array<const char*, 6> ROW_LABELS = {"lblPlayerName", "lblPassword", "lblLanguage",
                                                   "lblMusic", "lblDifficulty", "lblFire"};
// Translates at each call instead of keeping the result, so switchLanguage() gets the new words by
// asking again.
std::string rowKey(size_t i) {
  static const std::array<const char*, 6> keys = {"Player Name", "Password", "Language", "Ingame Music", "Difficulty",
                                                  "Controls"};
  return frame::tr(keys[i]);
}
constexpr std::array<const char*, 3> RADIOS = {"diff1", "diff2", "diff3"};
std::string radioCaption(size_t i) {
  return i == 0 ? frame::tr("Easy") : i == 1 ? frame::tr("Normal") : frame::tr("Hard");
}

// The order carries meaning: controlModeOfCell() turns cell 1, 2 or 3 into mode 0, 1 or 2, so
// moving a cell would change what a saved mode selects.
std::vector<gui::Cell> controlCells() {
  return {{119, frame::tr("DPads"), true}, {120, frame::tr("Tap Shoot"), true}, {121, frame::tr("Tap Move/Shoot"), true}};
}
std::vector<gui::Cell> menuCells() {
  return {{62, frame::tr("BACK"), true}, {64, frame::tr("BACKUP"), true}, {63, frame::tr("RESTORE"), true},
          {71, "DOWNLOADS", true}};
}

constexpr float FONT = 22;
constexpr float BAR_H = 96;
constexpr float ROW_GAP = 6;

// Copies an input's text into the record, cut and checked, so the record
// never holds what could not name a backup file.
void copyCredential(const std::string& key, const std::string& text, size_t max) {
  // The key is written even when the check gives an empty text, so a refused input does not leave
  // the previous value standing here.
  frame::app().mySettings[key] = checkedCredential(text, max);
}

gui::TextInputOptions credentialInput(float x, float y, float width, const std::string& text, bool masked) {
  gui::TextInputOptions o;
  o.x = x;
  o.y = y;
  o.width = width;
  o.scale = 1;
  o.fontSize = FONT;
  o.text = text;
  o.allowed = CREDENTIAL_CHARS;
  o.notEmpty = true;
  o.masked = masked;
  o.keyboardHeight = "50%";
  o.keyboardFontSize = 20;
  return o;
}

}  // namespace

SettingsScene* settingsScene() {
  if (!eng::Runtime::exists()) return nullptr;
  return dynamic_cast<SettingsScene*>(eng::rt().scenes().find("settings"));
}

SettingsScene::SettingsScene() {
  button_.load("sounds/button.mp3");
  beep_.load("sounds/commsbeep.mp3");
}

void SettingsScene::create() {
  auto& a = frame::app();
  const float W = float(eng::rt().content().width), H = float(eng::rt().content().height);
  removeStaleBackupCopies();

  auto bg = eng::newImageRect(&view(), "images/settings.jpg", W, H * 1.3f);
  bg->name = "settingsBackground";
  bg->x = W / 2;
  bg->y = H / 2;
  // A shade under the rows keeps the texts readable over any picture.
  auto shade = eng::newRect(&view(), W / 2, H / 2, W, H);
  shade->setFillColor(0, 0, 0, 0.35f);

  frame::addCurrencyLabels(view(), "5", W - 12 * gui::GUIScale(), {});

  const float top = frame::headerHeight() + 14, bottom = H - BAR_H - 12;
  // Six equal rows share the space between header and bottom bar, and rowY centres a widget of
  // height h in row i: with top 100 and rowH 60, row 2 and h 30 give 100 + 120 + 15 = 235.
  const float rowH = (bottom - top) / 6;
  const float labelX = W * 0.08f, fieldX = W * 0.36f;
  auto rowY = [&](int i, float h) { return top + rowH * float(i) + (rowH - h) / 2; };
  const float fieldH = std::max(34.f, FONT * 1.8f);

  for (size_t i = 0; i < ROW_LABELS.size(); ++i) {
    gui::LabelOptions o;
    o.x = labelX;
    o.y = rowY(int(i), FONT * 1.4f);
    o.width = fieldX - labelX - 10;
    o.scale = 1;
    o.fontSize = FONT;
    o.shadow = true;
    o.caption = rowKey(i) + " :";
    gui::newLabel(ROW_LABELS[i], view(), o);
  }

  frame::SettingsView held(a.mySettings);
  auto name = credentialInput(fieldX, rowY(0, fieldH), 300, held.playerName(), false);
  // Focus empties the box only when it still shows the default text, so a name the player chose
  // stays there for editing.
  name.onFocus = [](const gui::Event& e) {
    if (e.text == "Player Name") gui::setText(e.name, "");
  };
  name.onChange = name.onLeave = [](const gui::Event& e) { copyCredential("playername", e.text, NAME_LIMIT); };
  gui::newTextInput("PlayerName", view(), name);

  auto pw = credentialInput(fieldX, rowY(1, fieldH), 200, held.password(), true);
  pw.onFocus = [](const gui::Event& e) {
    if (e.text == "Password" || e.text == "Enter your Password") gui::setText(e.name, "");
  };
  pw.onChange = pw.onLeave = [](const gui::Event& e) { copyCredential("password", e.text, PASSWORD_LIMIT); };
  gui::newTextInput("Password", view(), pw);

  gui::ButtonOptions lang;
  lang.x = fieldX;
  lang.y = rowY(2, fieldH);
  lang.width = 220;
  lang.height = fieldH;
  lang.scale = 1;
  lang.fontSize = FONT;
  lang.caption = held.language();
  lang.onRelease = [this](const gui::Event&) { switchLanguage(); };
  gui::newShapeButton("cmdLanguage", view(), lang);

  gui::SwitchOptions sw;
  sw.x = fieldX;
  sw.y = rowY(3, 32);
  sw.scale = 1;
  gui::newSwitch("swMusic", view(), sw);

  for (size_t i = 0; i < RADIOS.size(); ++i) {
    gui::RadioOptions r;
    r.x = fieldX + float(i) * 170;
    r.y = rowY(4, FONT * 1.3f);
    r.width = 160;
    r.scale = 1;
    r.fontSize = FONT;
    r.group = "diffgroup";
    r.caption = radioCaption(i);
    gui::newRadioButton(RADIOS[i], view(), r);
  }

  gui::IconBarOptions c;
  c.x = fieldX;
  c.y = rowY(5, rowH - ROW_GAP);
  c.width = std::min(520.f, W - fieldX - 20);
  c.height = rowH - ROW_GAP;
  c.scale = 1;
  c.iconSize = 28;
  c.textSize = 14;
  c.cells = controlCells();
  c.onRelease = [this](const gui::Event& e) { controlsmenuPress(e.index); };
  gui::newIconBar("CBAR1", view(), c);
  // Modes count from 0 and cells from 1; the clamp keeps the marker on a real cell, so a stored 7
  // marks cell 3.
  gui::setMarker("CBAR1", std::clamp(held.controlMode(), 0, 2) + 1);

  gui::IconBarOptions m;
  m.x = 0;
  m.y = H - BAR_H;
  m.width = "100%";
  m.height = BAR_H;
  m.scale = 1;
  m.cells = menuCells();
  m.onRelease = [this](const gui::Event& e) { settingsmenuPress(e.index); };
  gui::newIconBar("SBAR1", view(), m);

  // Comes last because showRecord() sets widgets by name, and they must exist by then.
  showRecord();
}

void SettingsScene::showRecord() {
  // The header reads the stored record; the rows the stored copy as well,
  // which after the hub's load and after a restore is what the held one is.
  frame::setCurrencyLabels("5", frame::storedCurrencies());
  // Without a readable stored record the rows fall back to the held one, so the screen is filled
  // either way.
  frame::Table stored = frame::PlayerRecords::fresh(frame::Record::settings).value_or(frame::app().mySettings);
  frame::SettingsView s(stored);
  gui::setText("PlayerName", s.playerName());
  gui::setText("Password", s.password());
  gui::setCaption("cmdLanguage", s.language());
  gui::setOn("swMusic", frame::checkedInt(stored, "music", 0) == 1);
  int radio = difficultyRadio(s.difficulty());
  for (size_t i = 0; i < RADIOS.size(); ++i) gui::setOn(RADIOS[i], int(i) + 1 == radio);
  // Unlike the rows above, the marker follows the held record, where controlsmenuPress() puts the
  // mode at once.
  gui::setMarker("CBAR1", std::clamp(frame::SettingsView(frame::app().mySettings).controlMode(), 0, 2) + 1);
}

void SettingsScene::switchLanguage() {
  auto& a = frame::app();
  LanguageStep next = nextLanguage(frame::SettingsView(a.mySettings).language());
  gui::setCaption("cmdLanguage", next.name);
  frame::SettingsKeys(a.mySettings).setLanguage(next.name);
  // The code must be set before the captions below are fetched, since rowKey(), radioCaption() and
  // the cell lists translate at the moment they are called.
  a.lang = next.code;
  for (size_t i = 0; i < ROW_LABELS.size(); ++i) gui::setCaption(ROW_LABELS[i], rowKey(i));
  for (size_t i = 0; i < RADIOS.size(); ++i) gui::setCaption(RADIOS[i], radioCaption(i));
  auto menu = menuCells();
  // Cells count from 1 and the vector from 0; the fourth cell is skipped because its caption is
  // not translated.
  for (int k = 1; k <= 3; ++k) gui::setCell("SBAR1", k, menu[size_t(k - 1)]);
  auto cells = controlCells();
  for (int k = 1; k <= 3; ++k) gui::setCell("CBAR1", k, cells[size_t(k - 1)]);
}

void SettingsScene::controlsmenuPress(int cell) {
  int mode = controlModeOfCell(cell);
  if (mode < 0) return;
  frame::SettingsKeys(frame::app().mySettings).setControlMode(mode);
  gui::setMarker("CBAR1", cell);
}

void SettingsScene::settingsmenuPress(int cell) {
  // After back() a further press would otherwise save and leave again, or open a window over a
  // screen on its way out.
  if (leaving_) return;
  button_.play();
  switch (cell) {
    case 1: back(); break;
    case 2: backupPlayer(); break;
    case 3: restorePlayer(); break;
    case 4: showModsWindow(); break;
    default: break;
  }
}

// Reads the widgets once more rather than relying on the change handlers, then saves before
// leaving, because the hub loads the settings.
void SettingsScene::back() {
  auto& a = frame::app();
  frame::SettingsKeys keys(a.mySettings);
  std::string name = checkedCredential(gui::text("PlayerName"), NAME_LIMIT);
  // An empty or refused name is passed over, so the one in the record stays; the password below
  // follows the same rule.
  if (!name.empty()) keys.setPlayerName(name);
  std::string pw = checkedCredential(gui::text("Password"), PASSWORD_LIMIT);
  if (!pw.empty()) keys.setPassword(pw);
  keys.setLanguage(gui::caption("cmdLanguage"));
  a.mySettings["music"] = gui::isOn("swMusic") ? 1 : 0;
  keys.setDifficulty(
      difficultyOfRadios(gui::isOn("diff1"), gui::isOn("diff2"), gui::isOn("diff3"), keys.difficultyWord()));
  frame::PlayerRecords(a).save(frame::Record::settings);
  leaving_ = true;
  frame::leaveScene("settings", "shipselect");
}

void SettingsScene::notice(const std::string& text) {
  beep_.play();
  gui::ConfirmOptions o;
  o.width = "65%";
  o.scale = 1;
  o.titleIcon = 14;
  o.title = frame::tr("Notification");
  o.text = text;
  o.buttons = {{"OK", 15}};
  gui::newConfirmBox("WIN_MESSAGE", o);
}

// Removes by name what create() built, including the three currency labels that end in the suffix
// 5 given to addCurrencyLabels(); a widget added there needs its name here.
void SettingsScene::destroy() {
  for (const char* n : {"SBAR1", "lblCrystals5", "lblCredits5", "lblPrestige5", "lblPlayerName", "PlayerName",
                        "lblPassword", "Password", "lblLanguage", "cmdLanguage", "swMusic", "lblMusic", "CBAR1",
                        "lblFire", "lblDifficulty", "diff1", "diff2", "diff3"})
    gui::destroy(n);
  // The ship-pack window lives on the stage; it goes with the screen it serves.
  gui::destroy("WIN_MOD");
  button_.release();
  beep_.release();
}

void registerSettingsScene() {
  eng::rt().scenes().registerScene("settings", [] { return std::make_unique<SettingsScene>(); });
}

}  // namespace meta
