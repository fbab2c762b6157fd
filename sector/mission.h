#pragma once
// The briefing (scene "mission"): seven lines on the chosen mission under an
// alarm klaxon, BACK to the list and START into sector play.
#include "engine/runtime.h"

namespace sector {

class MissionScene : public eng::Scene {
public:
  MissionScene();  // the load step
  void create() override;
  void destroy() override;

  void missionmenuPress(int button);

private:
  eng::SoundPtr button_;
  bool leaving_ = false;  // see BattleScene
};

// The klaxon's channel while it sounds, 0 otherwise. It outlives the
// briefing: leaving does not stop the klaxon, and a briefing opened while it
// still sounds starts no second one.
int tempalert();

// The loading notice "WIN_MESSAGE" on the stage, with no buttons; sector
// play's create step closes it.
void showMissionMessage(const std::string& text, const eng::SoundPtr& button);

}  // namespace sector
