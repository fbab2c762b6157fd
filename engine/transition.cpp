/*
 * Moves chosen fields of display objects towards target values over time. Both to and from queue
 * an item, and each update call advances the items and writes the fields. Cancelling or finishing
 * only marks an item as done; update removes it from the list at its end.
 */
#include "engine/transition.h"

#include <algorithm>

namespace eng {

namespace {
// The index order here must match param and the switch in from, as all the loops pair them by
// number.
float* field(DisplayObject& o, int i) {
  switch (i) {
    case 0: return &o.x;
    case 1: return &o.y;
    case 2: return &o.xScale;
    case 3: return &o.yScale;
    case 4: return &o.rotation;
    default: return &o.alpha;
  }
}
std::optional<float> param(const TransitionParams& p, int i) {
  switch (i) {
    case 0: return p.x;
    case 1: return p.y;
    case 2: return p.xScale;
    case 3: return p.yScale;
    case 4: return p.rotation;
    default: return p.alpha;
  }
}
}  // namespace

TransitionHandle Transitions::to(const DisplayPtr& obj, TransitionParams p, Owners owners, double nowMs) {
  if (!obj || obj->removed()) return 0;
  auto it = std::make_shared<Item>();
  it->handle = next_++;
  it->obj = obj;
  it->owners = std::move(owners);
  // Adding the object's own lifetime stops the transition when the object ends, even if the
  // caller's owners live on.
  it->owners.add(obj->lifetime());
  it->start = nowMs + p.delay;
  it->p = std::move(p);
  for (int i = 0; i < 6; ++i) it->has[i] = param(it->p, i).has_value();
  items_.push_back(it);
  return it->handle;
}

// Puts the object at the given values at once, even with a delay, and makes its present values the
// target. With x at 50 and p.x 0, x jumps to 0 and returns to 50.
TransitionHandle Transitions::from(const DisplayPtr& obj, TransitionParams p, Owners owners, double nowMs) {
  if (!obj || obj->removed()) return 0;
  TransitionParams q = p;
  for (int i = 0; i < 6; ++i) {
    auto v = param(p, i);
    if (!v) continue;
    float cur = *field(*obj, i);
    *field(*obj, i) = *v;
    switch (i) {
      case 0: q.x = cur; break;
      case 1: q.y = cur; break;
      case 2: q.xScale = cur; break;
      case 3: q.yScale = cur; break;
      case 4: q.rotation = cur; break;
      default: q.alpha = cur; break;
    }
  }
  // The targets in q are now absolute, so they must not be added to the start values.
  q.delta = false;
  return to(obj, std::move(q), std::move(owners), nowMs);
}

bool Transitions::cancel(TransitionHandle h) {
  for (auto& it : items_)
    if (it->handle == h && !it->done) {
      it->done = true;
      return true;
    }
  return false;
}

void Transitions::cancelAllOf(const DisplayObject* obj) {
  for (auto& it : items_)
    if (it->obj.lock().get() == obj) it->done = true;
}

bool Transitions::running(TransitionHandle h) const {
  for (auto& it : items_)
    if (it->handle == h) return !it->done && it->owners.alive();
  return false;
}

void Transitions::update(double nowMs) {
  // A copy is walked because onComplete may start new transitions, which would grow items_ during
  // the loop.
  auto snapshot = items_;
  for (auto& it : snapshot) {
    if (it->done) continue;
    auto obj = it->obj.lock();
    if (!obj || obj->removed() || !it->owners.alive()) {
      it->done = true;
      continue;
    }
    if (nowMs + 1e-6 < it->start) continue;
    if (!it->begun) {
      // Start values are read when the transition begins, after any delay.
      it->begun = true;
      for (int i = 0; i < 6; ++i) {
        if (!it->has[i]) continue;
        it->from[i] = *field(*obj, i);
        float v = *param(it->p, i);
        it->to[i] = it->p.delta ? it->from[i] + v : v;
      }
    }
    // Start 100, time 200 and now 150 give t = 0.25.
    double t = it->p.time <= 0 ? 1.0 : std::clamp((nowMs - it->start) / it->p.time, 0.0, 1.0);
    if (nowMs - it->start + 1e-6 >= it->p.time) t = 1.0;
    double e = t >= 1.0 ? 1.0 : it->p.easing(t);
    for (int i = 0; i < 6; ++i)
      if (it->has[i]) *field(*obj, i) = float(it->from[i] + (it->to[i] - it->from[i]) * e);
    if (t >= 1.0) {
      it->done = true;
      if (it->p.onComplete) it->p.onComplete(*obj);
    }
  }
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](auto& i) { return i->done; }), items_.end());
}

}  // namespace eng
