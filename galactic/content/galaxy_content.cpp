/*
 * Walks the tables from front to back for lookups keyed by sector, object or mission id instead of
 * row number. Single lookups stop at the first match, so a duplicate id further down is not seen;
 * list lookups give an empty vector when nothing matches. The pointers refer into t_, so they hold
 * only while this object and its tables live.
 */
#include "galactic/content/galaxy_content.h"

namespace galactic {

namespace {
// The draw serves as a 1-based position, so a 3 reads index 2. An empty list takes no draw and
// returns a static string, which keeps the reference valid.
const std::string& pick(const std::vector<std::string>& list, eng::Random& rng) {
  static const std::string none;
  if (list.empty()) return none;
  return list[size_t(rng.upTo(int64_t(list.size())) - 1)];
}
}  // namespace

GalaxyContent::GalaxyContent(GalaxyTables tables) : t_(std::move(tables)) {}

const MapObjectRow* GalaxyContent::mapObject(int sector, int id) const {
  for (const auto& r : t_.sectors)
    if (r.sector == sector && r.id == id) return &r;
  return nullptr;
}

int GalaxyContent::tradeRowNumber(int id) const {
  // Index i is row i + 1, which leaves 0 free to mean no match; tradeRowFor passes that 0 on to at
  // and gets null.
  for (size_t i = 0; i < t_.tradeMatrix.size(); ++i)
    if (t_.tradeMatrix[i].id == id) return int(i + 1);
  return 0;
}

int GalaxyContent::missionRowNumber(int id) const {
  for (size_t i = 0; i < t_.missions.size(); ++i)
    if (t_.missions[i].id == id) return int(i + 1);
  return 0;
}

std::vector<const MapObjectRow*> GalaxyContent::sectorObjects(int sector) const {
  std::vector<const MapObjectRow*> out;
  for (const auto& r : t_.sectors)
    if (r.sector == sector) out.push_back(&r);
  return out;
}

std::vector<const AsteroidFieldRow*> GalaxyContent::asteroidFields(int sector) const {
  std::vector<const AsteroidFieldRow*> out;
  for (const auto& r : t_.asteroidFields)
    if (r.sector == sector) out.push_back(&r);
  return out;
}

std::vector<const MissionSpawnRow*> GalaxyContent::missionSpawns(int missionId) const {
  std::vector<const MissionSpawnRow*> out;
  for (const auto& r : t_.missionSpawns)
    if (r.mission == missionId) out.push_back(&r);
  return out;
}

std::vector<const MissionSpawnRow*> GalaxyContent::missionSpawns(int missionId, int step) const {
  std::vector<const MissionSpawnRow*> out;
  for (const auto& r : t_.missionSpawns)
    if (r.mission == missionId && r.step == step) out.push_back(&r);
  return out;
}

const std::string& GalaxyContent::randomShipName(eng::Random& rng) const { return pick(t_.shipNames, rng); }
const std::string& GalaxyContent::randomPirateName(eng::Random& rng) const { return pick(t_.pirateNames, rng); }

}  // namespace galactic
