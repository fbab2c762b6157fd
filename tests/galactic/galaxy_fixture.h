#pragma once
// The shipped galaxy tables as the build copies them, read once per test
// binary, and small helpers for finding rows in them.
#include <functional>
#include <string>

#include "engine/storage.h"
#include "galactic/content/content_loader.h"

namespace galaxytest {

inline std::optional<std::string> readShipped(const std::string& table) {
  return eng::readFile(std::string(QUORVANE_BINARY_DIR) + "/assets/galaxy/" + table + ".json");
}

inline const galactic::GalaxyContent& shipped() {
  static galactic::ContentLoad load = galactic::parseGalaxyContent(readShipped);
  if (!load.ok()) {
    std::string all;
    for (auto& p : load.problems) all += p.text() + "\n";
    throw std::runtime_error("the shipped galaxy tables do not load:\n" + all);
  }
  return *load.content;
}

// Row number (from 1) of the first sectors row that satisfies pred, 0 when none.
inline int sectorsRow(const galactic::GalaxyTables& t, const std::function<bool(const galactic::MapObjectRow&)>& pred) {
  for (size_t i = 0; i < t.sectors.size(); ++i)
    if (pred(t.sectors[i])) return int(i + 1);
  return 0;
}

}  // namespace galaxytest
