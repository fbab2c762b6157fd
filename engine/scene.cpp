/*
 * Moves the game between named scenes, one change at a time. A request makes and loads the target
 * scene if it is not loaded yet, sends both scenes their "will" calls and turns input off. Each
 * update then sets the view alphas from the virtual clock, and at the end the "did" calls run and
 * input comes back. Scene callbacks run in an owner scope of that scene's lifetime, so what they
 * register by default ends with the scene.
 */
#include "engine/scene.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace eng {

void SceneManager::registerScene(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }

Scene* SceneManager::find(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

void SceneManager::gotoScene(const std::string& name, SceneChange change) {
  // There is one waiting slot: if C and then D are requested during a change, D replaces C.
  if (changing_) {
    queued_ = true;
    queuedName_ = name;
    queuedChange_ = change;
    return;
  }
  if (name == current_ && find(name)) return;
  begin(name, change, rt_.nowMs());
}

void SceneManager::begin(const std::string& name, SceneChange change, double nowMs) {
  auto f = factories_.find(name);
  if (f == factories_.end()) {
    logLine("no scene named " + name);
    return;
  }
  Scene* next = find(name);
  if (!next) {
    // The load step: the factory makes the scene, its create step builds the view.
    std::unique_ptr<Scene> made;
    {
      // The new scene's lifetime is not available until the factory returns, so the app owns what
      // the factory registers by default.
      Runtime::OwnerScope scope(rt_, rt_.appOwner());
      made = f->second();
    }
    made->name_ = name;
    made->view_ = std::make_shared<Group>();
    made->view_->name = "scene:" + name;
    made->view_->str["scene"] = name;
    made->view_->isVisible = false;
    rt_.sceneLayer().insert(made->view_);
    next = made.get();
    // Stored before create() runs, so find() already returns the scene inside its own create step.
    loaded_[name] = std::move(made);
    Runtime::OwnerScope scope(rt_, next->lifetime());
    next->create();
  }
  from_ = find(current_) ? current_ : "";
  to_ = name;
  current_ = name;
  changing_ = true;
  startMs_ = nowMs;
  time_ = change.time;
  effect_ = change.effect;
  rt_.input().setEnabled(false);
  if (Scene* old = find(from_)) {
    Runtime::OwnerScope scope(rt_, old->lifetime());
    old->hide(Phase::Will);
  }
  next->view_->toFront();
  next->view_->isVisible = true;
  next->view_->alpha = (effect_ == "fade" || effect_ == "crossFade") && time_ > 0 ? 0.f : 1.f;
  {
    Runtime::OwnerScope scope(rt_, next->lifetime());
    next->show(Phase::Will);
  }
}

void SceneManager::update(double nowMs) {
  if (!changing_) return;
  Scene* next = find(to_);
  Scene* old = find(from_);
  if (!next) {  // removed during its own change
    changing_ = false;
    rt_.input().setEnabled(true);
    return;
  }
  // A zero time gives t = 1 without dividing, so a cut ends on the next update. With a start of
  // 1000 ms and a time of 500, at 1125 t is 0.25: a "fade" has the old view at 0.5 and the new one
  // still at 0.
  double t = time_ <= 0 ? 1.0 : (nowMs - startMs_) / time_;
  if (t > 1) t = 1;
  if (effect_ == "fade") {
    // Out over the first half, in over the second.
    if (old) old->view_->alpha = float(t < 0.5 ? 1 - t * 2 : 0);
    next->view_->alpha = float(t < 0.5 ? 0 : (t - 0.5) * 2);
  } else if (effect_ == "crossFade") {
    if (old) old->view_->alpha = float(1 - t);
    next->view_->alpha = float(t);
  }
  if (t >= 1) finishChange();
}

void SceneManager::finishChange() {
  Scene* next = find(to_);
  Scene* old = find(from_);
  // Cleared before the "did" calls, so a gotoScene made inside them begins at once instead of
  // waiting.
  changing_ = false;
  rt_.input().setEnabled(true);
  if (old && old != next) {
    old->view_->isVisible = false;
    old->view_->alpha = 1;
    Runtime::OwnerScope scope(rt_, old->lifetime());
    old->hide(Phase::Did);
  }
  if (next) {
    next->view_->alpha = 1;
    Runtime::OwnerScope scope(rt_, next->lifetime());
    next->show(Phase::Did);
  }
  if (queued_) {
    queued_ = false;
    gotoScene(queuedName_, queuedChange_);
  }
}

void SceneManager::removeScene(const std::string& nameRef) {
  const std::string name = nameRef;  // the caller's text may live in the entry erased below
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  // Taken out of the map before destroy(), so find() no longer returns the scene and a nested
  // removal of it does nothing.
  std::unique_ptr<Scene> s = std::move(it->second);
  loaded_.erase(it);
  {
    Runtime::OwnerScope scope(rt_, s->lifetime());
    s->destroy();
  }
  s->lifetime_->end();
  s->view_->removeSelf();
  if (current_ == name) current_.clear();
  if (from_ == name) from_.clear();
}

void SceneManager::removeAll() {
  while (!loaded_.empty()) removeScene(loaded_.begin()->first);
}

}  // namespace eng
