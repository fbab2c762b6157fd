// Frame cost of the heaviest scenes, headless and single-threaded at
// 1138 x 640: the last sector mission in battle and the busiest galactic
// sector in battle, each printing the median and worst cost of a frame's
// update and of its render and the peak memory; and the hub's load of the
// player's records, timed on its own; and the map engine placing many objects
// of one name, as a restored sector of a huge population does; and the
// widget kit laying out a list of many rows.
//   quorvane_bench [FRAMES [MISSION]]            the sector case (default 600, 76)
//   quorvane_bench galactic [FRAMES [SECTOR]]    the galactic case (default: the busiest sector)
//   quorvane_bench hub [RUNS]                    the hub load (default 50)
//   quorvane_bench names [COUNT]                 COUNT objects of one name placed on a map
//                                                (default 100,000); exits 1 past its bound
//   quorvane_bench list [ROWS]                   a list of ROWS rows laid out (default 100,000);
//                                                exits 1 past its bound
//   quorvane_bench all [FRAMES]                  all five
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "bench_battle.h"
#include "bench_galactic.h"
#include "bench_list.h"
#include "bench_map.h"
#include "galactic/session.h"
#include "harness/harness.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace {
// The thread's own processor time: what a frame costs, whatever else the
// machine is running at the same time.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
// Wall time, for work that waits on the disk.
double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Stats {
  double median = 0, worst = 0;
};
Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

void prepare(harness::Harness& h) {
  h.rt().setSystemTimeBase(1767225600);
  frame::loadTranslations();
  frame::app().lang = "en";
  frame::setRankTitles();
  app::registerScenes();
  sector::registerSectorScenes();
  frame::hubLoad();
}

// Runs `frames` frames with `drive` before each and prints the figures
// (BENCH_SLOW=1 also names every frame over 5 ms). A second of battle is
// played and drawn first, so the scene's first picture is not counted.
void measureFrames(harness::Harness& h, int frames, const std::function<void(int)>& drive) {
  for (int i = 0; i < 30; ++i) {
    drive(i);
    h.rt().stepFrame();
    h.rt().render();
  }
  std::vector<double> update, render;
  update.reserve(size_t(frames));
  render.reserve(size_t(frames));
  // Frames that had to make a picture or a text: changed captions make new
  // texts, anything else was missed by the scene's load step.
  int making = 0, made = 0;
  for (int i = 30; i < frames + 30; ++i) {
    drive(i);
    double t0 = cpuMs();
    h.rt().stepFrame();
    double t1 = cpuMs();
    int before = h.rt().textures().made();
    h.rt().render();
    double t2 = cpuMs();
    int n = h.rt().textures().made() - before;
    making += n > 0;
    made += n;
    if (std::getenv("BENCH_SLOW") && (t1 - t0 > 5 || t2 - t1 > 5))
      std::printf("frame %d: update %.2f ms, render %.2f ms, pictures and texts made %d\n", i, t1 - t0, t2 - t1, n);
    update.push_back(t1 - t0);
    render.push_back(t2 - t1);
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  Stats u = stats(update), r = stats(render);
  std::printf("update: median %.2f ms, worst %.2f ms\n", u.median, u.worst);
  std::printf("render: median %.2f ms, worst %.2f ms\n", r.median, r.worst);
  std::printf("pictures and texts made while drawing: %d, in %d frames\n", made, making);
  std::printf("peak memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
}

void sectorCase(int frames, int mission) {
  harness::Harness h;
  prepare(h);
  frame::app().missionselect = mission;
  eng::gotoScene("startup", {"fade", 1});
  h.runUntil([] { return sector::res() && !sector::sectorState().pausemap; }, 5000, "play to start");
  bench::startBenchBattle();
  if (const char* hide = std::getenv("BENCH_HIDE")) {
    std::string w = hide;
    auto* r = sector::res();
    if (w == "bg") r->tileMap->layerGroup(1)->isVisible = false;
    if (w == "gui") r->GuiGroup->isVisible = false;
    if (w == "map") r->MapGroup->isVisible = false;
    if (w == "overlay") eng::rt().overlay().isVisible = false;
  }
  std::printf("sector mission %d, %d frames at 1138 x 640 (software renderer, thread CPU time)\n", mission, frames);
  measureFrames(h, frames, bench::keepBenchBattleGoing);
  const sector::SectorState& s = sector::sectorState();
  std::printf("enemies left %d, torpedoes fired %d, frame budget 33.3 ms\n", s.raidersleft, s.torpedoesfired);
}

void galacticCase(int frames, int sector) {
  harness::Harness h;
  prepare(h);
  if (sector < 1) sector = bench::busiestGalacticSector();
  frame::app().mySettings["sector"] = sector;
  eng::gotoScene("gstartup", {"fade", 1});
  h.runUntil([] { return galactic::hasSession() && galactic::session().play.listening; }, 5000, "galactic play to start");
  // The welcome notice waits for a tap; a player closes it.
  h.advance(500);
  bench::startGalacticBattle();
  auto& s = galactic::session();
  auto count = [](const galactic::ObjList& l, std::optional<galactic::Kind> type) {
    int n = 0;
    for (auto& o : l) n += o && o->alive() && (!type || o->type == *type);
    return n;
  };
  std::printf("galactic sector %d, %d frames at 1138 x 640 (software renderer, thread CPU time)\n", sector, frames);
  std::printf("on the map: %d enemy ships, %d turrets, %d planets and bases, %d asteroids, %d in traffic\n",
              count(s.sector.enemy, galactic::Kind::enemy), count(s.sector.enemy, galactic::Kind::turret), count(s.sector.starbases, std::nullopt),
              count(s.sector.asteroids, std::nullopt), count(s.sector.traffic, std::nullopt));
  size_t most = 0;
  auto inFlight = [&] {
    size_t n = 0;
    for (auto& p : s.sector.torpedotable) n += p.id != galactic::Kind::unknown && p.id != galactic::Kind::done;
    return n;
  };
  measureFrames(h, frames, [&](int i) {
    bench::keepGalacticBattleGoing(i);
    most = std::max(most, inFlight());
  });
  std::printf("engagements %zu, most shots in flight %zu, frame budget 33.3 ms\n", s.sector.contacts.size(), most);
}

// The hub's load step on its own: a first visit (every record created and
// every schema step run) and a return visit (every record decoded, checked,
// counted and saved). Wall time, since each save waits for the disk.
void hubCase(int runs) {
  harness::Harness h;
  h.rt().setSystemTimeBase(1767225600);
  frame::loadTranslations();
  namespace fs = std::filesystem;
  std::vector<double> first, firstCpu, again, againCpu;
  auto timed = [](std::vector<double>& wall, std::vector<double>& cpu) {
    frame::resetApp();
    double w = wallMs(), c = cpuMs();
    frame::hubLoad();
    cpu.push_back(cpuMs() - c);
    wall.push_back(wallMs() - w);
  };
  for (int i = 0; i < runs; ++i) {
    for (auto& e : fs::directory_iterator(h.documents())) fs::remove_all(e.path());
    timed(first, firstCpu);
    timed(again, againCpu);
  }
  Stats f = stats(first), fc = stats(firstCpu), a = stats(again), ac = stats(againCpu);
  std::printf("hub load, %d runs (wall time with each save flushed to disk; thread CPU time)\n", runs);
  std::printf("first visit (create and migrate): wall median %.2f ms, worst %.2f ms; CPU median %.2f ms, worst %.2f ms\n",
              f.median, f.worst, fc.median, fc.worst);
  std::printf("return visit (decode, check, save): wall median %.2f ms, worst %.2f ms; CPU median %.2f ms, worst %.2f ms\n",
              a.median, a.worst, ac.median, ac.worst);
}

bool isNumber(const char* s) { return s && *s && std::strspn(s, "0123456789") == std::strlen(s); }

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 && !isNumber(argv[1]) ? argv[1] : "sector";
  int first = what == "sector" && argc > 1 && isNumber(argv[1]) ? 1 : 2;
  auto arg = [&](int k, int fallback) { return argc > first + k ? std::atoi(argv[first + k]) : fallback; };
  if (what == "sector") sectorCase(std::max(30, arg(0, 600)), std::clamp(arg(1, 76), 1, 76));
  else if (what == "galactic") galacticCase(std::max(30, arg(0, 600)), std::clamp(arg(1, 0), 0, 39));
  else if (what == "hub") hubCase(std::max(1, arg(0, 50)));
  else if (what == "names") return bench::placeManyOfOneName(std::max(1, arg(0, 100000))) ? 0 : 1;
  else if (what == "list") return bench::layOutLongList(std::max(2, arg(0, 100000))) ? 0 : 1;
  else if (what == "all") {
    int frames = std::max(30, arg(0, 600));
    sectorCase(frames, 76);
    std::printf("\n");
    galacticCase(frames, 0);
    std::printf("\n");
    hubCase(50);
    std::printf("\n");
    if (!bench::placeManyOfOneName(100000)) return 1;
    std::printf("\n");
    if (!bench::layOutLongList(100000)) return 1;
  } else {
    std::fprintf(stderr, "usage: quorvane_bench [sector|galactic|hub|names|list|all] [FRAMES|RUNS|COUNT|ROWS] [MISSION|SECTOR]\n");
    return 2;
  }
  return 0;
}
