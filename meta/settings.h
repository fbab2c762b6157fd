#pragma once
// The settings screen, scene "settings": the player's name and password for
// the game server, the language, the music, the difficulty and the control
// mode of sector play, and the way to the backup, the restore and the ship
// packs. The screen changes the held settings record; BACK saves it and
// returns to the hub, whose load settles the language.
#include <string>

#include "engine/runtime.h"
#include "frame/shipselect.h"

namespace meta {

class SettingsScene : public eng::Scene {
public:
  SettingsScene();  // the load step: the button sound
  void create() override;
  void destroy() override;

  void switchLanguage();
  void controlsmenuPress(int cell);
  void settingsmenuPress(int cell);
  // The one-button notice box "WIN_MESSAGE" with the notice sound.
  void notice(const std::string& text);
  void playButton() { button_.play(); }
  // Shows the held record's values in every widget and the stored
  // currencies in the header, as after a restore.
  void showRecord();

private:
  void back();
  frame::ScreenSound button_, beep_;
  bool leaving_ = false;
};

// The settings scene while it is loaded, else null. Late replies and timers
// ask through this, so nothing acts on a screen that has gone.
SettingsScene* settingsScene();

void registerSettingsScene();

}  // namespace meta
