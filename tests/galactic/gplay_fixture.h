#pragma once
// A headless run with the player's records as the hub creates them, every
// scene registered and the clocks fixed, for driving galactic play.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>

#include "app/app.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/gstartup.h"
#include "galactic/session.h"
#include "harness/harness.h"

namespace galactic {
// Failures name the selection's kind and id.
inline void PrintTo(const Selection& s, std::ostream* os) {
  static const char* const KINDS[] = {"none", "planet", "base", "shipyard", "funbase", "jumpgate"};
  *os << KINDS[int(s.kind)] << " " << s.id;
}
}  // namespace galactic

namespace gplaytest {

constexpr int64_t FIXED_CLOCK = 1767225600;

class GplayFixture : public ::testing::Test {
protected:
  void SetUp() override { boot({}); }
  void TearDown() override { h.reset(); }

  void boot(harness::Options opt) {
    h.reset();
    h = std::make_unique<harness::Harness>(opt);
    h->rt().setSystemTimeBase(FIXED_CLOCK);
    frame::loadTranslations();
    frame::app().lang = "en";
    frame::setRankTitles();
    app::registerScenes();
    frame::hubLoad();
  }
  frame::Table& settings() { return frame::app().mySettings; }
  // Enters galactic play as the mode choice does.
  void enter() {
    eng::gotoScene("gstartup", {"fade", 1});
    h->step(2);
  }
  // Enters and runs until the listeners have started (2 s in).
  void play() {
    enter();
    h->runUntil([] { return galactic::hasSession() && galactic::session().play.listening; }, 4000, "play to start");
  }
  // Boots at a screen of the given pixels and enters play.
  void playAt(int w, int hgt) {
    harness::Options o;
    o.pixelWidth = w;
    o.pixelHeight = hgt;
    boot(o);
    play();
  }
  galactic::GalacticSession& gs() { return galactic::session(); }
  // A record that cannot be written: a folder stands where its file goes.
  void blockSaves(const std::string& file) {
    auto p = std::filesystem::path(h->documents()) / file;
    std::filesystem::remove(p);
    std::filesystem::create_directory(p);
  }
  void unblockSaves(const std::string& file) { std::filesystem::remove(std::filesystem::path(h->documents()) / file); }

  std::unique_ptr<harness::Harness> h;
};

}  // namespace gplaytest
