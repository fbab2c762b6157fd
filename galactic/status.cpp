/*
 * Keeps three parts of the screen current: the caption named cmd, the cargo bar and the window of
 * a speaking character. A message holds the caption for 7.5 seconds, then gives way to the
 * standing line: enemy counts, or the mission's title when there are none.
 */
#include "galactic/status.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/session.h"
#include "galactic/ship_figures.h"

namespace galactic {

void updateEnemies() {
  auto& s = session();
  int live = 0;
  for (auto& o : s.enemy)
    if (o && o->type == "enemy" && !o->isdead && o->alive()) ++live;
  // Three live ships and two planets give "Enemies: 3 ships  2 planets/bases"; with no ships, the
  // second part writes the heading itself.
  std::string line;
  if (live > 0) line += "Enemies: " + std::to_string(live) + " ships  ";
  if (s.hostilePlanets > 0) {
    if (line.empty()) line = "Enemies: ";
    line += std::to_string(s.hostilePlanets) + " planets/bases";
  }
  if (line.empty() && s.missionIndex > 0 && s.content)
    if (auto* m = s.content->mission(s.missionIndex)) line = "Mission: " + m->title;
  gui::setCaption("cmd", line);
}

void updateStatus(const std::string& text) {
  auto& s = session();
  if (s.energy < 1) return;
  if (text.empty()) {
    updateEnemies();
    return;
  }
  // Repeating the text on show neither replays the sound nor adds another timer.
  if (gui::caption("cmd") == text) return;
  gui::setCaption("cmd", text);
  playNamed("typingsound");
  // The timer compares captions first, so an old message's timer cannot wipe a newer one.
  after(7500, [text] {
    if (gui::caption("cmd") == text) updateEnemies();
  });
}

void updateCargo() {
  auto& s = session();
  auto& a = frame::app();
  if (auto fresh = frame::PlayerRecords::fresh(frame::Record::cargo)) a.myCargo = *fresh;
  double sum = cargoInUse(a.myCargo);
  // The bar takes a fraction: 30 in a hold of 120 gives 0.25. The test on maxcargo prevents a
  // division by zero.
  gui::setValue("CARGO", sum == 0 || s.maxcargo <= 0 ? 0 : sum / s.maxcargo);
}

void updateRadar() {}

void showCharacterWindow(int head, const std::string& text, const std::string& voice, double ms) {
  auto& s = session();
  closeCharacterWindow();
  gui::WindowOptions w;
  w.x = "2%";
  w.y = "12%";
  w.width = "46%";
  w.height = "24%";
  w.titleBar = false;
  w.modal = false;
  w.shadow = false;
  w.opacity = 0.85f;
  gui::newWindow("WIN_CHAR", s.GuiGroup, w);
  gui::ImageOptions img;
  img.x = "1%";
  img.y = "4%";
  img.width = "22%";
  img.height = "90%";
  img.sheet = eng::newImageSheet("sprites/heads.jpg", 128, 128, 64);
  // The sheet has 64 frames counted from 1, so 0 shows frame 1 and 90 shows frame 64.
  img.frame = std::clamp(head, 1, 64);
  gui::newImage("IMG_HEAD", "WIN_CHAR", img);
  gui::TextBoxOptions t;
  t.x = "25%";
  t.y = "4%";
  t.width = "73%";
  t.height = "92%";
  t.text = text;
  t.fontSize = 13;
  gui::newTextBox("TXT_MESSAGE", "WIN_CHAR", t);
  playNamed("incoming_trans");
  if (!voice.empty()) {
    // Kept with the visit's sounds, so the destroy step disposes of it.
    auto& snd = s.sounds[voice];
    // A voice loaded earlier is reused; one that failed to load is tried again next time.
    if (!snd) snd = eng::loadSound(voice);
    if (snd) eng::playSound(snd, {}, eng::Owners(s.visit));
  }
  after(ms, [] { closeCharacterWindow(); });
}

void closeCharacterWindow() { gui::destroy("WIN_CHAR"); }

}  // namespace galactic
