#pragma once
// Starts the game headless and plays it to the hub as a player would: the
// splash, one tap, the hub built and shown.
#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/main.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"
#include "sector/state.h"

namespace hubtest {

class HubFixture : public ::testing::Test {
protected:
  void TearDown() override { h.reset(); }

  // Runs the game to the splash; records saved now are what the hub loads.
  void boot(harness::Options opt = {}) {
    h = std::make_unique<harness::Harness>(opt);
    app::startGame();
    settle("splash");
  }
  void toHub() {
    h->tap(50, 50);
    settle("shipselect");
  }
  void start(harness::Options opt = {}) {
    boot(opt);
    toHub();
  }
  // Until the scene shows and no change is running.
  void settle(const std::string& scene, double maxMs = 2000) {
    h->runUntil([&] { return h->currentScene() == scene && !h->rt().scenes().changing(); }, maxMs, scene);
  }
  void tapCell(const std::string& bar, int cell) { harness::tapCell(*h, bar, cell); }
  void tapWidget(const std::string& name) { harness::tapWidget(*h, name); }
  int plays(const std::string& path) const {
    int n = 0;
    for (auto& p : h->rt().audio().plays()) n += p.path == path;
    return n;
  }
  frame::Table stored(const std::string& name) { return frame::loadTable2(name).value_or(frame::Table()); }

  std::unique_ptr<harness::Harness> h;
};

}  // namespace hubtest
