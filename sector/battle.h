#pragma once
// The mission list (scene "battle"): the 76 sector missions as picture
// tiles on a paged strip, four to a page, opening at the page of the
// highest open mission. A tap on an open tile chooses the mission and goes
// to its briefing. Drags, the mouse wheel and the arrow keys turn pages, and
// a caption under the strip names the page in view.
#include <vector>

#include "engine/runtime.h"

namespace sector {

class BattleScene : public eng::Scene {
public:
  BattleScene();  // the load step
  void create() override;
  void destroy() override;

  // Size of one tile and of the strip's view, content units.
  float tileWidth() const { return tileW_; }
  const std::vector<bool>& open() const { return open_; }

private:
  void tapimage(int tile);
  // Moves the strip one page each way, within its pages.
  void turnPage(int step);
  // Brings the page indicator up to the page in view.
  void showPage();
  void leave(const std::string& to);
  eng::SoundPtr button_;
  std::vector<bool> open_;
  float tileW_ = 0;
  int shownPage_ = 0;  // the page the indicator names
  // Set by the first way out, so a second tap cannot start another change.
  bool leaving_ = false;
};

}  // namespace sector
