// The generated asset folder: every manifest entry exists with its pixel size and frame grid,
// every named icon has a drawing, every sound decodes, loops join without a click or gap, and
// generation is repeatable byte for byte.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace fs = std::filesystem;
using assetgen::AssetSpec;

namespace {

const std::string kAssets = QUORVANE_BINARY_DIR "/assets";

const AssetSpec* find(const std::vector<AssetSpec>& m, const std::string& path) {
  for (const AssetSpec& a : m)
    if (a.path == path) return &a;
  return nullptr;
}

struct Surface {
  SDL_Surface* s = nullptr;
  explicit Surface(const std::string& path) : s(IMG_Load(path.c_str())) {}
  ~Surface() { SDL_FreeSurface(s); }
};

TEST(UnitAssetsPictures, EveryPictureExistsAtItsManifestSize) {
  for (const AssetSpec& a : assetgen::manifest()) {
    if (a.isSound()) continue;
    Surface img(kAssets + "/" + a.path);
    ASSERT_NE(img.s, nullptr) << a.path << ": " << IMG_GetError();
    EXPECT_EQ(img.s->w, a.width) << a.path;
    EXPECT_EQ(img.s->h, a.height) << a.path;
    if (a.frameW) {
      EXPECT_EQ(a.width % a.frameW, 0) << a.path;
      EXPECT_EQ(a.height % a.frameH, 0) << a.path;
    }
  }
}

// The layouts the game's sheets and sequences are built on.
TEST(UnitAssetsPictures, SheetsHaveTheFrameGridsTheGameReads) {
  struct Layout {
    const char* path;
    int w, h, frameW, frameH, frames;
  };
  const Layout layouts[] = {
      {"sprites/ships1.png", 1024, 2560, 128, 128, 160},   {"sprites/ships2.png", 1024, 2560, 128, 128, 160},
      {"sprites/base.png", 2048, 512, 512, 512, 4},         {"sprites/planets.png", 1536, 1536, 192, 192, 64},
      {"sprites/planets2.png", 2048, 2048, 256, 256, 64},   {"sprites/torps.png", 512, 512, 64, 64, 64},
      {"sprites/other.png", 1024, 1024, 128, 128, 64},      {"sprites/explosions.png", 1024, 1024, 128, 128, 64},
      {"sprites/otherstuff.png", 512, 512, 64, 64, 64},     {"sprites/heads.jpg", 1024, 1024, 128, 128, 64},
      {"theme/icons.png", 512, 512, 32, 32, 256},           {"theme/icons@2x.png", 1024, 1024, 64, 64, 256},
  };
  auto m = assetgen::manifest();
  for (const Layout& l : layouts) {
    const AssetSpec* a = find(m, l.path);
    ASSERT_NE(a, nullptr) << l.path;
    EXPECT_EQ(a->width, l.w) << l.path;
    EXPECT_EQ(a->height, l.h) << l.path;
    EXPECT_EQ(a->frameW, l.frameW) << l.path;
    EXPECT_EQ(a->frameH, l.frameH) << l.path;
    EXPECT_EQ(a->frames(), l.frames) << l.path;
  }
  const AssetSpec* cargo = find(m, "sprites/cargoship.png");
  ASSERT_NE(cargo, nullptr);
  EXPECT_EQ(cargo->width, 1024);
  EXPECT_EQ(cargo->height, 232);
  for (int n = 1; n <= 76; ++n)
    for (const std::string& name : {"images/m" + std::to_string(n) + ".jpg", "images/m" + std::to_string(n) + "c.jpg"}) {
      const AssetSpec* t = find(m, name);
      ASSERT_NE(t, nullptr) << name;
      EXPECT_EQ(t->width, 200) << name;
      EXPECT_EQ(t->height, 323) << name;
    }
  for (int n = 1; n <= 40; ++n) EXPECT_NE(find(m, "images/" + std::to_string(n) + ".jpg"), nullptr) << n;
}

// Counts pixels of frame n (from 1, row by row) of a sheet whose alpha exceeds minAlpha.
int inkIn(SDL_Surface* s, int cell, int n, int minAlpha = 128) {
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  int cols = c->w / cell, x0 = ((n - 1) % cols) * cell, y0 = ((n - 1) / cols) * cell, ink = 0;
  for (int y = y0; y < y0 + cell; ++y)
    for (int x = x0; x < x0 + cell; ++x) ink += static_cast<uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3] > minAlpha;
  SDL_FreeSurface(c);
  return ink;
}

TEST(UnitAssetsPictures, EveryNamedIconAndEverySpriteFrameHasADrawing) {
  std::vector<int> icons = {1, 14, 15, 16, 17, 18, 47, 48, 62, 63, 64, 65, 66, 67, 71, 72, 75, 76, 77, 79, 80, 81, 82,
                            83, 84, 85, 87, 88, 89, 90, 97, 98, 99, 100, 101, 103, 108, 115, 116, 117, 119, 120, 121,
                            177, 178, 179, 180, 181};
  for (int b = 0; b <= 10; ++b) icons.push_back(49 + b);  // upgrade level bars
  for (int k = 129; k <= 166; ++k) icons.push_back(k);     // commodities
  for (int r = 1; r <= 13; ++r) icons.push_back(240 + r);  // rank badges
  for (auto [file, cell] : {std::pair{"theme/icons.png", 32}, std::pair{"theme/icons@2x.png", 64}}) {
    Surface s(kAssets + "/" + file);
    ASSERT_NE(s.s, nullptr) << file;
    for (int n : icons) EXPECT_GT(inkIn(s.s, cell, n), cell * cell / 20) << file << " icon " << n;
    EXPECT_EQ(inkIn(s.s, cell, 2), 0) << "unused slots stay transparent";
  }
  // Frames the sector scene plays: every one must show something.
  struct Frames {
    const char* path;
    int cell, from, to;
  };
  const Frames used[] = {{"sprites/ships1.png", 128, 1, 160}, {"sprites/ships2.png", 128, 1, 160},
                         {"sprites/other.png", 128, 1, 60},   {"sprites/planets.png", 192, 1, 64},
                         {"sprites/planets2.png", 256, 25, 64}, {"sprites/explosions.png", 128, 1, 60},
                         {"sprites/otherstuff.png", 64, 15, 16}, {"sprites/otherstuff.png", 64, 53, 56},
                         {"sprites/torps.png", 64, 1, 8},     {"sprites/base.png", 512, 1, 4}};
  for (const Frames& f : used) {
    Surface s(kAssets + "/" + f.path);
    ASSERT_NE(s.s, nullptr) << f.path;
    // faint counts: explosions end in thin smoke
    for (int n = f.from; n <= f.to; ++n) EXPECT_GT(inkIn(s.s, f.cell, n, 24), f.cell * f.cell / 50) << f.path << " frame " << n;
  }
}

class UnitAssetsSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Decoded samples of one channel, as the game's mixer hears them.
  static std::vector<int> decode(const std::string& path, int channel) {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    std::vector<int> out;
    if (!c) return out;
    const int16_t* s = reinterpret_cast<const int16_t*>(c->abuf);
    size_t n = c->alen / 4;
    for (size_t i = 0; i < n; ++i) out.push_back(s[i * 2 + channel]);
    Mix_FreeChunk(c);
    return out;
  }
};

TEST_F(UnitAssetsSounds, EverySoundDecodes) {
  for (const AssetSpec& a : assetgen::manifest()) {
    if (!a.isSound()) continue;
    Mix_Chunk* c = Mix_LoadWAV((kAssets + "/" + a.path).c_str());
    ASSERT_NE(c, nullptr) << a.path << ": " << Mix_GetError();
    EXPECT_GT(c->alen, 44100u * 4 / 20) << a.path << " is shorter than 50 ms";
    Mix_FreeChunk(c);
  }
}

// A looped sound replays from sample 0 right after its last sample. The seam must not stand
// out from the sound's own sample-to-sample motion (a click), and neither end may carry the
// encoder's silent delay or padding (a gap).
TEST_F(UnitAssetsSounds, LoopsJoinWithoutClickOrGap) {
  for (const AssetSpec& a : assetgen::manifest()) {
    if (!a.loops) continue;
    for (int ch = 0; ch < 2; ++ch) {
      std::vector<int> x = decode(kAssets + "/" + a.path, ch);
      ASSERT_GT(x.size(), 4096u) << a.path;
      size_t n = x.size();
      std::vector<int> d2;
      for (size_t i = 2; i < n; ++i) d2.push_back(std::abs(x[i] - 2 * x[i - 1] + x[i - 2]));
      std::sort(d2.begin(), d2.end());
      int typical = d2[d2.size() * 999 / 1000];
      int seam1 = std::abs(x[0] - 2 * x[n - 1] + x[n - 2]);
      int seam2 = std::abs(x[1] - 2 * x[0] + x[n - 1]);
      EXPECT_LE(std::max(seam1, seam2), std::max(3 * typical, 64)) << a.path << " clicks at the loop seam";

      // Every loop starts with sound; an untrimmed encoder delay would open with ~1100 silent
      // samples. (Rhythmic loops may end on a rest, so only the start tells a gap apart.)
      double all = 0, head = 0;
      for (size_t i = 0; i < n; ++i) all += double(x[i]) * x[i];
      for (size_t i = 0; i < 1024; ++i) head += double(x[i]) * x[i];
      EXPECT_GT(std::sqrt(head / 1024), std::sqrt(all / n) * 0.05) << a.path << " starts with silence";
    }
  }
}

std::string bytesOf(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST(UnitAssetsGenerator, RegeneratesIdenticalBytes) {
  fs::path out = fs::temp_directory_path() / ("assetgen_repeat_" + std::to_string(getpid()));
  for (const char* only : {"sprites/other.png", "sounds/klaxon.mp3", "images/m7c.jpg"}) {
    std::string cmd = std::string(QUORVANE_BINARY_DIR "/assetgen --out ") + out.string() + " --only " + only + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string fresh = bytesOf(out / only), built = bytesOf(fs::path(kAssets) / only);
    EXPECT_FALSE(fresh.empty()) << only;
    EXPECT_TRUE(fresh == built) << only << " differs between two generations";
  }
  fs::remove_all(out);
}

}  // namespace
