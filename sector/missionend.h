#pragma once
// The mission result (scene "missionend"): it turns the stored result record
// into prestige, credits, crystals and a rank change, marks a won mission
// completed, posts the new totals to the leaderboard, and returns to the hub.
// It reads only the stored records ("missionend.json", "st2.json",
// "ms.json"), never the state sector play leaves behind.
#include "engine/runtime.h"
#include "frame/file.h"
#include "sector/missions/rules.h"

namespace sector {

// The result record for the mission just played: the stored one, or the
// fresh record (saved at once) when it is missing, does not decode, or
// names another mission. A stale record therefore never pays twice.
frame::Table loadMissionResult(int mission, int storedRank, int ship);

class MissionEndScene : public eng::Scene {
public:
  MissionEndScene();  // the load step
  void create() override;
  void destroy() override;

  void missionmenuPress(int button);
  const MissionRewards& rewards() const { return rewards_; }

private:
  void buildBoard(float top, float lineH);
  void buildTable(float top, float lineH);
  eng::SoundPtr win_, nopower_;
  frame::Table settings_, missions_, result_;
  MissionRewards rewards_;
  eng::TimerHandle soundTimer_ = 0;
  bool leaving_ = false;  // see BattleScene
};

}  // namespace sector
