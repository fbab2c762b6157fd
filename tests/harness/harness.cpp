/*
 * Runs a headless runtime for one test, stepping its frames by hand, feeding it input and reading
 * back what it shows. Construction empties the test's documents folder, builds the runtime and
 * applies the held settings. Touches carry the runtime's own time, and the gestures step a frame
 * after each phase so that phases do not share a frame. On destruction a failed test leaves a
 * screenshot, a dump of the display tree and its documents folder; otherwise the folder is
 * removed.
 */
#include "harness/harness.h"

#include <filesystem>
#include <sstream>

#include "engine/log.h"

namespace harness {

namespace fs = std::filesystem;

std::string outputDir() {
  std::string dir = std::string(QUORVANE_BINARY_DIR) + "/test-output";
  fs::create_directories(dir);
  return dir;
}

// A local static is built on first use, so the map is ready even when asked for during static
// initialisation.
std::map<std::string, std::string>& heldSettings() {
  static std::map<std::string, std::string> held;  // filled and emptied by ScopedSetting's scopes
  return held;
}

namespace {
// Parameterised tests have slashes in their names, which would make subfolders:
// "Shapes/Suite.Test/0" becomes "Shapes_Suite.Test_0". Outside a running test the name is "bench".
std::string testName() {
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "bench";
  std::string n = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : n)
    if (c == '/' || c == ' ') c = '_';
  return n;
}

void describe(const eng::DisplayObject& o, int depth, std::ostringstream& out) {
  // Levels 0 to 12 are printed and anything deeper is left out, which bounds the dump.
  if (depth > 12) return;
  out << std::string(size_t(depth) * 2, ' ') << (o.name.empty() ? "-" : o.name);
  out << " at (" << o.x << ", " << o.y << ")" << (o.isVisible ? "" : " hidden") << " alpha " << o.alpha << "\n";
  if (o.isGroup())
    for (auto& c : static_cast<const eng::Group&>(o).children()) describe(*c, depth + 1, out);
}
}  // namespace

Harness::Harness(Options opt) {
  docs_ = outputDir() + "/docs-" + testName();
  // A failed run keeps its folder, so leftovers must go before the runtime starts on it.
  fs::remove_all(docs_);
  fs::create_directories(docs_);
  eng::RuntimeOptions ro;
  ro.headless = true;
  ro.device = opt.device;
  // Overrides whatever pixel size the caller put in opt.device.
  ro.device.pixelWidth = opt.pixelWidth;
  ro.device.pixelHeight = opt.pixelHeight;
  ro.documentsDir = docs_;
  ro.resourceDir = std::string(QUORVANE_BINARY_DIR) + "/assets";
  ro.seed = opt.seed;
  rt_ = std::make_unique<eng::Runtime>(ro);
  for (auto& [key, value] : heldSettings()) rt_->config().override(key, value);
}

Harness::~Harness() {
  // HasFailure covers the whole current test, not just this harness. The picture and dump need the
  // runtime, so they come before the reset.
  if (::testing::Test::HasFailure()) {
    screenshot(testName() + "-failure.png");
    std::fprintf(stderr, "%s", dump().c_str());
  }
  // The runtime goes first so that it is finished with its documents folder before that is
  // deleted.
  rt_.reset();
  if (!::testing::Test::HasFailure()) fs::remove_all(docs_);
}

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) rt_->stepFrame();
}

void Harness::advance(double ms) {
  // The tiny subtraction stops rounding noise from costing an extra frame: a quotient of
  // 3.0000000001 gives 3, while 3.1 still gives 4. Negative times step nothing.
  int frames = int(std::ceil(ms / eng::FRAME_MS - 1e-9));
  step(std::max(0, frames));
}

bool Harness::runUntil(const std::function<bool()>& cond, double maxMs, const std::string& what) {
  double end = rt_->nowMs() + maxMs;
  // The condition is tested before the clock, so one that already holds costs no frame, and one
  // met by the last step still counts.
  while (!cond()) {
    if (rt_->nowMs() >= end) {
      ADD_FAILURE() << "timed out after " << maxMs << " ms waiting for " << what << "\n" << dump();
      return false;
    }
    rt_->stepFrame();
  }
  return true;
}

void Harness::touch(float x, float y, eng::TouchPhase phase, int64_t id) { rt_->input().touch(phase, x, y, id, rt_->nowMs()); }

void Harness::tap(float x, float y) {
  touch(x, y, eng::TouchPhase::Began);
  step();
  touch(x, y, eng::TouchPhase::Ended);
  step();
}

void Harness::tapObject(const std::string& name) {
  auto obj = find(name);
  // A failed ASSERT leaves only this function; the calling test carries on unless it checks for
  // the failure itself.
  ASSERT_TRUE(obj) << "no display object named " << name;
  ASSERT_TRUE(obj->isShown()) << name << " is hidden";
  auto b = obj->contentBounds();
  ASSERT_TRUE(b);
  float cx = b->x + b->w / 2, cy = b->y + b->h / 2;
  // The walk relies on the hits coming topmost first. Objects above the target without touch or
  // tap listeners are passed over; the first one with either blocks it.
  auto hits = rt_->input().hitTest(cx, cy);
  bool reachable = false;
  for (auto& h : hits) {
    if (h == obj) {
      reachable = true;
      break;
    }
    if (h->hasTouchListeners() || h->hasTapListeners()) break;  // something above takes it
  }
  ASSERT_TRUE(reachable) << name << " is covered at (" << cx << ", " << cy << ")";
  tap(cx, cy);
}

void Harness::drag(float x0, float y0, float x1, float y1, int steps, int64_t id) {
  touch(x0, y0, eng::TouchPhase::Began, id);
  step();
  // From 0 to 100 in 5 steps the moves land on 20, 40, 60, 80 and 100, so the release adds no
  // movement of its own. With steps at 0 the touch goes straight from press to release.
  for (int i = 1; i <= steps; ++i) {
    touch(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, eng::TouchPhase::Moved, id);
    step();
  }
  touch(x1, y1, eng::TouchPhase::Ended, id);
  step();
}

bool Harness::wheel(float x, float y, float notches) { return rt_->input().wheel(x, y, notches); }

bool Harness::key(const std::string& name, const std::string& phase) {
  auto send = [&](const std::string& ph) { return rt_->key(name, ph); };
  if (!phase.empty()) return send(phase);
  // For a full press the result is that of "down"; what "up" returns is dropped.
  bool h = send("down");
  send("up");
  return h;
}

eng::DisplayPtr Harness::find(const std::string& name) const { return rt_->findByName(name); }

std::string Harness::currentScene() const { return rt_->scenes().currentName(); }

// Looks through the recorded plays for exactly this path, with no regard to when it played.
bool Harness::soundPlayed(const std::string& path) const {
  for (auto& p : rt_->audio().plays())
    if (p.path == path) return true;
  return false;
}

std::string Harness::screenshot(const std::string& file) {
  std::string path = file.empty() || file[0] == '/' ? file : outputDir() + "/" + file;
  rt_->screenshot(path);
  return path;
}

std::string Harness::dump() const {
  std::ostringstream out;
  out << "scene: " << rt_->scenes().currentName() << ", time " << rt_->nowMs() << " ms\n";
  describe(rt_->stage(), 0, out);
  return out.str();
}

}  // namespace harness
