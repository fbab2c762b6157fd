/*
 * Times how the map engine copes when many sprites ask for the same name, and checks that the last
 * one got the numbered name it should. The clock is read during the run as well as after it, so a
 * slow run ends early.
 */
#include "bench_map.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/display.h"
#include "engine/tilemap/tilemap.h"
#include "harness/harness.h"

namespace bench {

namespace {
double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool placeManyOfOneName(int count) {
  harness::Harness h;
  eng::TileMap map;
  map.openMap("stars.tmx");
  int layer = map.spriteLayerOfLevel(1);
  // About 2 us a placement when linear; 100,000 placements by trying every
  // earlier name take tens of minutes.
  const double boundMs = 5000.0 * count / 100000;
  double t0 = wallMs();
  std::string last;
  // Objects fill rows of 16,000 one unit apart: number 16,000 starts the second row at x 100, y
  // 101.
  for (int i = 0; i < count; ++i) {
    auto o = eng::newRect(nullptr, 0, 0, 8, 8);
    map.placeOnMap(o, layer, float(100 + i % 16000), float(100 + i / 16000), 8, 8, eng::PlaceOptions{.name = "raider"});
    last = o->name;
    if ((i & 1023) == 0 && wallMs() - t0 > boundMs) {
      std::printf("placing %d objects of one name: over the bound of %.0f ms after %d; FAILED\n", count, boundMs, i);
      return false;
    }
  }
  double ms = wallMs() - t0;
  // The first object keeps the plain name and later ones gain a number, so 100,000 placements must
  // end at "raider99999".
  std::string want = count > 1 ? "raider" + std::to_string(count - 1) : "raider";
  bool ok = ms <= boundMs && last == want;
  std::printf("placing %d objects of one name: %.1f ms (bound %.0f ms), last named \"%s\"%s\n", count, ms, boundMs,
              last.c_str(), ok ? "" : "; FAILED");
  return ok;
}

}  // namespace bench
