#pragma once
// The hub's shops reached from the hub as a player reaches them, over
// records written before the hub loads.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/hub_fixture.h"
#include "frame/player_records.h"
#include "frame/records.h"

namespace shoptest {

using frame::Table;

class ShopFixture : public hubtest::HubFixture {
protected:
  // Boots with these settings keys over a fresh record and goes to the hub.
  void startWith(const Table& keys, harness::Options opt = {}) {
    boot(opt);
    Table st = frame::freshSettings();
    for (auto& [k, v] : keys.items()) st[k] = v;
    ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
    toHub();
    frame::app().lang = "en";
  }
  // The hub's menu entries: 1 UPGRADES, 2 SHIPYARD, 5 STORE.
  void enter(int cell, const std::string& scene) {
    tapCell("BAR1", cell);
    settle(scene);
  }
  void backToHub(const std::string& bar) {
    tapCell(bar, 1);
    settle("shipselect");
  }
  Table settings() { return stored(frame::files::SETTINGS); }
  Table fleet() { return stored(frame::files::FLEET); }
  double credits() { return settings().value("credits", -1.0); }
  // The names of the saves from now on, in order.
  std::vector<std::string>& watchSaves() {
    saves_.clear();
    // Heard at the storage's rename step, so only completed saves count.
    h->rt().storage().renameFile = [this](const std::string& from, const std::string& to) {
      if (std::rename(from.c_str(), to.c_str()) != 0) return false;
      saves_.push_back(std::filesystem::path(to).filename().string());
      return true;
    };
    return saves_;
  }
  // The next save of this record fails: a folder stands where it goes.
  void blockSaves(const std::string& file) {
    auto p = std::filesystem::path(h->documents()) / file;
    std::filesystem::remove(p);
    std::filesystem::create_directory(p);
  }

  std::vector<std::string> saves_;
};

}  // namespace shoptest
