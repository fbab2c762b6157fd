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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tools/assetgen/countries.h"
#include "tools/assetgen/loudness.h"
#include "tools/assetgen/manifest.h"
#if __has_include("frame/country.h")
#include "frame/country.h"
namespace country = frame;
#else
#include "sector/country.h"
namespace country = sector;
#endif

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
      {"sprites/bases.png", 1536, 1536, 192, 192, 64},      {"sprites/capitalships.png", 1024, 960, 512, 192, 10},
      {"sprites/wrecks.png", 1024, 1024, 512, 256, 8},      {"sprites/asteroids.png", 512, 512, 64, 64, 64},
      {"sprites/suns.png", 1024, 1024, 1024, 1024, 1},      {"sprites/civilianlarge.png", 1024, 2048, 512, 256, 16},
      {"sprites/enemy.png", 1024, 1024, 128, 128, 64},      {"sprites/turrets.png", 1024, 1024, 128, 128, 64},
      {"sprites/skys.jpg", 2048, 1920, 256, 192, 80},       {"sprites/bases.jpg", 2048, 1920, 256, 192, 80},
      {"sprites/flags.png", 480, 480, 32, 32, 225},         {"images/upgradelevels.png", 768, 126, 128, 42, 18},
      {"sprites/ship1.png", 512, 512, 256, 128, 8},         {"sprites/ship29.png", 512, 512, 256, 128, 8},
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
int inkIn(SDL_Surface* s, int cellW, int cellH, int n, int minAlpha = 128) {
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  int cols = c->w / cellW, x0 = ((n - 1) % cols) * cellW, y0 = ((n - 1) / cols) * cellH, ink = 0;
  for (int y = y0; y < y0 + cellH; ++y)
    for (int x = x0; x < x0 + cellW; ++x) ink += static_cast<uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3] > minAlpha;
  SDL_FreeSurface(c);
  return ink;
}
int inkIn(SDL_Surface* s, int cell, int n, int minAlpha = 128) { return inkIn(s, cell, cell, n, minAlpha); }

struct Rgb {
  int r, g, b;
};
// A picture's pixels as RGBA bytes, converted once.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  explicit Pixels(SDL_Surface* s) {
    if (!s) return;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    w = c->w, h = c->h;
    px.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) std::memcpy(&px[size_t(y) * w * 4], static_cast<uint8_t*>(c->pixels) + y * c->pitch, size_t(w) * 4);
    SDL_FreeSurface(c);
  }
  Rgb at(int x, int y) const {
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// Spread of brightness within a frame of an opaque sheet: a blank or flat cell has none.
double brightnessSpread(SDL_Surface* s, int cellW, int cellH, int n) {
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  int cols = c->w / cellW, x0 = ((n - 1) % cols) * cellW, y0 = ((n - 1) / cols) * cellH;
  double sum = 0, sq = 0;
  for (int y = y0; y < y0 + cellH; ++y)
    for (int x = x0; x < x0 + cellW; ++x) {
      const uint8_t* p = static_cast<uint8_t*>(c->pixels) + y * c->pitch + x * 4;
      double v = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      sum += v, sq += v * v;
    }
  SDL_FreeSurface(c);
  double n2 = double(cellW) * cellH, mean = sum / n2;
  return std::sqrt(std::max(0.0, sq / n2 - mean * mean));
}

TEST(UnitAssetsPictures, EveryNamedIconAndEverySpriteFrameHasADrawing) {
  std::vector<int> icons = {1, 14, 15, 16, 17, 18, 47, 48, 62, 63, 64, 65, 66, 67, 71, 72, 75, 76, 77, 79, 80, 81, 82,
                            83, 84, 85, 87, 88, 89, 90, 97, 98, 99, 100, 101, 103, 108, 115, 116, 117, 119, 120, 121, 125, 126, 127,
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
  // Frames the sector and galactic scenes play: every one must show something.
  struct Frames {
    const char* path;
    int cellW, cellH, from, to;
  };
  const Frames used[] = {{"sprites/ships1.png", 128, 128, 1, 160},   {"sprites/ships2.png", 128, 128, 1, 160},
                         {"sprites/other.png", 128, 128, 1, 60},     {"sprites/planets.png", 192, 192, 1, 64},
                         {"sprites/planets2.png", 256, 256, 25, 64}, {"sprites/explosions.png", 128, 128, 1, 60},
                         {"sprites/otherstuff.png", 64, 64, 15, 64}, {"sprites/torps.png", 64, 64, 1, 40},
                         {"sprites/base.png", 512, 512, 1, 4},       {"sprites/bases.png", 192, 192, 1, 64},
                         {"sprites/capitalships.png", 512, 192, 1, 10}, {"sprites/wrecks.png", 512, 256, 1, 8},
                         {"sprites/asteroids.png", 64, 64, 1, 61},   {"sprites/asteroids.png", 64, 64, 64, 64},
                         {"sprites/suns.png", 1024, 1024, 1, 1},     {"sprites/civilianlarge.png", 512, 256, 1, 16},
                         {"sprites/enemy.png", 128, 128, 1, 64},     {"sprites/turrets.png", 128, 128, 1, 28},
                         {"sprites/turrets.png", 128, 128, 30, 43},  {"sprites/turrets.png", 128, 128, 45, 52},
                         {"sprites/turrets.png", 128, 128, 54, 54},  {"sprites/turrets.png", 128, 128, 57, 60},
                         {"sprites/turrets.png", 128, 128, 62, 64},  {"images/upgradelevels.png", 128, 42, 1, 18},
                         {"sprites/flags.png", 32, 32, 1, 225},      {"sprites/ship1.png", 256, 128, 1, 8},
                         {"sprites/ship29.png", 256, 128, 1, 8}};
  for (const Frames& f : used) {
    Surface s(kAssets + "/" + f.path);
    ASSERT_NE(s.s, nullptr) << f.path;
    // faint counts: explosions end in thin smoke
    for (int n = f.from; n <= f.to; ++n)
      EXPECT_GT(inkIn(s.s, f.cellW, f.cellH, n, 24), f.cellW * f.cellH / 50) << f.path << " frame " << n;
  }
  // The docking views are opaque pictures: each frame must hold a scene, not a flat fill.
  for (const char* file : {"sprites/skys.jpg", "sprites/bases.jpg"}) {
    Surface s(kAssets + std::string("/") + file);
    ASSERT_NE(s.s, nullptr) << file;
    for (int n = 1; n <= 80; ++n) EXPECT_GT(brightnessSpread(s.s, 256, 192, n), 12.0) << file << " frame " << n;
  }
}

// A sprite cut off by its cell's edge shows a hard straight edge in play: solid pixels may not
// reach the outermost ring of any frame.
TEST(UnitAssetsPictures, SpritesStayInsideTheirCells) {
  struct Sheet {
    const char* path;
    int cellW, cellH;
  };
  const Sheet sheets[] = {{"sprites/bases.png", 192, 192},        {"sprites/capitalships.png", 512, 192},
                          {"sprites/wrecks.png", 512, 256},       {"sprites/asteroids.png", 64, 64},
                          {"sprites/civilianlarge.png", 512, 256}, {"sprites/enemy.png", 128, 128},
                          {"sprites/turrets.png", 128, 128},      {"sprites/ship1.png", 256, 128},
                          {"sprites/ship20.png", 256, 128},       {"sprites/ship29.png", 256, 128},
                          // Drawn to fill their cells, so the closest to the edge.
                          {"sprites/ships1.png", 128, 128},       {"sprites/ships2.png", 128, 128},
                          {"sprites/other.png", 128, 128},        {"sprites/torps.png", 64, 64},
                          {"sprites/explosions.png", 128, 128}};
  for (const Sheet& sh : sheets) {
    Surface file(kAssets + "/" + sh.path);
    ASSERT_NE(file.s, nullptr) << sh.path;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(file.s, SDL_PIXELFORMAT_RGBA32, 0);
    int cols = c->w / sh.cellW, frames = cols * (c->h / sh.cellH);
    for (int f = 1; f <= frames; ++f) {
      int x0 = ((f - 1) % cols) * sh.cellW, y0 = ((f - 1) / cols) * sh.cellH, solid = 0;
      for (int y = y0; y < y0 + sh.cellH; ++y)
        for (int x = x0; x < x0 + sh.cellW; ++x) {
          bool ring = x == x0 || y == y0 || x == x0 + sh.cellW - 1 || y == y0 + sh.cellH - 1;
          if (ring) solid += static_cast<uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3] > 200;
        }
      EXPECT_EQ(solid, 0) << sh.path << " frame " << f << " is cut by its cell's edge";
    }
    SDL_FreeSurface(c);
  }
}

// The leaderboard shows country c as frame c + 1, from the packaged flags; the list the sheet
// was drawn from must be the game's own numbering.
TEST(UnitAssetsPictures, FlagSheetShowsEachCountrysTrueFlag) {
  const auto& game = country::countryCodes();
  ASSERT_EQ(game.size(), assetgen::kCountryCodes.size());
  for (size_t i = 0; i < game.size(); ++i) EXPECT_EQ(game[i], assetgen::kCountryCodes[i]) << "country " << i + 1;

  Surface sheet(kAssets + "/sprites/flags.png");
  ASSERT_NE(sheet.s, nullptr);
  Pixels s(sheet.s);
  auto numberOf = [&](const std::string& code) {
    for (size_t i = 0; i < game.size(); ++i)
      if (game[i] == code) return int(i) + 1;
    return 0;
  };
  // Each country's frame shows the packaged flag: its colours, region by region, match the
  // package's picture (a neighbour's flag or a shifted numbering would not).
  int checked = 0;
  for (size_t i = 0; i < game.size(); ++i) {
    Surface file(std::string("/usr/share/iso-flags-png-320x240/") + game[i] + ".png");
    if (!file.s) continue;
    Pixels flag(file.s);
    ++checked;
    int f = int(i) + 2, x0 = ((f - 1) % 15) * 32, y0 = ((f - 1) / 15) * 32;
    // three by two regions of the 30 x 23 flag drawn from (1, 4.5), inset from its border
    for (int ry = 0; ry < 2; ++ry)
      for (int rx = 0; rx < 3; ++rx) {
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        int n = 0, m = 0;
        for (int y = 7 + ry * 9; y < 7 + ry * 9 + 8; ++y)
          for (int x = 3 + rx * 9; x < 3 + rx * 9 + 8; ++x, ++n) {
            Rgb p = s.at(x0 + x, y0 + y);
            a[0] += p.r, a[1] += p.g, a[2] += p.b;
          }
        for (int y = int((7 + ry * 9 - 4.5) * flag.h / 23); y < int((7 + ry * 9 + 8 - 4.5) * flag.h / 23); y += 2)
          for (int x = int((3 + rx * 9 - 1) * flag.w / 30); x < int((3 + rx * 9 + 8 - 1) * flag.w / 30); x += 2, ++m) {
            Rgb p = flag.at(x, y);
            b[0] += p.r, b[1] += p.g, b[2] += p.b;
          }
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_NEAR(a[ch] / n, b[ch] / m, 24) << game[i] << " region " << rx << "," << ry << " channel " << ch;
      }
  }
  EXPECT_EQ(checked, 221) << "every country but one has a packaged flag";
  // A country the package lacks, and the unknown country 0, show the same neutral frame.
  int an = numberOf("an");
  ASSERT_GT(an, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int fa = an + 1, xa = ((fa - 1) % 15) * 32 + x, ya = ((fa - 1) / 15) * 32 + y;
      Rgb a = s.at(xa, ya), b = s.at(x, y);
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "neutral frames differ at " << x << "," << y;
    }
}

std::string readText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Every resource the game's code and data name must be one the generator makes.
TEST(UnitAssetsGenerator, EveryResourceTheCodeNamesIsInTheManifest) {
  std::set<std::string> known;
  for (const AssetSpec& a : assetgen::manifest()) known.insert(a.path);
  const std::regex name(R"re("((?:images|sprites|sounds|gfx_particles|theme)/[A-Za-z0-9_@./-]+\.(?:png|jpg|mp3))")re");
  std::set<std::string> named;
  fs::path root = QUORVANE_SOURCE_DIR;
  for (const char* dir : {"engine", "frame", "sector", "meta", "galactic", "assets"}) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
      std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json")) continue;
      std::string text = readText(e.path());
      for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) {
        std::string n = (*it)[1];
        named.insert(n);
        EXPECT_TRUE(known.count(n)) << n << " is loaded by " << fs::relative(e.path(), root).string()
                                    << " but the generator does not make it";
      }
    }
  }
  // The scan itself must see the names it exists for.
  for (const char* n : {"sprites/ships1.png", "sounds/klaxon.mp3", "sounds/uikey.mp3"}) EXPECT_TRUE(named.count(n)) << n;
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

// Each sound is mixed to its kind's loudness, as the mixer hears it after decoding, and no
// sample reaches full scale.
TEST_F(UnitAssetsSounds, EverySoundIsMixedToItsKindAndNeverClips) {
  for (const AssetSpec& a : assetgen::manifest()) {
    if (!a.isSound()) continue;
    ASSERT_NE(a.mix, assetgen::Mix::None) << a.path << " has no kind to be mixed by";
    std::vector<float> mono;
    std::vector<int> l = decode(kAssets + "/" + a.path, 0), r = decode(kAssets + "/" + a.path, 1);
    ASSERT_FALSE(l.empty()) << a.path;
    int peak = 0;
    for (size_t i = 0; i < l.size(); ++i) {
      peak = std::max({peak, std::abs(l[i]), std::abs(r[i])});
      mono.push_back(float(std::sqrt((double(l[i]) * l[i] + double(r[i]) * r[i]) / 2)) / 32768.f);
    }
    float L = assetgen::shortTermLoudness(mono.data(), mono.size(), 44100);
    float target = assetgen::loudnessTarget(a.mix);
    EXPECT_NEAR(20 * std::log10(L / target), 0.0, 1.5) << a.path << " loudness " << L << ", its kind wants " << target;
    EXPECT_LT(peak, int(0.95f * 32767)) << a.path << " peaks at " << peak;
  }
}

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
  for (const char* only : {"sprites/other.png", "images/7.jpg", "sounds/klaxon.mp3", "images/m7c.jpg", "sprites/flags.png", "sprites/bases.jpg",
                           "sounds/shieldsoffline.mp3", "sounds/bg1.mp3"}) {
    std::string cmd = std::string(QUORVANE_BINARY_DIR "/assetgen --out ") + out.string() + " --only " + only + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string fresh = bytesOf(out / only), built = bytesOf(fs::path(kAssets) / only);
    EXPECT_FALSE(fresh.empty()) << only;
    EXPECT_TRUE(fresh == built) << only << " differs between two generations";
  }
  fs::remove_all(out);
}

// Without the speech synthesiser the spoken lines cannot be made: generation must fail and say
// why, not write silent or missing voice files.
TEST(UnitAssetsGenerator, FailsClearlyWithoutTheSpeechSynthesiser) {
  fs::path out = fs::temp_directory_path() / ("assetgen_nospeech_" + std::to_string(getpid()));
  fs::path log = out.string() + ".log";
  std::string cmd = std::string("PATH=/nonexistent " QUORVANE_BINARY_DIR "/assetgen --out ") + out.string() +
                    " --only sounds/welcomereturn.mp3 > " + log.string() + " 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_NE(readText(log).find("espeak-ng"), std::string::npos) << readText(log);
  EXPECT_FALSE(fs::exists(out / "sounds/welcomereturn.mp3"));
  fs::remove_all(out);
  fs::remove(log);
}

}  // namespace
