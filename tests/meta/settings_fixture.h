#pragma once
// The hub's spoke screens of the settings and the leaderboard, played from
// the hub against the loopback game server.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/hub_fixture.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "harness/server_double.h"

namespace metatest {

class SettingsFixture : public hubtest::HubFixture {
protected:
  // Boots to the splash, with a stored record the hub then loads and migrates.
  void bootWith(const std::function<void(frame::Table&)>& edit, harness::Options opt = {}) {
    boot(opt);
    frame::Table s = frame::freshSettings();
    edit(s);
    ASSERT_TRUE(frame::saveTable2(s, frame::files::SETTINGS));
  }
  void startAs(const std::string& name, const std::string& password, harness::Options opt = {}) {
    bootWith(
        [&](frame::Table& s) {
          s["playername"] = name;
          s["password"] = password;
        },
        opt);
    toHub();
  }
  void openSettings() {
    tapCell("BAR1", 4);
    settle("settings");
  }
  void openRank() {
    tapCell("BAR1", 3);
    settle("rank");
  }
  bool netUntil(const std::function<bool()>& cond, const std::string& what) {
    return harness::runUntilNet(*h, cond, what);
  }
  // The notice box's text once it shows.
  std::string noticeText() {
    netUntil([] { return gui::exists("WIN_MESSAGE"); }, "a notice");
    return gui::caption("WIN_MESSAGE");
  }
  // Files of the documents folder other than the player's records.
  std::vector<std::string> strayFiles() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(h->documents())) {
      std::string n = e.path().filename().string();
      if (n != "st2.json" && n != "sh.json" && n != "shg.json" && n != "ms.json" && n != "cg.json" && n != "ug.json")
        out.push_back(n);
    }
    return out;
  }

  harness::ServerDouble server;
  harness::ScopedSetting url{"gameServerUrl", server.baseUrl()};
};

}  // namespace metatest
