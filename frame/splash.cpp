/*
 * Shows two centred title pictures, starts the music and arms a timer, then hands over to the
 * shipselect scene. A tap on either picture and the timer both end in leave, where a counter lets
 * only the first through.
 */
#include "frame/splash.h"

#include "engine/runtime.h"
#include "frame/app_state.h"

namespace frame {

void SplashScene::create() {
  auto& c = eng::rt().content();
  float w = float(c.width), h = float(c.height);
  // Centred at 1.2 times the content size, so it overhangs each edge by a tenth.
  auto back = eng::newImageRect(&view(), "images/splashback.jpg", w * 1.2f, h * 1.2f);
  back->name = "splashback";
  back->x = w / 2;
  back->y = h / 2;
  auto front = eng::newImageRect(&view(), "images/splashfront.png", w, h);
  front->name = "splashfront";
  front->x = w / 2;
  front->y = h / 2;
  for (auto& pic : {back, front})
    pic->addTapListener([this](const eng::TapEvent&) {
      leave();
      return true;
    });

  auto music = eng::loadSound("sounds/splash.mp3");
  app().backgroundMusicChannel = eng::playSound(music);

  // Owned by this scene, which is never removed: cancelled when it leaves.
  timer1_ = eng::performWithDelay(SPLASH_MS, [this](const eng::TimerEvent&) { leave(); });
}

void SplashScene::leave() {
  if (handovers_ > 0) return;
  ++handovers_;
  eng::gotoScene("shipselect", {"fade", 1});
  if (timer1_) eng::cancelTimer(timer1_);
  timer1_ = 0;
}

void registerSplashScene() {
  eng::rt().scenes().registerScene("splash", [] { return std::make_unique<SplashScene>(); });
}

}  // namespace frame
