// The galactic console: each figure's letter sits level with its bar.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/widgets/widgets.h"
#include "gplay_fixture.h"

namespace {

// Starts a visit at four screen sizes and compares the bounds of three console letters with those
// of their bars, then saves a picture of each size.
class ScenarioConsoleShapes : public gplaytest::GplayFixture,
                              public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioConsoleShapes, LettersSitLevelWithTheirBars) {
  auto [w, hgt] = GetParam();
  playAt(w, hgt);
  for (auto [letter, bar] : {std::pair{"lblE", "energybar"}, {"lblS", "shieldbar"}, {"lblH", "hullbar"}}) {
    auto lb = gui::bounds(letter), bb = gui::bounds(bar);
    ASSERT_TRUE(lb && bb) << letter;
    // Compares the vertical centres, not the tops, so a letter and a bar of different heights
    // still pass. A gap of up to 1.5 is allowed.
    EXPECT_NEAR(lb->y + lb->h / 2, bb->y + bb->h / 2, 1.5) << letter;
    EXPECT_LE(lb->x + lb->w, bb->x) << letter << " left of its bar";
  }
  h->screenshot("console_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioConsoleShapes,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768},
                                           std::pair{1920, 1080}));

}  // namespace
