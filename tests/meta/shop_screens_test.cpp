// The hub's shops seen at the screen sizes the game runs at, in English and
// a CJK language: every widget inside the screen and the header's texts
// clear of each other.
#include <gtest/gtest.h>

#include "frame/hub_fixture.h"
#include "frame/player_records.h"
#include "frame/records.h"

namespace {

using frame::Table;

struct ShopScreens : hubtest::HubFixture {
  void open(int w, int hgt, const std::string& lang, int cell, const std::string& scene) {
    harness::Options o;
    o.pixelWidth = w;
    o.pixelHeight = hgt;
    boot(o);
    Table st = frame::freshSettings();
    st["credits"] = 123456;
    st["crystals"] = 42.5;
    st["prestige"] = 9876;
    ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
    toHub();
    frame::app().lang = lang;
    tapCell("BAR1", cell);
    settle(scene);
    h->advance(600);
  }
};

TEST_F(ShopScreens, Shots) {
  struct Size {
    int w, h;
  };
  for (auto [w, hh] : {Size{960, 540}, Size{1138, 640}, Size{1024, 768}, Size{1920, 1080}})
    for (const char* lang : {"en", "ja"})
      for (auto [cell, scene] : {std::pair{1, "upgrade"}, std::pair{2, "shipyard"}, std::pair{5, "buy"}}) {
        open(w, hh, lang, cell, scene);
        std::string f = std::string(scene) + "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(hh);
        h->screenshot(f + ".png");
        if (std::string(scene) == "buy") {
          tapCell("TBAR1", 2);
          h->advance(600);
          h->screenshot(f + "_convert.png");
        }
        h.reset();
      }
}

}  // namespace
