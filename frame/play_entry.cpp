/*
 * Turns a failed scene entry into a return to the hub. The guard catches what a step throws and
 * marks the scene as pending; a one-shot timer then removes the scene and shows the notice, and
 * starts itself again for as long as a scene change is running. The pending map ties these
 * together: while a scene is in it, guarded steps are skipped.
 */
#include "frame/play_entry.h"

#include <exception>
#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/shipselect.h"
#include "frame/translations.h"

namespace frame {

namespace {

// Scene name -> the notice of its pending way back; held by the runtime.
using Pending = std::map<std::string, std::string>;
Pending& pending() {
  // The map is made on first use. The runtime's slot keeps it alive, so the returned reference
  // outlives the temporary pointer.
  auto& slot = eng::rt().service("frame.playEntry");
  if (!slot) slot = std::make_shared<Pending>();
  return *std::static_pointer_cast<Pending>(slot);
}

void takeWayBack(const std::string& scene) {
  // App-owned: the scene's own timers end with it, this must not.
  if (eng::rt().scenes().changing()) {
    eng::performWithDelay(1, [scene](const eng::TimerEvent&) { takeWayBack(scene); }, 1,
                          eng::Owners(eng::rt().appOwner()));
    return;
  }
  auto it = pending().find(scene);
  if (it == pending().end()) return;
  // Copied because the erase below destroys the stored text. The scene stays pending until it has
  // been removed, so a guarded step run during the removal is still skipped.
  std::string notice = it->second;
  eng::removeScene(scene);
  pending().erase(scene);
  eng::gotoScene("shipselect", {"fade", 1});
  showMessageSelect(notice);
}

}  // namespace

std::string damagedFileNotice() { return tr("The game could not be started: one of its files is damaged."); }

bool leavingPlay(const std::string& scene) { return pending().count(scene) > 0; }

void leavePlayForHub(const std::string& scene, const std::string& notice) {
  // Besides keeping the first notice, this keeps a second timer from being started for the same
  // scene.
  if (leavingPlay(scene)) return;
  pending()[scene] = notice;
  eng::performWithDelay(1, [scene](const eng::TimerEvent&) { takeWayBack(scene); }, 1,
                        eng::Owners(eng::rt().appOwner()));
}

bool guardPlayEntry(const std::string& scene, const std::function<void()>& step) {
  if (leavingPlay(scene)) return false;
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    eng::logLine(scene + ": the entry stopped: " + e.what());
  } catch (...) {
    eng::logLine(scene + ": the entry stopped on an unknown error");
  }
  // Reached only after a catch, since a step that succeeds has already returned.
  leavePlayForHub(scene, damagedFileNotice());
  return false;
}

}  // namespace frame
