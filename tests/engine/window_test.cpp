// The real executable in a real window under a virtual X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "harness/harness.h"

// Runs the built program through the shell on a virtual display, has it save one frame as a
// picture, then judges the picture by its size and its share of pixels that are not black.
TEST(ScenarioWindow, ExecutableOpensAWindowAndDrawsAFrame) {
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing: run scripts/deps";
  std::string shot = harness::outputDir() + "/window-frame.png";
  // A picture left by an earlier run would let the load below succeed even if this run drew
  // nothing.
  std::filesystem::remove(shot);
  std::string docs = harness::outputDir() + "/window-docs";
  std::string cmd = "cd " + harness::outputDir() + " && XDG_DATA_HOME=" + docs +
                    " SDL_AUDIODRIVER=dummy QUORVANE_AUTOSHOT=45:" + shot +
                    " timeout 60 xvfb-run -a -s '-screen 0 1280x800x24' " QUORVANE_BINARY_DIR
                    "/quorvane --window 960x540 > window-run.log 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << harness::outputDir() << "/window-run.log";
  SDL_Surface* raw = IMG_Load(shot.c_str());
  ASSERT_NE(raw, nullptr) << "no frame was saved";
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  EXPECT_EQ(s->w, 960);
  EXPECT_EQ(s->h, 540);
  long lit = 0;
  auto* px = static_cast<Uint32*>(s->pixels);
  // The mask drops the alpha byte, so opaque black, 0xff000000, counts as unlit. More than 129600
  // of the 518400 pixels must be lit.
  for (int i = 0; i < s->w * s->h; ++i)
    if ((px[i] & 0xffffff) != 0) ++lit;
  SDL_FreeSurface(s);
  EXPECT_GT(lit, 960 * 540 / 4) << "the frame is mostly black";
}
