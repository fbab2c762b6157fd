#pragma once
// Named scenes. A scene is made by its factory the first time it is entered
// (the load step) and lives until it is removed, so its load step runs again
// on the next entry. Going to a scene creates it if needed, then runs hide
// "will" on the old scene and show "will" on the new one, fades, and runs hide
// "did" and show "did". Removing a scene destroys its view and ends its
// lifetime: everything it owns (timers, transitions, listeners, sound
// completions) is cancelled and never runs.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/lifetime.h"

namespace eng {

enum class Phase { Will, Did };

class Scene {
public:
  virtual ~Scene() = default;
  virtual void create() {}
  virtual void show(Phase) {}
  virtual void hide(Phase) {}
  virtual void destroy() {}

  const std::string& name() const { return name_; }
  Group& view() { return *view_; }
  const GroupPtr& viewPtr() const { return view_; }
  const OwnerRef& lifetime() const { return lifetime_; }

private:
  friend class SceneManager;
  std::string name_;
  GroupPtr view_;
  OwnerRef lifetime_ = Lifetime::make();
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

struct SceneChange {
  std::string effect = "fade";  // "fade", "crossFade" or "" (cut)
  double time = 0;              // ms
};

class Runtime;

class SceneManager {
public:
  explicit SceneManager(Runtime& rt) : rt_(rt) {}
  void registerScene(const std::string& name, SceneFactory factory);
  bool isRegistered(const std::string& name) const { return factories_.count(name) > 0; }
  // Going to the scene showing does nothing; a change asked for during a
  // change waits and runs when the running one ends.
  void gotoScene(const std::string& name, SceneChange change = {});
  // Removes a loaded scene (the current one too: its view goes at once).
  void removeScene(const std::string& name);
  void removeAll();
  Scene* find(const std::string& name) const;
  bool isLoaded(const std::string& name) const { return find(name) != nullptr; }
  Scene* current() const { return find(current_); }
  const std::string& currentName() const { return current_; }
  bool changing() const { return changing_; }
  // Called once a frame by the runtime.
  void update(double nowMs);

private:
  void begin(const std::string& name, SceneChange change, double nowMs);
  void finishChange();
  Runtime& rt_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> loaded_;
  std::string current_;
  // A change in progress.
  bool changing_ = false;
  std::string from_, to_;
  double startMs_ = 0, time_ = 0;
  std::string effect_;
  bool queued_ = false;
  std::string queuedName_;
  SceneChange queuedChange_;
};

}  // namespace eng
