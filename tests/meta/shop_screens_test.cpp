// The hub's shops at the screen sizes the game runs at, in English and a
// CJK language: every widget inside the screen and none over another.
// Screenshots of each are left in the test output for a look.
#include <gtest/gtest.h>

#include "meta/shop_fixture.h"

namespace {

using frame::Table;

// Opens the three shops at four screen sizes and in two languages, 24 rounds with a boot each, and
// checks that the widgets' rectangles lie inside the content area and do not overlap. sceneWidgets
// names what is measured, so a widget added to a shop is checked only once its name is listed
// there. A round writes the record, sets the language, enters the scene and lets it come to rest
// before the picture and the measures are taken.
struct ScenarioShopScreens : shoptest::ShopFixture {};

std::vector<std::string> sceneWidgets(const std::string& scene) {
  if (scene == "upgrade") {
    std::vector<std::string> w = {"lblShip2",      "lblName",         "lblPrestige2", "lblCredits2",
                                  "lblCrystals2",  "btnGetCrystals2", "MBAR1",        "btnUpgradeName",
                                  "lblLevels",     "lblUpgradeDesc",  "lblUpgradeCost"};
    for (int k = 1; k <= 10; ++k) {
      w.push_back("btnToggle" + std::to_string(k));
      w.push_back("icon" + std::to_string(k));
    }
    return w;
  }
  if (scene == "shipyard")
    return {"lblName2",     "ShipName",     "lblShip3",      "lblShip2",        "lblPrice2",   "lblPrice",
            "lblPrestige2", "lblCredits2",  "lblCrystals2",  "btnGetCrystals2", "btnLeft2",    "btnRight2",
            "MBAR1",        "lblEnergy",    "lblShields",    "lblWarp",         "lblTorpedoes", "lblLances",
            "lblRate",      "lblBattleComp", "lblImpulse",   "lblRange",        "lblCargo"};
  // Any other scene name ends up here with the store's list, so a further shop needs a branch of
  // its own above.
  return {"lblPrestige3", "lblCredits3", "lblCrystals3", "TBAR1"};
}

TEST_F(ScenarioShopScreens, WidgetsStayOnScreenAndApart) {
  struct Size {
    int w, h;
  };
  for (auto [w, hh] : {Size{960, 540}, Size{1138, 640}, Size{1024, 768}, Size{1920, 1080}})
    for (const char* lang : {"en", "ja"})
      for (auto [cell, scene] : {std::pair{1, "upgrade"}, std::pair{2, "shipyard"}, std::pair{5, "buy"}}) {
        std::string shot = std::string(scene) + "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(hh);
        SCOPED_TRACE(shot);
        harness::Options o;
        o.pixelWidth = w;
        o.pixelHeight = hh;
        // Long figures, so the widest captions a player sees are checked.
        startWith({{"credits", 123456789}, {"crystals", 98765.5}, {"prestige", 1234567}}, o);
        // This has to come after startWith, which ends by setting English, and before enter, so
        // that the scene is built in the wanted language.
        frame::app().lang = lang;
        enter(cell, scene);
        h->advance(600);
        h->screenshot(shot + ".png");
        const float W = float(h->rt().content().width), H = float(h->rt().content().height);
        std::vector<std::pair<std::string, eng::RectF>> boxes;
        for (auto& n : sceneWidgets(scene)) {
          auto b = gui::bounds(n);
          ASSERT_TRUE(b) << n;
          // Half a unit is allowed for rounding: with a width of 960, a right edge at 960.4 passes
          // and one at 960.6 fails.
          EXPECT_TRUE(b->x >= -0.5f && b->y >= -0.5f && b->right() <= W + 0.5f && b->bottom() <= H + 0.5f)
              << n << " leaves the screen";
          boxes.emplace_back(n, *b);
        }
        // Starting j after i compares each pair once and no widget with itself; the store's four
        // widgets make six pairs.
        for (size_t i = 0; i < boxes.size(); ++i)
          for (size_t j = i + 1; j < boxes.size(); ++j) {
            auto& a = boxes[i].second;
            auto& b = boxes[j].second;
            // Two boxes are apart as soon as one side separates them. A box ending at 100 and
            // another starting at 99.6 still count as apart.
            bool apart = a.right() <= b.x + 0.5f || b.right() <= a.x + 0.5f || a.bottom() <= b.y + 0.5f ||
                         b.bottom() <= a.y + 0.5f;
            EXPECT_TRUE(apart) << boxes[i].first << " over " << boxes[j].first;
          }
        if (std::string(scene) == "buy") {
          // The view behind this cell is only pictured; its widgets are not measured.
          tapCell("TBAR1", 2);
          h->advance(600);
          h->screenshot(shot + "_convert.png");
        }
        h.reset();
      }
}

}  // namespace
