// The galaxy's tables with one of them replaced by the input: the table its
// "table" key names, else the one its first byte picks; the others are the
// shipped files. The loader either refuses
// with its reasons or hands over tables that the validator and the lookups
// of galactic play walk without fault.
#include <fstream>
#include <map>
#include <sstream>

#include "engine/random.h"
#include "frame/file.h"
#include "fuzz/support.h"
#include "galactic/content/content_loader.h"
#include "galactic/content/content_rules.h"

namespace {

const std::map<std::string, std::string>& shipped() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> m;
    for (auto& name : galactic::galaxyTableNames()) {
      std::ifstream in(fuzz::sourceDir() + "/assets/galaxy/" + name + ".json", std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      if (!in) fuzz::fail("cannot read the shipped table " + name);
      m[name] = ss.str();
    }
    return m;
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto& names = galactic::galaxyTableNames();
  std::string input = fuzz::text(data, size);
  std::string replaced = names[data[0] % names.size()];
  auto doc = frame::Table::parse(input, nullptr, false);
  if (doc.is_object() && doc.contains("table") && doc["table"].is_string())
    for (auto& n : names)
      if (n == doc["table"].get<std::string>()) replaced = n;
  auto load = galactic::parseGalaxyContent([&](const std::string& table) -> std::optional<std::string> {
    if (table == replaced) return input;
    auto it = shipped().find(table);
    if (it == shipped().end()) return std::nullopt;
    return it->second;
  });
  if (!load.ok()) {
    if (load.problems.empty()) fuzz::fail("a refused load without a reason");
    return 0;
  }
  const auto& c = *load.content;
  (void)galactic::validateGalaxy(c);
  (void)galactic::reachableFromStart(c);
  eng::Random rng;
  rng.seed(7);
  for (int sector = 1; sector <= 40; ++sector) {
    (void)galactic::sectorRowDigest(c, sector);
    for (auto* row : c.sectorObjects(sector)) (void)c.tradeRowFor(row->id);
    (void)c.asteroidFields(sector);
  }
  for (auto& m : c.tables().missions) (void)c.missionSpawns(m.id);
  if (!c.tables().shipNames.empty()) (void)c.randomShipName(rng);
  if (!c.tables().pirateNames.empty()) (void)c.randomPirateName(rng);
  return 0;
}
