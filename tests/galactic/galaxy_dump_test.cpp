// The galaxy dump: every sector's objects, enemies and fields and the best
// trade runs as text, and the galactic map with its gate links as a picture,
// both in the build folder ("galaxy-dump.txt", "galaxy-map.png"), so the
// layout can be read and looked at after a change to the tables.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/display.h"
#include "engine/format.h"
#include "galactic/content/content_rules.h"
#include "galaxy_fixture.h"
#include "harness/harness.h"

using namespace galactic;

namespace {

// Gate hops between every pair of sectors.
std::map<int, std::map<int, int>> hops(const GalaxyContent& c) {
  // Runs a breadth-first search from each sector. Because the queue is first in, first out, a
  // sector is first met over the fewest gates, and that first distance is kept. A sector that
  // cannot be reached gets no entry at all, which bestRoutes relies on.
  auto links = gateLinks(c);
  std::map<int, std::map<int, int>> d;
  for (int s = 1; s <= TRAINING_SECTOR; ++s) {
    std::deque<int> q{s};
    // The 0 for the start also marks it as visited, so a gate leading back does not give it a
    // distance of 2.
    d[s][s] = 0;
    while (!q.empty()) {
      int u = q.front();
      q.pop_front();
      for (int v : links[u])
        if (!d[s].count(v)) {
          d[s][v] = d[s][u] + 1;
          q.push_back(v);
        }
    }
  }
  return d;
}

// The two pointers go into the rows of the GalaxyContent the route was made from, so a Route must
// not outlive it. Both prices are held without their sign.
struct Route {
  int commodity;
  const MapObjectRow *from, *to;
  double buy, sell;
  int jumps;
};

// The best run of each good within two jumps: bought where it is on sale,
// sold where it fetches the most.
std::vector<Route> bestRoutes(const GalaxyContent& c) {
  auto d = hops(c);
  std::vector<Route> routes;
  for (int k = 1; k <= 38; ++k) {
    // A null from means that no run has been found yet; a good that still has it after the search
    // is left out of the list.
    Route best{k, nullptr, nullptr, 0, 0, 0};
    for (const auto& a : c.tables().tradeMatrix) {
      // A price below 0 marks a good as on sale at that place, so a row with a positive price
      // cannot be the start of a run. The sign is only this mark, which is why the margin is
      // worked out from absolute values.
      if (a.price(k) >= 0) continue;
      const MapObjectRow* pa = nullptr;
      // Gates are passed over because the id of a gate is the sector it leads to and not the id of
      // a place.
      for (auto& r : c.tables().sectors)
        if (!r.isGate() && r.id == a.id) pa = &r;
      for (const auto& b : c.tables().tradeMatrix) {
        const MapObjectRow* pb = nullptr;
        for (auto& r : c.tables().sectors)
          if (!r.isGate() && r.id == b.id) pb = &r;
        if (!pa || !pb || pa->sector == TRAINING_SECTOR || pb->sector == TRAINING_SECTOR) continue;
        // The count comes first because the index operator would add a missing sector with 0 jumps
        // and make it look like the same sector. The 99 puts a pair without a path beyond the
        // limit of 2.
        int j = d[pa->sector].count(pb->sector) ? d[pa->sector][pb->sector] : 99;
        if (j > 2) continue;
        // With a price of -8 at the first place and 13 at the second, the margin is 13 - 8 = 5.
        // The second place may be the first one again, which gives 0 jumps and a margin of 0.
        double margin = std::abs(b.price(k)) - std::abs(a.price(k));
        // The strict comparison keeps the earlier of two runs with equal margins, in the order of
        // the trade rows.
        if (!best.from || margin > best.sell - best.buy) best = {k, pa, pb, std::abs(a.price(k)), std::abs(b.price(k)), j};
      }
    }
    if (best.from) routes.push_back(best);
  }
  // Greatest margin a unit first; runs with equal margins may come in either order.
  std::sort(routes.begin(), routes.end(), [](auto& x, auto& y) { return x.sell - x.buy > y.sell - y.buy; });
  return routes;
}

std::string describe(const GalaxyContent& c) {
  std::ostringstream out;
  auto links = gateLinks(c);
  for (int s = 1; s <= TRAINING_SECTOR; ++s) {
    // Each sector up to TRAINING_SECTOR needs its row in sectorNames, as n is read straight away.
    const SectorNameRow* n = c.sectorName(s);
    // The hex setting stays on the stream until it is changed, so std::dec has to follow the
    // digest or the later numbers would be printed in hex as well.
    out << "== " << s << " " << n->name << " (" << n->region << ", tier " << n->tier << ")  digest " << std::hex
        << sectorRowDigest(c, s) << std::dec << "\n";
    out << "   enemies:";
    int total = 0;
    for (int k = 0; k < 6; ++k)
      if (n->enemyCounts[size_t(k)] > 0) {
        // The six counts belong to consecutive classes from firstEnemyClass on. With a first class
        // of 4 and counts 2, 0, 1 the line reads "2 x class 4" and "1 x class 6".
        out << " " << n->enemyCounts[size_t(k)] << " x class " << n->firstEnemyClass + k;
        total += n->enemyCounts[size_t(k)];
      }
    out << (total ? "" : " none") << "; mines " << n->mines << "; gates to";
    for (int g : links[s]) out << " " << g;
    out << "\n";
    int slot = 0;
    for (const MapObjectRow* r : c.sectorObjects(s)) {
      // The start is printed without raising slot, so the slot numbers count the same rows as the
      // digest does.
      if (r->isPlayer()) {
        out << "   start      cell (" << r->cellX << ", " << r->cellY << ")\n";
        continue;
      }
      out << "   slot " << ++slot << "  id " << r->id << "  " << r->kindWord << " \"" << r->name << "\" cell ("
          << r->cellX << ", " << r->cellY << ")";
      if (r->kind != ObjectKind::wormhole && r->kind != ObjectKind::sun)
        out << " attitude " << r->attitude << " platforms " << r->platforms << " defenders " << r->defenders
            << (c.tradeRowFor(r->id) ? " trades" : "");
      out << "\n";
    }
    int asteroids = 0;
    for (const AsteroidFieldRow* f : c.asteroidFields(s)) {
      out << "   field " << f->shape << " of " << f->content << " at (" << f->x << ", " << f->y << ") "
          << f->points << " points x " << f->perPoint << "\n";
      // The sum uses fieldAsteroids and not points times perPoint, because a field of mines adds
      // no asteroids and points beyond the first 99 are not filled.
      asteroids += fieldAsteroids(*f);
    }
    out << "   asteroids in all: " << asteroids << "\n";
  }
  out << "\n== Best trade run of each good within two jumps (buy, sell, margin a unit)\n";
  // The percentage is the margin over the buying price: bought at 8 and sold at 12, it is 100 * 4
  // / 8 = 50. The buying price cannot be 0, as only prices below 0 start a run.
  for (const Route& r : bestRoutes(c))
    out << "   " << c.commodity(r.commodity)->name << ": " << r.from->name << " (" << c.sectorName(r.from->sector)->name
        << ") " << eng::formatNumber(r.buy) << " -> " << r.to->name << " (" << c.sectorName(r.to->sector)->name
        << ") " << eng::formatNumber(r.sell) << ", +" << eng::formatNumber(r.sell - r.buy) << " ("
        << int(std::lround(100 * (r.sell - r.buy) / r.buy)) << "%), " << r.jumps << " jump(s)\n";
  out << "\n== Gate degrees\n  ";
  for (int s = 1; s <= TRAINING_SECTOR; ++s) out << " " << s << ":" << links[s].size();
  out << "\n";
  return out.str();
}

// Indexed by tier from 0 to 5. The legend of the map uses rows 1 to 5 for its five regions.
const float TIER_COLOUR[6][3] = {{0.7f, 0.7f, 0.7f}, {0.45f, 0.85f, 0.5f}, {0.4f, 0.7f, 1.0f},
                                 {0.95f, 0.8f, 0.35f}, {1.0f, 0.45f, 0.3f}, {0.75f, 0.45f, 1.0f}};

}  // namespace

TEST(GoldenGalaxyDump, WritesTheSectorsAndDrawsTheGateMap) {
  harness::Options big;
  // The layout below is 1024 units wide, so each unit covers two pixels. The pixel check at the
  // end of the test multiplies by 2 for this reason.
  big.pixelWidth = big.pixelHeight = 2048;
  harness::Harness h(big);
  const GalaxyContent& c = galaxytest::shipped();

  std::string text = describe(c);
  std::string txtPath = std::string(QUORVANE_BINARY_DIR) + "/galaxy-dump.txt";
  // The stream is a temporary, so the file is written out and closed at the end of this statement.
  std::ofstream(txtPath) << text;
  EXPECT_NE(text.find("== 39 "), std::string::npos);

  // The 500 x 500 map picture drawn at twice its size.
  const float S = 2, X0 = 12, Y0 = 12;
  auto root = eng::newGroup(nullptr);
  auto bg = eng::newRect(root.get(), 0, 0, 1024, 1024);
  bg->anchorX = bg->anchorY = 0;
  bg->setFillColor(0.03f, 0.03f, 0.08f);
  auto frameRect = eng::newRect(root.get(), X0, Y0, 500 * S, 500 * S);
  frameRect->anchorX = frameRect->anchorY = 0;
  frameRect->setFillColor(0.05f, 0.06f, 0.13f);
  auto centre = [&](int s) {
    // Takes the point 6 in from the label box's corner and scales it: a box at (100, 50) gives 12
    // + 106 * 2 = 224 and 12 + 56 * 2 = 124.
    LabelBox b = sectorLabelBox(*c.sectorName(s));
    return std::pair<float, float>{X0 + float(b.x + 6) * S, Y0 + float(b.y + 6) * S};
  };
  std::set<std::pair<int, int>> drawn;
  for (auto& [s, dests] : gateLinks(c))
    for (int d : dests) {
      // A link is listed from both of its ends, so once 1 to 2 has been drawn, 2 to 1 is skipped.
      // Sector 40 has no marker on the picture, and its links are left out with it.
      if (s > 39 || d > 39 || drawn.count({d, s})) continue;
      drawn.insert({s, d});
      auto [x1, y1] = centre(s);
      auto [x2, y2] = centre(d);
      auto line = eng::newLine(root.get(), x1, y1, x2, y2);
      line->strokeWidth = 3;
      line->setStrokeColor(0.55f, 0.65f, 0.9f, 0.8f);
    }
  for (int s = 1; s <= 39; ++s) {
    const SectorNameRow* n = c.sectorName(s);
    auto [x, y] = centre(s);
    // The clamp keeps a tier outside 0 to 5 from reading past the table of colours.
    const float* col = TIER_COLOUR[std::clamp(n->tier, 0, 5)];
    auto dot = eng::newCircle(root.get(), x, y, 9);
    dot->setFillColor(col[0], col[1], col[2]);
    auto label = eng::newText(root.get(), std::to_string(s) + " " + n->name, x + 8, y - 28, "sans", 13);
    label->anchorX = label->anchorY = 0;
    label->setFillColor(col[0], col[1], col[2]);
  }
  // Sector 1's gate into training.
  auto [tx, ty] = centre(1);
  // This caption and the region list below are fixed text. They do not follow a change of names or
  // sector ranges in the tables.
  auto train = eng::newText(root.get(), "(gate to 40 Dezeduvuvir, training)", tx - 60, ty + 16, "sans", 11);
  train->anchorX = train->anchorY = 0;
  const char* regions[] = {"Ostrin Hollow 1-9", "Velmarch 10-17", "Cindral Shelf 18-25", "Haskvar Wilds 26-32",
                           "Nemorath Deep 33-39"};
  for (int i = 0; i < 5; ++i) {
    auto t = eng::newText(root.get(), regions[i], 620, 870 + 26 * float(i), "sans", 16);
    t->anchorX = t->anchorY = 0;
    t->setFillColor(TIER_COLOUR[i + 1][0], TIER_COLOUR[i + 1][1], TIER_COLOUR[i + 1][2]);
  }
  h.step();
  std::string png = h.screenshot(std::string(QUORVANE_BINARY_DIR) + "/galaxy-map.png");

  // The picture shows sector 1's marker in its region colour.
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_TRUE(raw);
  // Converting to one known format makes each pixel a single 32-bit value with green in bits 8 to
  // 15, however the picture was stored.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  auto [px, py] = centre(1);
  // The pitch is the length of a row in bytes, so a quarter of it is the row length in pixels.
  Uint32 p = static_cast<Uint32*>(s->pixels)[int(py * 2) * (s->pitch / 4) + int(px * 2)];
  // The map behind the marker has a green of 0.06 * 255, about 15, while the tier 1 colour has
  // 0.85 * 255, about 217. A value above 150 therefore cannot be bare map.
  EXPECT_GT(int((p >> 8) & 0xff), 150) << "sector 1's marker is drawn";
  SDL_FreeSurface(s);
  root->removeSelf();
}
