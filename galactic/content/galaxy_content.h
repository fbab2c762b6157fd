#pragma once
// GalaxyContent: the galaxy's read-only tables with the lookups galactic play
// uses. It is built once when galactic play starts (loadGalaxyContent) and
// owned by the galactic play scene; nothing changes it afterwards, so every
// row reference it hands out lives as long as the object. Row numbers are
// 1-based as the tables number them; a lookup that finds nothing gives null.
#include <string>
#include <vector>

#include "engine/random.h"
#include "galactic/content/content_rows.h"

namespace galactic {

// The tables as plain rows, in file order. Tests and the loader fill one;
// GalaxyContent takes it over.
struct GalaxyTables {
  std::vector<SectorNameRow> sectorNames;
  std::vector<MapObjectRow> sectors;
  std::vector<EnemyClassRow> enemyShips;
  std::vector<AsteroidFieldRow> asteroidFields;
  std::vector<CommodityRow> commodities;
  std::vector<TradeMatrixRow> tradeMatrix;
  std::vector<BeamRow> beams;
  std::vector<MissileRow> missiles;
  std::vector<TurretRow> turrets;
  std::vector<MissionRow> missions;
  std::vector<MissionSpawnRow> missionSpawns;
  std::vector<std::string> shipNames;
  std::vector<std::string> pirateNames;
};

class GalaxyContent {
public:
  explicit GalaxyContent(GalaxyTables tables);

  const GalaxyTables& tables() const { return t_; }

  // ---- by row number ----
  const SectorNameRow* sectorName(int sector) const { return at(t_.sectorNames, sector); }
  const EnemyClassRow* enemyClass(int enemyClass) const { return at(t_.enemyShips, enemyClass); }
  const CommodityRow* commodity(int number) const { return at(t_.commodities, number); }
  const BeamRow* beam(int number) const { return at(t_.beams, number); }
  const MissileRow* missile(int number) const { return at(t_.missiles, number); }
  const TurretRow* turret(int number) const { return at(t_.turrets, number); }
  const MissionRow* mission(int row) const { return at(t_.missions, row); }
  const TradeMatrixRow* tradeRow(int row) const { return at(t_.tradeMatrix, row); }

  // ---- first match by key ----
  const MapObjectRow* mapObject(int sector, int id) const;
  // The row number of the first trade row of that object id, 0 when none.
  int tradeRowNumber(int id) const;
  const TradeMatrixRow* tradeRowFor(int id) const { return tradeRow(tradeRowNumber(id)); }
  // The row number of the first mission with that id, 0 when none.
  int missionRowNumber(int id) const;
  const MissionRow* missionById(int id) const { return mission(missionRowNumber(id)); }

  // ---- every match, in table order ----
  std::vector<const MapObjectRow*> sectorObjects(int sector) const;
  std::vector<const AsteroidFieldRow*> asteroidFields(int sector) const;
  std::vector<const MissionSpawnRow*> missionSpawns(int missionId) const;
  std::vector<const MissionSpawnRow*> missionSpawns(int missionId, int step) const;

  // ---- random picks, uniform ----
  const std::string& randomShipName(eng::Random& rng) const;
  const std::string& randomPirateName(eng::Random& rng) const;

private:
  template <class Row>
  static const Row* at(const std::vector<Row>& rows, int n) {
    return n >= 1 && size_t(n) <= rows.size() ? &rows[size_t(n - 1)] : nullptr;
  }
  GalaxyTables t_;
};

}  // namespace galactic
