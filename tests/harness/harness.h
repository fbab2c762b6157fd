#pragma once
// The headless harness: a real runtime with no window, a software renderer on
// an in-memory surface, the recording audio backend, a virtual clock, a fresh
// documents folder and a fixed seed per test.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/runtime.h"

namespace harness {

struct Options {
  int pixelWidth = 1138, pixelHeight = 640;
  eng::DeviceInfo device;  // pixel size is taken from the fields above
  uint64_t seed = 12345;
};

class Harness {
public:
  explicit Harness(Options opt = {});
  ~Harness();

  eng::Runtime& rt() { return *rt_; }
  const std::string& documents() const { return docs_; }

  // ---- clock ----
  void step(int frames = 1);
  void advance(double ms);  // whole frames covering ms
  // Steps until cond holds; fails the test with a dump (and a screenshot)
  // when maxMs of virtual time pass first.
  bool runUntil(const std::function<bool()>& cond, double maxMs, const std::string& what = "condition");

  // ---- input (content units) ----
  void touch(float x, float y, eng::TouchPhase phase, int64_t id = 1);
  // A press and release at one point, one frame apart.
  void tap(float x, float y);
  // A press at the named object's centre; fails when it is hidden or covered.
  void tapObject(const std::string& name);
  void drag(float x0, float y0, float x1, float y1, int steps = 5, int64_t id = 1);
  // Mouse-wheel notches at a point; > 0 turned away from the player.
  bool wheel(float x, float y, float notches);
  // "down" and "up" of a key, or one phase.
  bool key(const std::string& name, const std::string& phase = "");

  // ---- inspection ----
  eng::DisplayPtr find(const std::string& name) const;
  std::string currentScene() const;
  const std::vector<eng::PlayRecord>& sounds() { return rt_->audio().plays(); }
  bool soundPlayed(const std::string& path) const;
  const std::vector<std::string>& deviceCalls() { return rt_->deviceCalls().calls(); }
  // A PNG of the current frame; relative paths land in the test output folder.
  std::string screenshot(const std::string& file);
  std::string dump() const;

private:
  std::unique_ptr<eng::Runtime> rt_;
  std::string docs_;
};

// The settings ScopedSettings hold now; each new harness's runtime starts
// with them.
std::map<std::string, std::string>& heldSettings();

// Where screenshots and dumps are written.
std::string outputDir();

}  // namespace harness
