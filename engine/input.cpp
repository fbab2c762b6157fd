/*
 * Routes touches, taps, keys and wheel turns to display objects and app-wide listeners. A touch
 * gets an entry in active_ when it begins, and its later phases look up their start point and
 * focus there. Without a focus, the event walks the hitTest list until deliver reports it
 * consumed, then falls back to the app-wide registrations. Those lists are pruned of ended owners,
 * copied, and walked from the newest back until a listener returns true.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace eng {

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    default: return "cancelled";
  }
}

namespace {
void collectHits(const DisplayPtr& obj, float x, float y, std::vector<DisplayPtr>& out) {
  if (obj->removed()) return;
  // On a group this skips the whole subtree, so a child's own isHitTestable does not help it under
  // a hidden parent that lacks the flag.
  if ((!obj->isVisible || obj->alpha <= 0) && !obj->isHitTestable) return;
  if (obj->isGroup()) {
    auto& g = static_cast<Group&>(*obj);
    if (g.clip) {
      auto c = g.contentClip();
      if (c && !c->contains(x, y)) return;
    }
    auto& kids = g.children();
    // Later children are visited first, which gives the topmost-first order that callers rely on.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, x, y, out);
    return;
  }
  auto b = obj->contentBounds();
  if (b && b->contains(x, y)) out.push_back(obj);
}

template <class R>
void prune(std::vector<R>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](auto& r) { return !r.owners.alive(); }), v.end());
}
}  // namespace

std::vector<DisplayPtr> Input::hitTest(float x, float y) const {
  std::vector<DisplayPtr> out;
  // shared_from_this needs root_ to be owned by a shared_ptr already; the const_cast is there
  // because a const object would yield only a pointer to const.
  auto self = std::static_pointer_cast<DisplayObject>(const_cast<Group&>(root_).shared_from_this());
  collectHits(self, x, y, out);
  return out;
}

bool Input::deliver(const TouchEvent& base, const DisplayPtr& obj) {
  if (!obj->hasTouchListeners()) return false;
  // Hidden ancestors hide the object's listeners too.
  if (!obj->isShown() && !obj->isHitTestable) return false;
  TouchEvent e = base;
  e.target = obj.get();
  return obj->dispatchTouch(e);
}

void Input::touch(TouchPhase phase, float x, float y, int64_t id, double nowMs) {
  if (phase == TouchPhase::Began) {
    if (!multitouch_ && !active_.empty()) {
      // Single-touch mode: a second finger is ignored for its whole life.
      active_[id] = ActiveTouch{x, y, {}, false, true};
      return;
    }
    // A touch that begins while input is disabled stays ignored until it ends, even if input is
    // enabled meanwhile.
    active_[id] = ActiveTouch{x, y, {}, false, !enabled_};
  }
  auto it = active_.find(id);
  if (it == active_.end()) return;  // moves of a touch that never began here
  // A copy, since the entry may be erased below before listeners run. A setFocus call made by a
  // listener therefore takes effect from the touch's next event.
  ActiveTouch at = it->second;
  bool finished = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  if (finished) active_.erase(it);
  // Checked after the erase, so an ignored touch still gives up its entry and cannot block later
  // touches in single-touch mode.
  if (at.ignored) return;

  TouchEvent e{phase, x, y, at.xStart, at.yStart, id, nullptr, nowMs};
  if (at.hasFocus) {
    // A focused touch goes to its focus only; if that is gone, nowhere.
    auto f = at.focus.lock();
    if (f && !f->removed()) deliver(e, f);
  } else {
    bool consumed = false;
    for (auto& obj : hitTest(x, y)) {
      if (deliver(e, obj)) {
        consumed = true;
        break;
      }
    }
    if (!consumed) {
      prune(touches_);
      auto regs = touches_;
      for (auto r = regs.rbegin(); r != regs.rend(); ++r) {
        // The copied Owners share their Lifetime tokens with the originals, so an owner ended by
        // an earlier listener in this loop is noticed here.
        if (!r->owners.alive()) continue;
        if (r->fn(e)) break;
      }
    }
  }
  // Only the distance between start and end counts, not the path. With a slop of 10, ending (6, 8)
  // away is exactly 10 and still a tap; (8, 8) is about 11.3 and is not.
  if (phase == TouchPhase::Ended && std::hypot(x - at.xStart, y - at.yStart) <= tapSlop) dispatchTap(x, y);
}

void Input::dispatchTap(float x, float y) {
  TapEvent t{x, y, 1, nullptr};
  for (auto& obj : hitTest(x, y)) {
    // Stricter than deliver: isHitTestable does not make up for being hidden here.
    if (!obj->hasTapListeners() || !obj->isShown()) continue;
    TapEvent e = t;
    e.target = obj.get();
    if (obj->dispatchTap(e)) return;
  }
  prune(taps_);
  auto regs = taps_;
  for (auto r = regs.rbegin(); r != regs.rend(); ++r) {
    if (!r->owners.alive()) continue;
    if (r->fn(t)) return;
  }
}

void Input::setFocus(const DisplayPtr& obj, int64_t touchId) {
  auto it = active_.find(touchId);
  if (it == active_.end()) return;
  it->second.focus = obj;
  // A null obj returns the touch to hit testing. The flag is kept apart from the weak pointer so
  // that a focus object that has died differs from no focus.
  it->second.hasFocus = obj != nullptr;
}

void Input::clearFocus(int64_t touchId) {
  auto it = active_.find(touchId);
  if (it != active_.end()) {
    it->second.focus.reset();
    it->second.hasFocus = false;
  }
}

bool Input::key(const std::string& name, const std::string& phase) {
  prune(keys_);
  prune(priorityKeys_);
  auto regs = keys_;
  // Priority listeners go last because the walk runs backwards: keys A, B and priority P, Q are
  // asked as Q, P, B, A.
  regs.insert(regs.end(), priorityKeys_.begin(), priorityKeys_.end());
  KeyEvent e{name, phase};
  for (auto r = regs.rbegin(); r != regs.rend(); ++r) {
    if (!r->owners.alive()) continue;
    if (r->fn(e)) return true;
  }
  return false;
}

void Input::addKeyListener(KeyListener l, Owners owners) { keys_.push_back({std::move(l), std::move(owners)}); }
void Input::addPriorityKeyListener(KeyListener l, Owners owners) {
  priorityKeys_.push_back({std::move(l), std::move(owners)});
}
void Input::addTouchListener(AppTouchListener l, Owners owners) { touches_.push_back({std::move(l), std::move(owners)}); }
void Input::addTapListener(AppTapListener l, Owners owners) { taps_.push_back({std::move(l), std::move(owners)}); }
void Input::addWheelListener(WheelListener l, Owners owners) { wheels_.push_back({std::move(l), std::move(owners)}); }

bool Input::wheel(float x, float y, float notches) {
  prune(wheels_);
  // A copy: a listener may add or drop listeners.
  auto regs = wheels_;
  WheelEvent e{x, y, notches};
  for (auto r = regs.rbegin(); r != regs.rend(); ++r) {
    if (!r->owners.alive()) continue;
    if (r->fn(e)) return true;
  }
  return false;
}

}  // namespace eng
