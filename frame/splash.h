#pragma once
// The splash: title pictures and music, then the hub on a tap or after 14 s,
// whichever comes first, once.
#include "engine/scene.h"
#include "engine/timer.h"

namespace frame {

constexpr double SPLASH_MS = 14000;

class SplashScene : public eng::Scene {
public:
  void create() override;
  // Pending until the first tap or its own time; cleared when either leaves.
  eng::TimerHandle timer1() const { return timer1_; }
  int handovers() const { return handovers_; }

private:
  void leave();
  eng::TimerHandle timer1_ = 0;
  int handovers_ = 0;
};

void registerSplashScene();

}  // namespace frame
