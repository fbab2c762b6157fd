// Frame cost of the heaviest scene: the last sector mission in battle,
// headless and single-threaded at 1138 x 640. Prints the median and worst
// cost of a frame's update and of its render, and the peak memory.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "frame/translations.h"
#include "bench_battle.h"
#include "harness/harness.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace {
// The thread's own processor time: what a frame costs, whatever else the
// machine is running at the same time.
struct Clock {
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  }
};

double ms(double d) { return d; }

struct Stats {
  double median = 0, worst = 0;
};
Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}
}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 600;
  int mission = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 76) : 76;
  harness::Harness h;
  h.rt().setSystemTimeBase(1767225600);
  frame::loadTranslations();
  frame::app().lang = "en";
  frame::setRankTitles();
  app::registerScenes();
  sector::registerSectorScenes();
  frame::hubLoad();
  frame::app().missionselect = mission;
  eng::gotoScene("startup", {"fade", 1});
  h.runUntil([] { return !sector::sectorState().pausemap; }, 5000, "play to start");
  bench::startBenchBattle();
  if (const char* hide = std::getenv("BENCH_HIDE")) {
    std::string w = hide;
    auto* r = sector::res();
    if (w == "bg") r->tileMap->layerGroup(1)->isVisible = false;
    if (w == "gui") r->GuiGroup->isVisible = false;
    if (w == "map") r->MapGroup->isVisible = false;
    if (w == "overlay") eng::rt().overlay().isVisible = false;
  }

  std::vector<double> update, render;
  update.reserve(size_t(frames));
  render.reserve(size_t(frames));
  // Frames that had to make a picture or a text: changed captions make new
  // texts, anything else was missed by the scene's load step.
  int making = 0, made = 0;
  for (int i = 0; i < frames; ++i) {
    bench::keepBenchBattleGoing(i);
    auto t0 = Clock::now();
    h.rt().stepFrame();
    auto t1 = Clock::now();
    int before = h.rt().textures().made();
    h.rt().render();
    auto t2 = Clock::now();
    int n = h.rt().textures().made() - before;
    making += n > 0;
    made += n;
    update.push_back(ms(t1 - t0));
    render.push_back(ms(t2 - t1));
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  Stats u = stats(update), r = stats(render);
  std::printf("mission %d, %d frames at 1138 x 640 (software renderer, thread CPU time)\n", mission, frames);
  std::printf("update: median %.2f ms, worst %.2f ms\n", u.median, u.worst);
  std::printf("render: median %.2f ms, worst %.2f ms\n", r.median, r.worst);
  std::printf("pictures and texts made while drawing: %d, in %d frames\n", made, making);
  std::printf("peak memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
  const sector::SectorState& s = sector::sectorState();
  std::printf("enemies left %d, torpedoes fired %d, frame budget 33.3 ms\n", s.raidersleft, s.torpedoesfired);
  return 0;
}
