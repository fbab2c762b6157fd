// Random missions played with random input at full speed. After each one,
// back on the hub, what the game holds alive must be what it held before:
// display objects, timers, transitions, widgets, playing sounds, and every
// saved file must still load. The normal run plays a fixed number of
// missions, chosen by the harness's seed, so it covers the same ground on
// any machine (QUORVANE_SOAK_MISSIONS, default 250); scripts/soak sets
// QUORVANE_SOAK_SECONDS instead for a long run bounded by wall-clock time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "app/app.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"
#include "sector/windows/bridge.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace {

size_t countObjects(const eng::DisplayObject& o) {
  size_t n = 1;
  if (o.isGroup())
    for (auto& c : static_cast<const eng::Group&>(o).children()) n += countObjects(*c);
  return n;
}

struct Census {
  size_t objects = 0, timers = 0, transitions = 0, widgets = 0, sounds = 0;
  bool operator==(const Census&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Census& c) {
  return os << "{objects " << c.objects << ", timers " << c.timers << ", transitions " << c.transitions << ", widgets "
            << c.widgets << ", sounds " << c.sounds << "}";
}

// Sounds the hub itself keeps playing (its hum and the title music) are part
// of the baseline; anything else still playing is a leak.
Census census(eng::Runtime& rt) {
  Census c;
  c.objects = countObjects(rt.stage());
  c.timers = rt.timers().size();
  c.transitions = rt.transitions().size();
  c.widgets = gui::names().size();
  for (int ch = 1; ch <= eng::AUDIO_CHANNELS; ++ch)
    if (auto s = rt.audio().soundOn(ch))
      if (s->path != "sounds/command2.mp3" && s->path != "sounds/splash.mp3") ++c.sounds;
  return c;
}

// Answers whatever box the input opened, as a player would: OK where there
// is one button, No or Later where there are two.
void closeBoxes(harness::Harness& h) {
  for (std::string box : {"WIN_MESSAGE", "WIN_RESPONSE2", "WIN_EXIT", "NATIVE_DIALOG"}) {
    if (!gui::exists(box)) continue;
    if (gui::exists(box + ":2")) harness::tapWidget(h, box + ":2");
    else if (gui::exists(box + ":1")) harness::tapWidget(h, box + ":1");
  }
}

constexpr int DEFAULT_MISSIONS = 250;  // about 100 s on the build machine

// Either a wall-clock length in seconds or a number of missions, never both.
struct SoakBound {
  double seconds = 0;
  int missions = DEFAULT_MISSIONS;
};

SoakBound soakBound() {
  SoakBound b;
  if (const char* s = std::getenv("QUORVANE_SOAK_SECONDS"); s && *s) {
    b.seconds = std::max(1.0, std::atof(s));
    b.missions = 0;
  } else if (const char* m = std::getenv("QUORVANE_SOAK_MISSIONS"); m && *m) {
    b.missions = std::max(1, std::atoi(m));
  }
  return b;
}

}  // namespace

TEST(ScenarioSoak, RandomMissionsLeaveNothingBehind) {
  harness::Harness h;
  h.rt().setSystemTimeBase(1767225600);
  app::startGame();
  h.runUntil([&] { return h.currentScene() == "splash" && !h.rt().scenes().changing(); }, 2000, "splash");
  h.tap(300, 300);
  h.runUntil([&] { return h.currentScene() == "shipselect"; }, 2000, "hub");
  h.advance(2500);  // the ship's fly-in ends
  // The hub's slow cargo glide comes and goes; settle it out of the count.
  auto atHub = [&] {
    h.advance(100);
    Census c = census(h.rt());
    c.transitions = 0;
    return c;
  };
  Census baseline = atHub();
  auto& rng = h.rt().random();
  const SoakBound bound = soakBound();
  auto start = std::chrono::steady_clock::now();
  auto more = [&](int played) {
    if (bound.missions > 0) return played < bound.missions;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < bound.seconds;
  };
  int missions = 0;
  while (more(missions)) {
    int m = int(rng.range(1, 76));
    frame::app().missionselect = m;
    eng::gotoScene("startup", {"fade", 1});
    // A saved game of this mission brings the continue question first.
    if (!h.runUntil([&] {
          closeBoxes(h);
          return !sector::sectorState().pausemap;
        }, 8000, "play to start"))
      break;
    // Random touches, drags and taps over the whole screen for a random while.
    auto& c = h.rt().content();
    int steps = int(rng.range(60, 400));
    for (int i = 0; i < steps && h.currentScene() == "startup"; ++i) {
      float x = float(rng.real() * c.width), y = float(rng.real() * c.height);
      switch (rng.range(0, 3)) {
        case 0: h.tap(x, y); break;
        case 1: h.drag(x, y, float(rng.real() * c.width), float(rng.real() * c.height), 3, 1 + rng.range(0, 2)); break;
        default: h.step(int(rng.range(1, 20))); break;
      }
      // Close whatever window the input opened, as a player would.
      closeBoxes(h);
    }
    // Leave: through the bridge while play runs, or from the result screen.
    if (h.currentScene() == "startup") {
      // The bridge's Exit, as its button does it: the random input may have
      // left another window over the bridge button.
      sector::stopListeners();
      sector::closeWindowCommand();
      eng::stopSound(0);
      sector::removeScene();
    }
    h.runUntil([&] {
      if (h.currentScene() == "missionend" && gui::exists("backBAR")) harness::tapCell(h, "backBAR", 1);
      return h.currentScene() == "shipselect" && !h.rt().scenes().changing();
    }, 20000, "back at the hub");
    h.advance(2500);
    closeBoxes(h);
    ++missions;
    Census now = atHub();
    if (!(now == baseline)) {
      std::string names;
      for (auto& n : gui::names()) names += n + " ";
      ADD_FAILURE() << "after mission " << m << " (" << missions << " played): " << now << " against " << baseline
                    << "\nwidgets: " << names;
    }
    for (const char* f : {"st2.json", "sh.json", "ms.json", "shg.json"})
      EXPECT_TRUE(frame::loadTable2(f).has_value()) << f << " after mission " << m;
    if (::testing::Test::HasFailure()) break;
  }
  if (bound.missions > 0) {
    EXPECT_EQ(missions, bound.missions) << "the soak stopped early";
  }
  EXPECT_GT(missions, 0);
  std::printf("soak: %d missions played\n", missions);
}
