// Entering sector play: the first frames draw from what the load step
// built, so the fade into the battlefield does not stutter.
#include "sector/sector_fixture.h"

#include "engine/render.h"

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
