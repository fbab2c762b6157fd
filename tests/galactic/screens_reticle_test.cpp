// The navigation reticle points at its target: with the target in each
// quarter around the ship, the reticle's bright pointer stands on the
// target's side of the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "galactic/session.h"
#include "galactic/world/objects.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {

// Measures from a screenshot which way the navigation reticle points. The test picks a live
// starbase as navigation target, moves its sprite around the ship one quarter at a time, and lets
// the game step before capturing. It then averages the positions of bright green pixels in a thin
// band around the reticle's centre and compares that direction with the target's.
class ScreensReticle : public ScreensFixture {};

TEST_F(ScreensReticle, PointerTurnsTowardsATargetInEachQuarter) {
  playAs(SHAPES[1]);
  auto& s = gs();
  int slot = 0;
  for (size_t i = 1; i <= s.sector.starbases.size() && !slot; ++i)
    if (s.sector.starbases[i - 1] && s.sector.starbases[i - 1]->alive() && s.sector.starbases[i - 1]->sprite) slot = int(i);
  ASSERT_GT(slot, 0);
  // navPoint takes the slot counted from 1, hence the slot - 1 when indexing starbases; 0 means
  // the search found none.
  s.play.navPoint = slot;
  auto& target = *s.sector.starbases[size_t(slot - 1)];
  struct Quarter {
    const char* name;
    float dx, dy;  // the target's side, screen y down
  };
  for (Quarter q : {Quarter{"upper right", 1, -1}, {"upper left", -1, -1}, {"lower left", -1, 1}, {"lower right", 1, 0.4f}}) {
    SCOPED_TRACE(q.name);
    target.sprite->x = s.ship.player->x + q.dx * 2500;
    target.sprite->y = s.ship.player->y + q.dy * 2500;
    h->step(2);
    ASSERT_TRUE(s.ship.recticle && s.ship.recticle->isVisible);
    auto rb = s.ship.recticle->contentBounds();
    ASSERT_TRUE(rb);
    std::string file = h->screenshot(std::string("reticle_") + (q.dx > 0 ? "right" : "left") + (q.dy > 0 ? "_low" : "_high") +
                                     ".png");
    Shot px(file);
    ASSERT_TRUE(px.ok());
    // The reticle's own green, bright, in the band just outside its ring.
    float cx = s.ship.recticle->localToContent(0, 0).x, cy = s.ship.recticle->localToContent(0, 0).y;
    // Its picture is 170 units square, shown at the map's zoom.
    auto wt = s.ship.recticle->worldTransform();
    // The length of the transform's first column gives the zoom whatever the reticle's rotation.
    // At zoom 1 the side is 170, so the band below runs from 73.1 to 85 units.
    float side = 170 * std::sqrt(wt.a * wt.a + wt.b * wt.b), sumX = 0, sumY = 0;
    int n = 0;
    auto& c = eng::rt().content();
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_TRUE(raw);
    SDL_Surface* sf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    for (float y = cy - side / 2; y < cy + side / 2; y += 1)
      for (float x = cx - side / 2; x < cx + side / 2; x += 1) {
        float r = std::hypot(x - cx, y - cy);
        if (r < side * 0.43f || r > side * 0.5f) continue;
        int ix = int(x * c.scale + c.offsetX), iy = int(y * c.scale + c.offsetY);
        // Points off the screenshot are dropped, not clamped, since clamping would count edge
        // pixels repeatedly and pull the mean.
        if (ix < 0 || iy < 0 || ix >= sf->w || iy >= sf->h) continue;
        uint32_t v = static_cast<uint32_t*>(sf->pixels)[size_t(iy) * size_t(sf->pitch / 4) + size_t(ix)];
        int R = int((v >> 16) & 255), G = int((v >> 8) & 255), B = int(v & 255);
        if (G > 170 && R < 140 && G > B) {
          sumX += x - cx;
          sumY += y - cy;
          ++n;
        }
      }
    SDL_FreeSurface(sf);
    ASSERT_GT(n, 10) << "no pointer drawn beyond the ring";
    float mx = sumX / float(n), my = sumY / float(n);
    // Marks spread evenly round the band would cancel to a mean near zero; a single cluster keeps
    // its mean close to the band's radius.
    EXPECT_GT(std::hypot(mx, my), side * 0.3f) << "the marks beyond the ring point nowhere in particular";
    double want = std::atan2(q.dy, q.dx), got = std::atan2(my, mx);
    // The remainder wraps the difference into half a turn either way: 179 against -179 degrees
    // gives 2, not 358.
    double off = std::fabs(std::remainder(got - want, 2 * M_PI));
    EXPECT_LT(off, 20 * M_PI / 180) << "points at " << got * 180 / M_PI << " degrees, the target at " << want * 180 / M_PI;
  }
}

}  // namespace
