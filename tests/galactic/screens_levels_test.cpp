// World objects lie beneath the ship: flying past a planet, the ship is
// drawn over the planet and over the marker its touch puts on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "galactic/session.h"
#include "galactic/world/objects.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {

class ScreensLevels : public ScreensFixture {};

// The place of an object in drawing order: its ancestors' places among
// their siblings, from the stage down.
std::vector<size_t> drawPlace(const eng::DisplayObject* o) {
  std::vector<size_t> out;
  while (o && o->parent()) {
    auto& kids = o->parent()->children();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].get() == o) out.insert(out.begin(), i);
    o = o->parent();
  }
  return out;
}

TEST_F(ScreensLevels, PlanetsAndTheirMarkersLieBeneathTheShip) {
  playAs(SHAPES[1]);
  auto& s = gs();
  galactic::GalacticObject* planet = nullptr;
  for (auto& o : s.sector.starbases)
    if (o && o->type == galactic::Kind::planet && o->alive() && !planet) planet = o.get();
  ASSERT_TRUE(planet);
  // Flying past it: the touch marks it.
  planet->sprite->x = s.ship.player->x + 60;
  planet->sprite->y = s.ship.player->y;
  h->step(3);
  std::string file = shot("planet_under_ship", SHAPES[1]);
  auto ship = drawPlace(s.ship.player.get());
  EXPECT_LT(drawPlace(planet->sprite.get()), ship) << "the planet over the ship";
  auto* mapGroup = s.ship.player->parent()->parent();
  int markers = 0;
  std::vector<eng::DisplayPtr> found;
  mapGroup->findAllByName("target", found);
  for (auto& m : found) {
    ++markers;
    EXPECT_LT(drawPlace(m.get()), ship) << "the planet's marker over the ship";
  }
  EXPECT_GT(markers, 0) << "the touch marks the planet";
  // On the screen: the ship's own colours show at its middle.
  auto pb = s.ship.player->contentBounds();
  ASSERT_TRUE(pb);
  Shot px(file);
  ASSERT_TRUE(px.ok());
  float cx = pb->x + pb->w / 2, cy = pb->y + pb->h / 2;
  EXPECT_GT(px.contrast({cx - 12, cy - 12, 24, 24}), 0.25f) << "the ship's middle shows";
}

}  // namespace
