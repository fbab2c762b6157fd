// Entering sector play: the first frames draw from what the load step
// built, so the fade into the battlefield does not stutter.
#include "sector/sector_fixture.h"

#include "engine/format.h"
#include "engine/render.h"
#include "engine/widgets/widgets.h"

using sectortest::SectorFixture;

class ScenarioSectorFirstFrames : public SectorFixture {};

TEST_F(ScenarioSectorFirstFrames, TheLoadStepBuildsWhatTheFirstFrameDraws) {
  for (int m : {1, 76}) {
    SCOPED_TRACE("mission " + std::to_string(m));
    enter(m);
    auto& cache = h->rt().textures();
    int loaded = cache.made();
    h->rt().render();
    EXPECT_EQ(cache.made(), loaded) << "the first frame made a picture or a text";
    sector::removeScene();
    h->advance(100);
  }
}

TEST_F(ScenarioSectorFirstFrames, TheHeaderShowsTheSectorsOwnValuesFromTheFirstFrame) {
  for (int m : {1, 40}) {
    SCOPED_TRACE("mission " + std::to_string(m));
    enter(m);
    auto& s = st();
    EXPECT_TRUE(gui::border("sd")) << "the place label has its own frame";
    EXPECT_NE(gui::caption("sd").find("(" + std::to_string(s.qx) + "," + std::to_string(s.qy) + ")"),
              std::string::npos)
        << gui::caption("sd");
    EXPECT_NE(gui::caption("kg"), "");
    EXPECT_EQ(gui::caption("lblTorps"), eng::formatNumber(s.torpedoes));
    sector::removeScene();
    h->advance(100);
  }
}
