// assetgen: draws every picture and synthesises every sound of the manifest into an asset
// folder. Usage: assetgen --out DIR [--contact-sheet FILE.png] [--only SUBSTRING]
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "art.h"
#include "sound.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace assetgen {
// Frames count from 1, row by row, and each is painted on its own image, so a painter cannot touch
// a neighbouring cell. A 1536 pixel wide sheet of 192 pixel cells has 8 columns, so frame 10 lands
// in column 1, row 1, at (192, 192). Both cell sizes must be nonzero because they are divisors.
Image makeSheet(const AssetSpec& s, const std::function<void(int, Image&)>& paint) {
  Image sheet(s.width, s.height);
  int cols = s.width / s.frameW, rows = s.height / s.frameH;
  for (int f = 1; f <= cols * rows; ++f) {
    Image cell(s.frameW, s.frameH);
    paint(f, cell);
    sheet.copyFrom(cell, ((f - 1) % cols) * s.frameW, ((f - 1) / cols) * s.frameH);
  }
  return sheet;
}
}  // namespace assetgen

// A sheet counts three times its area: sprites/base.png scores 2048 * 512 * 3 = 3145728, so it
// starts before a looping sound at 400000. Long jobs started early are less likely to run on alone
// at the end.
static int cost(const AssetSpec& a) {  // rough, to start the slow jobs first
  if (a.isSound()) return a.loops ? 400000 : 100000;
  return a.width * a.height * (a.frameW ? 3 : 1);
}

int main(int argc, char** argv) {
  std::string out, contact, only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--contact-sheet" && i + 1 < argc) contact = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s --out DIR [--contact-sheet FILE.png] [--only SUBSTRING]\n", argv[0]);
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "assetgen: --out DIR is required\n");
    return 2;
  }

  Painters painters;
  addShipPainters(painters);
  addSpacePainters(painters);
  addEffectPainters(painters);
  addScreenPainters(painters);
  addIconPainters(painters);
  addGalacticPainters(painters);
  addShopPainters(painters);

  std::vector<AssetSpec> jobs;
  // Entries that --only leaves out are checked too, so a picture without a painter stops the run
  // before anything is drawn.
  for (const AssetSpec& a : manifest()) {
    if (!a.isSound() && !painters.count(a.path)) {
      std::fprintf(stderr, "assetgen: no painter for %s\n", a.path.c_str());
      return 1;
    }
    if (only.empty() || a.path.find(only) != std::string::npos) jobs.push_back(a);
  }
  std::stable_sort(jobs.begin(), jobs.end(), [](const AssetSpec& x, const AssetSpec& y) { return cost(x) > cost(y); });

  auto t0 = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex thumbsMutex;
  std::vector<std::pair<std::string, Image>> thumbs;
  auto worker = [&] {
    // The atomic increment hands each index to one worker, so the job list needs no lock.
    for (size_t i; (i = next++) < jobs.size();) {
      const AssetSpec& a = jobs[i];
      fs::path p = fs::path(out) / a.path;
      // With an error_code, a folder that cannot be made does not throw out of the worker thread;
      // it surfaces as a failed write below.
      std::error_code ec;
      fs::create_directories(p.parent_path(), ec);
      bool ok;
      if (a.isSound()) {
        Sound snd = synthesize(a);
        if (snd.l.empty()) std::fprintf(stderr, "assetgen: %s: the speech synthesiser espeak-ng did not run\n", a.path.c_str());
        ok = !snd.l.empty() && writeMp3(snd, p.string());
      } else {
        // at() leaves the map unchanged, so workers can share it; operator[] might insert.
        Image img = painters.at(a.path)(a);
        if (img.w() != a.width || img.h() != a.height) {
          std::fprintf(stderr, "assetgen: %s drawn at %dx%d, manifest says %dx%d\n", a.path.c_str(), img.w(), img.h(), a.width, a.height);
          ok = false;
        } else {
          bool jpg = p.extension() == ".jpg";
          ok = jpg ? saveJpg(img, p.string(), 90) : savePng(img, p.string());
        }
        if (ok && !contact.empty()) {
          // The longer side becomes 180 pixels: 1536x880 shrinks to 180x103. The floor of 1 keeps
          // very thin pictures from vanishing.
          float k = 180.f / std::max(img.w(), img.h());
          Image t = img.resized(std::max(1, int(img.w() * k)), std::max(1, int(img.h() * k)));
          std::lock_guard<std::mutex> lock(thumbsMutex);
          thumbs.emplace_back(a.path, std::move(t));
        }
      }
      // A failure does not stop the other jobs; it makes the run return 1 once the threads have
      // joined.
      if (!ok) {
        std::fprintf(stderr, "assetgen: failed to write %s: %s\n", p.string().c_str(), SDL_GetError());
        failed = true;
      }
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown.
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  if (failed) return 1;

  if (!contact.empty()) {
    // Workers finish in no fixed order, so sorting by path keeps the layout the same from run to
    // run.
    std::sort(thumbs.begin(), thumbs.end(), [](auto& x, auto& y) { return x.first < y.first; });
    const int cell = 200, label = 18, cols = 14;
    // Rounds up, so 15 thumbnails take (15 + 13) / 14 = 2 rows.
    int rows = int((thumbs.size() + cols - 1) / cols);
    Image sheet(cols * cell, rows * (cell + label), rgb(0.16f, 0.17f, 0.2f));
    for (size_t i = 0; i < thumbs.size(); ++i) {
      int cx = int(i % cols) * cell, cy = int(i / cols) * (cell + label);
      const Image& t = thumbs[i].second;
      // checkerboard shows transparency
      for (int y = 0; y < t.h(); ++y)
        for (int x = 0; x < t.w(); ++x)
          sheet.at(cx + 10 + x, cy + 10 + y) = ((x / 8 + y / 8) & 1) ? rgb(0.3f, 0.3f, 0.32f) : rgb(0.22f, 0.22f, 0.24f);
      sheet.blit(t, cx + 10, cy + 10);
      drawText(sheet, thumbs[i].first, 10, cx + cell / 2.f, cy + cell + 4.f, hex(0xe0e0e0), false);
    }
    if (!savePng(sheet, contact)) {
      std::fprintf(stderr, "assetgen: cannot write contact sheet %s\n", contact.c_str());
      return 1;
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("assetgen: %zu assets in %.1f s on %u threads\n", jobs.size(), secs, n);
  return 0;
}
