#pragma once
// The rules the galaxy's tables must keep for galactic play to work, and the
// figures they are stated in. validateGalaxy checks every rule and names the
// table, row and field of each fault; the shipped tables must give none.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "galactic/content/content_problems.h"
#include "galactic/content/galaxy_content.h"

namespace galactic {

// The per-object settings lists hold ids 1..541; gates use 1..40 (their
// destination), so every other object's id lies in 41..541.
constexpr int FIRST_OBJECT_ID = 41;
constexpr int LAST_OBJECT_ID = 541;
// The saved sector keeps at most this many asteroids.
constexpr int MAX_SECTOR_ASTEROIDS = 99;
// A sun's radiation ring and the clearance a dockable object keeps from it,
// map units.
constexpr double SUN_RING = 500, SUN_CLEARANCE = 1000;
// The galactic map picture, content units.
constexpr double MAP_PICTURE = 500;

std::vector<Violation> validateGalaxy(const GalaxyContent& content);

// How many points makeCircle gives from start to end degrees with count
// steps of 360 / count, both ends included when the summed steps reach the
// end exactly (so a full circle of 12 gives 13 points, one of 7 gives 7).
int circlePointCount(double startAngle, double endAngle, int count);
// The asteroids a field places (0 for mine and cargo fields).
int fieldAsteroids(const AsteroidFieldRow& field);

// A sector's label on the galactic map, content units of the 500 x 500
// picture: its place from fields 4 and 5 and the room its icon and name take
// at font size 7.
struct LabelBox {
  double x = 0, y = 0, w = 0, h = 0;
  bool overlaps(const LabelBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};
LabelBox sectorLabelBox(const SectorNameRow& row);

// Jumpgate links: for each sector, its gates' destinations in row order.
std::map<int, std::vector<int>> gateLinks(const GalaxyContent& content);
// Sectors reached from sector 1 by jumpgate, sector 1 included.
std::vector<int> reachableFromStart(const GalaxyContent& content);

// A digest of the order and ids of a sector's object rows, the "player" row
// aside: the saved sector points at objects by their place in these rows.
uint64_t sectorRowDigest(const GalaxyContent& content, int sector);

}  // namespace galactic
