#pragma once
// The leaderboard, scene "rank": the world or the player's country list from
// the game server, captioned with the player's own rank there. The scene only
// reads; the score upload after each sector mission fills the lists.
// Requests and their listeners belong to the scene: a reply that arrives
// after it has gone changes nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "frame/shipselect.h"
#include "meta/rank_rules.h"

namespace meta {

class RankScene : public eng::Scene {
public:
  RankScene();  // the load step
  void create() override;
  void destroy() override;

  void rankmenuPress(int entry);
  void showRankMessage(const std::string& text);

private:
  enum class Board { world, country };
  void requestRank(Board b);
  void requestList(Board b);
  void networkListenerGetRank(Board b, const std::string& reply, bool error);
  void networkListenerList(Board b, const std::string& reply, bool error);
  void setCaptionFor(Board b);
  void showRows(const std::vector<LeaderboardEntry>& entries);
  void clearlist();
  void startSpinner();
  void stopSpinner();

  frame::ScreenSound button_;
  eng::SheetPtr flagSheet_;
  double worldRank_ = 0, countryRank_ = 0;
  int country_ = 0;
  double prestige_ = 0;
  float rowWidth_ = 660;  // units
  std::vector<eng::GroupPtr> rows_;
  eng::ImagePtr spinner_;
  eng::FrameHandle spinnerFrame_ = 0;
  bool leaving_ = false;
};

void registerRankScene();

}  // namespace meta
