// The generated pictures in use: the hub's backdrop with its station, cargo
// ship and a ship of each fleet, and a sector battlefield at play size.
#include <gtest/gtest.h>

#include "harness/golden.h"
#include "harness/harness.h"

using harness::Harness;

namespace {
// Builds a sprite with a single sequence and starts it at once, so the frame seen in a picture
// depends on how far the test then advances the clock. Frames count from 1: start 1 with count 4
// plays 1 to 4. A count of 1 gives a still picture. Several callers drop the returned pointer and
// leave the sprite to the group g.
eng::SpritePtr sprite(eng::Group* g, const std::string& file, int fw, int fh, int frames, int start, int count, float x,
                      float y, float scale = 1) {
  auto sheet = eng::newImageSheet(file, fw, fh, frames);
  eng::SpriteSequence s;
  s.name = "run";
  s.start = start;
  s.count = count;
  s.time = 1500;
  auto sp = eng::newSprite(g, sheet, {s});
  sp->x = x;
  sp->y = y;
  sp->setScale(scale, scale);
  sp->play();
  return sp;
}
}  // namespace

TEST(GoldenAssets, HubPicturesLookFinished) {
  Harness h;
  auto& c = h.rt().content();
  float W = float(c.width), H = float(c.height);
  auto g = eng::newGroup(nullptr);
  // The backdrop is 1.3 times the canvas height and centred, so 0.15 of H is cut off at the top
  // and again at the bottom.
  auto bg = eng::newImageRect(g.get(), "images/drydock.jpg", W, H * 1.3f);
  bg->x = W / 2;
  bg->y = H / 2;
  // Stops the test here when the picture did not load, so a missing file shows up as such and not
  // as a golden mismatch.
  ASSERT_TRUE(bg->texture);
  auto base = sprite(g.get(), "sprites/base.png", 512, 512, 4, 1, 4, W * 0.85f, H / 8, 0.6f);
  // The size given is before scaling: at 0.4 the ship covers about 410 by 93 units.
  auto cargo = eng::newImageRect(g.get(), "sprites/cargoship.png", 1024, 232);
  cargo->x = W * 0.3f;
  cargo->y = H * 0.2f;
  cargo->rotation = -150;
  cargo->setScale(0.4f, 0.4f);
  // With eight frames to a row, row r starts at 8 * r - 7. Row 5 gives 33, so this plays frames 33
  // to 36; the second fleet below uses row 12, frames 89 to 92.
  auto terran = sprite(g.get(), "sprites/ships1.png", 128, 128, 160, 8 * 5 - 7, 4, W / 3, H / 1.8f, 1.6f);
  terran->rotation = -50;
  auto auroran = sprite(g.get(), "sprites/ships2.png", 128, 128, 160, 8 * 12 - 7, 4, W / 1.5f, H / 1.8f, 1.6f);
  auroran->rotation = -50;
  // The sprites are running, so this time is part of the expected picture. Changing it can select
  // other frames and break the golden.
  h.advance(600);
  EXPECT_TRUE(harness::matchesGolden(h, "assets-hub"));
}

TEST(GoldenAssets, BattlefieldSpritesAtPlaySize) {
  Harness h;
  auto& c = h.rt().content();
  float W = float(c.width), H = float(c.height);
  auto g = eng::newGroup(nullptr);
  auto bg = eng::newImageRect(g.get(), "images/7.jpg", W, H);
  bg->x = W / 2;
  bg->y = H / 2;
  ASSERT_TRUE(bg->texture);
  // From here on most positions are fixed content units, reaching x 960 and y 500. They don't
  // follow W and H, so another canvas size would shift them against the backdrop and the ship.
  sprite(g.get(), "sprites/planets.png", 192, 192, 64, 12, 1, 180, 160, 1);
  sprite(g.get(), "sprites/planets2.png", 256, 256, 64, 33, 1, 950, 130, 0.8f);
  sprite(g.get(), "sprites/planets2.png", 256, 256, 64, 25, 3, 960, 500, 0.7f);
  sprite(g.get(), "sprites/planets2.png", 256, 256, 64, 41, 4, 200, 480, 0.7f);
  sprite(g.get(), "sprites/planets2.png", 256, 256, 64, 49, 1, 640, 150, 1.0f);
  auto ship = sprite(g.get(), "sprites/ships1.png", 128, 128, 160, 1, 4, W / 2, H / 2 + 60, 0.8f);
  ship->rotation = -90;
  // Takes the first frame of four successive rows: 1, 9, 17 and 25, placed at x 420, 510, 600 and
  // 690.
  for (int i = 0; i < 4; ++i) sprite(g.get(), "sprites/other.png", 128, 128, 64, 1 + i * 8, 1, 420 + i * 90.f, 300, 0.6f);
  // Frames 59 and 60 play here and 57 and 58 in the next call, so the two pairs don't overlap.
  sprite(g.get(), "sprites/other.png", 128, 128, 64, 59, 2, 760, 420, 0.5f);
  sprite(g.get(), "sprites/other.png", 128, 128, 64, 57, 2, 820, 420, 0.5f);
  sprite(g.get(), "sprites/torps.png", 64, 64, 64, 1, 8, W / 2, H / 2 - 20, 0.6f);
  sprite(g.get(), "sprites/explosions.png", 128, 128, 64, 1, 16, 520, 220, 1.2f);
  sprite(g.get(), "sprites/otherstuff.png", 64, 64, 64, 53, 4, 700, 240, 1);
  // The explosion and torpedo sequences are caught partway through, 400 ms after they started.
  h.advance(400);
  EXPECT_TRUE(harness::matchesGolden(h, "assets-battlefield"));
}

namespace {
// Places one still frame, counted from 1, at the given size in content units. Unlike sprite() it
// takes a ready sheet, so many pictures can share one, and it has no sequence whose frame depends
// on the clock. The rotation is in degrees.
eng::ImagePtr frameOf(eng::Group* g, const eng::SheetPtr& sheet, int frame, float x, float y, float w, float h,
                      float rot = 0) {
  auto img = eng::newImageFromSheet(g, sheet, frame, w, h);
  img->x = x;
  img->y = y;
  img->rotation = rot;
  return img;
}
}  // namespace

// Every new sheet and picture on one page, each with its file name.
TEST(GoldenAssets, GalacticAndShopPicturesContactSheet) {
  // The options go into the Harness constructor, so the pixel size must be set before h exists. W
  // and H are read back afterwards because content units differ from pixels.
  harness::Options opt;
  opt.pixelWidth = 1920;
  opt.pixelHeight = 1080;
  Harness h(opt);
  auto& c = h.rt().content();
  float W = float(c.width), H = float(c.height);
  auto g = eng::newGroup(nullptr);
  auto bg = eng::newRect(g.get(), W / 2, H / 2, W, H);
  bg->setFillColor(0.16f, 0.17f, 0.2f);
  // The path serves both as the picture to load and as its label. The aspect is typed in by hand
  // and decides the drawn height, so a wrong value shows the picture stretched.
  struct Entry {
    const char* path;
    float aspect;  // width over height
  };
  const Entry entries[] = {
      {"sprites/bases.png", 1},          {"sprites/capitalships.png", 1.07f}, {"sprites/wrecks.png", 1},
      {"sprites/asteroids.png", 1},      {"sprites/suns.png", 1},             {"sprites/civilianlarge.png", 0.5f},
      {"sprites/enemy.png", 1},          {"sprites/turrets.png", 1},          {"sprites/skys.jpg", 1.07f},
      {"sprites/bases.jpg", 1.07f},      {"sprites/flags.png", 1},            {"sprites/ship7.png", 1},
      {"images/galacticmap.jpg", 1},     {"images/grid.png", 0.83f},          {"images/enemyshield.png", 1},
      {"images/recticle.png", 1},        {"images/redRecticle.png", 1},       {"images/maptarget.png", 1},
      {"images/playermap.png", 1},       {"images/statusturbo.png", 14.4f},   {"images/statushull.png", 13.4f},
      {"images/upgradelevels.png", 6.1f}, {"images/spinner.png", 1},          {"images/world.png", 1.45f},
      {"images/worldquarter.png", 1.45f}, {"images/d1.jpg", 0.62f},           {"images/d2.jpg", 0.62f},
      {"images/sdback.jpg", 1.37f},      {"images/settings.jpg", 1.37f},      {"images/rankbg.jpg", 1.37f},
      {"images/buyback.jpg", 1.78f},     {"images/carrier.jpg", 1.6f},        {"images/help.jpg", 1.6f},
      {"images/stats.jpg", 1.6f},        {"images/jobs.jpg", 1.6f},           {"images/hangarempty.jpg", 1.6f},
      {"images/repair.jpg", 1.6f},
  };
  // Eight columns by five rows give 40 cells, and the list fills 37 of them. A 41st entry would
  // land below the canvas, so the row count in ch has to grow with the list.
  const int cols = 8;
  float cw = W / cols, ch = H / 5;
  std::vector<eng::DisplayPtr> keep;
  for (size_t i = 0; i < std::size(entries); ++i) {
    // The integer division picks the row and the remainder the column: entry 10 sits in column 2,
    // row 1, centred at 2.5 * cw and 1.45 * ch.
    float cx = (i % cols + 0.5f) * cw, cy = (i / cols) * ch + ch * 0.45f;
    float bw = cw * 0.9f, bh = ch * 0.74f;
    // Fits the picture into the box without changing its aspect. With W 1138 and H 640 the box is
    // about 128 by 94.7: aspect 14.4 is held by the width and becomes 128 by 8.9, while aspect
    // 0.62 is held by the height and becomes 58.7 by 94.7.
    float w = std::min(bw, bh * entries[i].aspect), hh = w / entries[i].aspect;
    auto img = eng::newImageRect(g.get(), entries[i].path, w, hh);
    ASSERT_TRUE(img->texture) << entries[i].path;
    img->x = cx;
    img->y = cy;
    // The picture ends at 0.82 of the cell height at the lowest (0.45 plus half of 0.74), which
    // leaves the label at 0.92 clear of it.
    auto label = eng::newText(g.get(), entries[i].path, cx, (i / cols) * ch + ch * 0.92f, "default", 9);
    // Holds the handles of pictures and labels until the golden comparison is done.
    keep.push_back(img);
    keep.push_back(label);
  }
  h.advance(100);
  EXPECT_TRUE(harness::matchesGolden(h, "assets-galactic-contact"));
}

// A galactic sector in battle at play size: the sun, a planet with its defence platforms and
// turrets, a station, a pirate base and a jumpgate; the player's ship and a wingman of the
// other fleet against raiders of three factions; transports, a capital ship, a wreck, ore,
// projectiles, an explosion and the reticles.
// At play size, and on the largest screen the pictures must hold up on.
class GoldenAssetsBattlefield : public ::testing::TestWithParam<std::pair<int, int>> {};

// Runs once for each screen size. Positions are fractions of W and H, but object sizes are fixed
// content units, so the layout follows the canvas while the sprites keep their play size.
TEST_P(GoldenAssetsBattlefield, GalacticBattlefieldAtPlaySize) {
  harness::Options opt;
  opt.pixelWidth = GetParam().first;
  opt.pixelHeight = GetParam().second;
  Harness h(opt);
  auto& c = h.rt().content();
  float W = float(c.width), H = float(c.height);
  auto g = eng::newGroup(nullptr);
  auto bg = eng::newImageRect(g.get(), "images/12.jpg", W, H);
  bg->x = W / 2;
  bg->y = H / 2;
  auto suns = eng::newImageSheet("sprites/suns.png", 1024, 1024, 1);
  auto planets = eng::newImageSheet("sprites/planets.png", 192, 192, 64);
  auto bases = eng::newImageSheet("sprites/bases.png", 192, 192, 64);
  auto caps = eng::newImageSheet("sprites/capitalships.png", 512, 192, 10);
  auto wrecks = eng::newImageSheet("sprites/wrecks.png", 512, 256, 8);
  auto rocks = eng::newImageSheet("sprites/asteroids.png", 64, 64, 64);
  auto civ = eng::newImageSheet("sprites/civilianlarge.png", 512, 256, 16);
  auto enemy = eng::newImageSheet("sprites/enemy.png", 128, 128, 64);
  auto misc = eng::newImageSheet("sprites/turrets.png", 128, 128, 64);
  auto torps = eng::newImageSheet("sprites/torps.png", 64, 64, 64);
  auto booms = eng::newImageSheet("sprites/explosions.png", 128, 128, 64);
  auto ships1 = eng::newImageSheet("sprites/ships1.png", 128, 128, 160);
  auto ships2 = eng::newImageSheet("sprites/ships2.png", 128, 128, 160);
  std::vector<eng::DisplayPtr> k;
  // Centred just outside the top left corner. With half its size being 210, it reaches x and y
  // 170, so only its lower right part is seen.
  k.push_back(frameOf(g.get(), suns, 1, -40, -40, 420, 420));
  k.push_back(frameOf(g.get(), planets, 21, W * 0.78f, H * 0.26f, 230, 230));
  for (int i = 0; i < 3; ++i) {
    // Spaces three points at 2.2, 3.1 and 4.0 radians on a circle of 150 around the planet's
    // centre, 35 units beyond its 115 radius. The centre repeats the planet's position above, so
    // the two must be changed together.
    float a = 2.2f + i * 0.9f, px = W * 0.78f + std::cos(a) * 150, py = H * 0.26f + std::sin(a) * 150;
    k.push_back(frameOf(g.get(), misc, 34, px, py, 44, 44));
    // Goes in after the larger frame 34 at the same point so that it lies on top. The factor 57.3
    // turns radians into degrees: 2.2 becomes about 126, less 90 gives 36, so each one turns along
    // with its place on the circle.
    k.push_back(frameOf(g.get(), misc, 5 + i, px, py, 40, 40, a * 57.3f - 90));
  }
  k.push_back(frameOf(g.get(), bases, 3, W * 0.3f, H * 0.78f, 190, 190));
  k.push_back(frameOf(g.get(), bases, 40, W * 0.92f, H * 0.82f, 150, 150));
  k.push_back(frameOf(g.get(), bases, 60, W * 0.08f, H * 0.62f, 110, 110));
  k.push_back(frameOf(g.get(), caps, 3, W * 0.52f, H * 0.12f, 300, 112, 8));
  k.push_back(frameOf(g.get(), wrecks, 2, W * 0.62f, H * 0.9f, 170, 85, -20));
  k.push_back(frameOf(g.get(), civ, 2, W * 0.14f, H * 0.9f, 150, 75, -30));
  k.push_back(frameOf(g.get(), civ, 7, W * 0.42f, H * 0.36f, 120, 60, 160));
  // The first three rocks use frames 1, 3 and 5, the other four frames 12 to 15. Size and height
  // repeat every three rocks: 30, 36 and 42 units.
  for (int i = 0; i < 7; ++i) k.push_back(frameOf(g.get(), rocks, i < 3 ? 1 + i * 2 : 9 + i, W * (0.6f + 0.045f * i), H * (0.6f + 0.03f * (i % 3)), 30 + 6.f * (i % 3), 30 + 6.f * (i % 3), i * 40.f));
  // Shares its centre with the first rock of the loop and is larger, 46 against 30. Frame 64 is
  // the last one of the sheet.
  k.push_back(frameOf(g.get(), rocks, 64, W * 0.6f, H * 0.6f, 46, 46));
  // the player's Terran ship and an Auroran wingman, heading into the fight
  k.push_back(frameOf(g.get(), ships1, 8 * 9 - 7, W * 0.5f, H * 0.58f, 96, 96, -30));
  k.push_back(frameOf(g.get(), ships2, 8 * 8 - 7, W * 0.4f, H * 0.64f, 84, 84, -20));
  // Has the same centre as the player's ship and is 120 wide against 96, so it rings the ship.
  // Move both together.
  auto shield = eng::newImageRect(g.get(), "images/playershield.png", 120, 120);
  shield->x = W * 0.5f;
  shield->y = H * 0.58f;
  shield->alpha = 0.7f;
  k.push_back(shield);
  // Marks the first foe: the position equals at[0] below.
  auto reticle = eng::newImageRect(g.get(), "images/redRecticle.png", 90, 90);
  reticle->x = W * 0.66f;
  reticle->y = H * 0.4f;
  reticle->alpha = 0.7f;
  k.push_back(reticle);
  // Each pair is a sheet frame and a turn in degrees added to 180, so {11, 30} is drawn at 210.
  // Entry i belongs to at[i], and the loop's 7 must match both tables.
  const int foes[][2] = {{3, 0}, {4, 2}, {11, 30}, {13, 20}, {45, -10}, {47, 0}, {61, 10}};
  const float at[][2] = {{0.66f, 0.4f}, {0.74f, 0.5f}, {0.58f, 0.3f}, {0.7f, 0.62f}, {0.82f, 0.44f}, {0.86f, 0.56f}, {0.88f, 0.66f}};
  for (int i = 0; i < 7; ++i) k.push_back(frameOf(g.get(), enemy, foes[i][0], W * at[i][0], H * at[i][1], 70, 67, 180 + foes[i][1]));
  // Surrounds the second foe, at[1].
  auto eshield = eng::newImageRect(g.get(), "images/enemyshield.png", 80, 80);
  eshield->x = W * 0.74f;
  eshield->y = H * 0.5f;
  k.push_back(eshield);
  // Four shots climb to the right from near the player's ship, from 0.54, 0.53 to 0.63, 0.434 of
  // the canvas.
  for (int i = 0; i < 4; ++i) k.push_back(frameOf(g.get(), torps, 1 + i, W * (0.54f + 0.03f * i), H * (0.53f - 0.032f * i), 30, 30));
  k.push_back(frameOf(g.get(), torps, 26, W * 0.61f, H * 0.47f, 36, 36, -35));
  k.push_back(frameOf(g.get(), torps, 9, W * 0.79f, H * 0.46f, 28, 28));
  // Placed on the third foe, at[2], and added after it so that the blast covers the ship.
  k.push_back(frameOf(g.get(), booms, 6, W * 0.58f, H * 0.3f, 120, 120));
  k.push_back(frameOf(g.get(), misc, 58, W * 0.45f, H * 0.46f, 40, 40));
  h.advance(100);
  // The pixel width is part of the golden's name, so each size has its own picture. Two sizes of
  // equal width would share one.
  EXPECT_TRUE(harness::matchesGolden(h, "assets-galactic-battlefield-" + std::to_string(opt.pixelWidth)));
}
// The instance prefix leads the test name, so it carries the label too.
INSTANTIATE_TEST_SUITE_P(GoldenSizes, GoldenAssetsBattlefield, ::testing::Values(std::pair{1138, 640}, std::pair{1920, 1080}));
