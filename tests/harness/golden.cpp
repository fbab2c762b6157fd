/*
 * Compares a screenshot with a stored reference picture, or rewrites that reference when the
 * environment asks for it. Both ways first shrink the screenshot by averaging square blocks; the
 * comparison then takes the share of pixels that are off by more than the channel tolerance and
 * fails above the allowed fraction. The reference is loaded as stored and not shrunk again, so
 * changing the reduction constants makes the existing references unusable. Loaded pictures are
 * converted to ARGB8888 before their pixels are read, since the pixel access depends on that
 * layout.
 */
#include "harness/golden.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "harness/harness.h"

namespace harness {

namespace {

// Reduced pictures are at most this wide (and never less than a quarter of
// the screenshot's side): small files, while a lost layer still shows.
constexpr int REDUCED_WIDTH = 192;
// Small pictures are cut by this much too: 64 pixels would already fit the width limit, yet come
// out as 16.
constexpr int MIN_REDUCTION = 4;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::string referencePath(const std::string& name) { return std::string(QUORVANE_SOURCE_DIR) + "/tests/golden/" + name + ".png"; }

// Unset, empty and "0" all mean compare. Any other value turns writing on, even "false".
bool blessing() {
  const char* b = std::getenv("QUORVANE_BLESS_GOLDEN");
  return b && *b && std::string(b) != "0";
}

// The pitch is in bytes and may include padding after each row, so the row step comes from it and
// not from the width. The surface must have 4-byte pixels and x and y must lie inside it.
Uint32 at(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }

// Opaque RGB is all the screen shows; the reference is saved without alpha.
bool saveOpaque(SDL_Surface* s, const std::string& path) {
  Surface rgb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0));
  return rgb && IMG_SavePNG(rgb.get(), path.c_str()) == 0;
}

}  // namespace

SDL_Surface* reducedPicture(const std::string& file) {
  Surface raw(IMG_Load(file.c_str()));
  if (!raw) return nullptr;
  Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) return nullptr;
  // Rounds the division up so that the result never exceeds the width limit: 1138 gives (1138 +
  // 191) / 192 = 6, and a picture 189 wide.
  const int reduction = std::max(MIN_REDUCTION, (s->w + REDUCED_WIDTH - 1) / REDUCED_WIDTH);
  // Rounding down drops a partial block at the right and bottom edges; at 1138 x 640 with blocks
  // of 6, the last 4 columns and 4 rows are not looked at.
  int w = std::max(1, s->w / reduction), h = std::max(1, s->h / reduction);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned sum[3] = {0, 0, 0}, n = 0;
      // The edge checks matter for a picture smaller than one block. n counts the pixels really
      // read, so the average stays right and the divisor is at least 1.
      for (int dy = 0; dy < reduction && y * reduction + dy < s->h; ++dy)
        for (int dx = 0; dx < reduction && x * reduction + dx < s->w; ++dx, ++n) {
          Uint32 p = at(s.get(), x * reduction + dx, y * reduction + dy);
          sum[0] += (p >> 16) & 0xff;
          sum[1] += (p >> 8) & 0xff;
          sum[2] += p & 0xff;
        }
      static_cast<Uint32*>(out->pixels)[y * (out->pitch / 4) + x] =
          0xff000000u | ((sum[0] / n) << 16) | ((sum[1] / n) << 8) | (sum[2] / n);
    }
  return out;
}

double differingShare(SDL_Surface* a, SDL_Surface* b, int channel) {
  // Besides being the answer for unequal sizes, this keeps the loop, which runs over a's size,
  // from reading outside b.
  if (a->w != b->w || a->h != b->h) return 1;
  long differing = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      Uint32 p = at(a, x, y), q = at(b, x, y);
      // The channels are cast to int because an unsigned difference would wrap. Leaving at the
      // first channel that is off counts a pixel once, however many channels differ.
      for (int shift : {16, 8, 0})
        if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > channel) {
          ++differing;
          break;
        }
    }
  return double(differing) / double(a->w * a->h);
}

::testing::AssertionResult comparesWithGolden(Harness& h, const std::string& name, GoldenTolerance tol) {
  std::string shot = h.screenshot(name + ".png");
  Surface actual(reducedPicture(shot));
  if (!actual) return ::testing::AssertionFailure() << "the screenshot " << shot << " does not load";
  // The reference is stored reduced already.
  Surface ref;
  if (Surface raw{IMG_Load(referencePath(name).c_str())})
    ref.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!ref) return ::testing::AssertionFailure() << "no reference " << referencePath(name) << " (scripts/bless-golden writes it)";
  double share = differingShare(actual.get(), ref.get(), tol.channel);
  // At the default fraction a 189 x 106 picture of 20034 pixels passes with 80 differing pixels
  // and fails with 81.
  if (share <= tol.fraction) return ::testing::AssertionSuccess();
  std::string actualPath = outputDir() + "/" + name + "-actual.png";
  saveOpaque(actual.get(), actualPath);
  return ::testing::AssertionFailure() << name << ": " << share * 100 << "% of pixels differ from the reference (at most "
                                       << tol.fraction * 100 << "% may); reduced picture in " << actualPath;
}

::testing::AssertionResult matchesGolden(Harness& h, const std::string& name, GoldenTolerance tol) {
  if (!blessing()) return comparesWithGolden(h, name, tol);
  std::string shot = h.screenshot(name + ".png");
  Surface actual(reducedPicture(shot));
  // The folder must exist before the PNG is saved, and a name containing a slash may need a deeper
  // one.
  std::filesystem::create_directories(std::filesystem::path(referencePath(name)).parent_path());
  if (!actual || !saveOpaque(actual.get(), referencePath(name)))
    return ::testing::AssertionFailure() << "could not write " << referencePath(name);
  std::printf("blessed %s\n", referencePath(name).c_str());
  return ::testing::AssertionSuccess();
}

}  // namespace harness
