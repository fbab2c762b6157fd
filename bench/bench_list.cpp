#include "bench_list.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/widgets/widgets.h"
#include "harness/harness.h"

namespace bench {

namespace {
double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool layOutLongList(int rows) {
  harness::Harness h;
  std::vector<gui::ListRow> list;
  list.reserve(size_t(rows));
  for (int i = 0; i < rows; ++i) list.push_back({129 + i % 38, "Lot " + std::to_string(i + 1) + " :  1", std::to_string(i)});
  // Linear, a layout of 100,000 rows takes a few milliseconds; walking the
  // earlier rows for each row takes minutes.
  const double boundMs = 3000.0 * rows / 100000;
  double t0 = wallMs();
  gui::ListOptions o;
  o.x = "2%";
  o.y = "2%";
  o.width = "60%";
  o.height = "70%";
  o.fontSize = 14;
  o.rows = std::move(list);
  gui::newList("LST_BENCH", {}, o);
  bool ok = gui::rowCount("LST_BENCH") == rows;
  // The last row's place, a selection and a row taken out each lay the list out again.
  auto last = gui::rowBounds("LST_BENCH", rows);
  gui::clearSelection("LST_BENCH");
  gui::deleteRow("LST_BENCH", 1);
  h.step(1);
  double ms = wallMs() - t0;
  ok = ok && last && gui::rowCount("LST_BENCH") == rows - 1 && ms <= boundMs;
  std::printf("laying out a list of %d rows: %.1f ms (bound %.0f ms)%s\n", rows, ms, boundMs, ok ? "" : "; FAILED");
  return ok;
}

}  // namespace bench
