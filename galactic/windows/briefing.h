#pragma once
// The briefing of the running mission: its text over a map of the sector
// with the stations, the ship, the nav points and the route. Its first close
// starts the mission; later openings only show the map again.
#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "galactic/content/content_rows.h"

namespace galactic {

struct RouteLine {
  eng::Vec2 from, to;  // map positions / 130 (the briefing map's units)
};
struct RouteInput {
  eng::Vec2 blip;                      // start of the first line, already in map units
  eng::Vec2 point, second;             // the mission's two points, world units
  std::optional<eng::Vec2> giver;      // the place that gave the job, world units, when here
  int step = 1;
};
// Route lines of a mission's spawn rows: one per row of a kind with a nav
// icon; the first from the ship (to the giver once past step 1), the rest
// from the mission point to the second point.
std::vector<RouteLine> routeLines(const std::vector<const MissionSpawnRow*>& rows, const RouteInput& in);

void showWindowMission();
void closeWindowMission();

}  // namespace galactic
