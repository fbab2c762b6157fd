#include "engine/timer.h"

#include <algorithm>

namespace eng {

namespace {
constexpr double EPS = 1e-6;  // frame times are sums of 1000/30
}

TimerHandle Timers::performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations,
                                     Owners owners, double nowMs) {
  auto e = std::make_shared<Entry>();
  e->handle = next_++;
  e->delay = std::max(0.0, delayMs);
  e->due = nowMs + e->delay;
  e->created = nowMs;
  e->iterations = iterations;
  e->fn = std::move(fn);
  e->owners = std::move(owners);
  timers_.push_back(e);
  return e->handle;
}

bool Timers::cancel(TimerHandle h) {
  for (auto& e : timers_)
    if (e->handle == h && !e->cancelled) {
      e->cancelled = true;
      return true;
    }
  return false;
}

bool Timers::pending(TimerHandle h) const {
  for (auto& e : timers_)
    if (e->handle == h) return !e->cancelled && e->owners.alive();
  return false;
}

void Timers::pause(TimerHandle h, double nowMs) {
  for (auto& e : timers_)
    if (e->handle == h && !e->paused) {
      e->paused = true;
      e->remaining = e->due - nowMs;
    }
}

void Timers::resume(TimerHandle h, double nowMs) {
  for (auto& e : timers_)
    if (e->handle == h && e->paused) {
      e->paused = false;
      e->due = nowMs + std::max(0.0, e->remaining);
    }
}

void Timers::update(double nowMs) {
  // Timers added while firing wait for the next frame; a delay of 0 still
  // waits one frame, so a handler never re-enters its own frame.
  std::vector<std::shared_ptr<Entry>> snapshot = timers_;
  for (auto& e : snapshot) {
    if (e->cancelled) continue;
    // Checked before the pause, so a paused timer whose owner ends is dropped
    // rather than held until a resume that never comes.
    if (!e->owners.alive()) {
      e->cancelled = true;
      continue;
    }
    if (e->paused) continue;
    if (e->due > nowMs + EPS) continue;
    if (e->count == 0 && nowMs <= e->created + EPS) continue;
    ++e->count;
    bool last = e->iterations > 0 && e->count >= e->iterations;
    if (last) e->cancelled = true;
    else e->due += std::max(e->delay, 1e-3);
    TimerEvent ev{e->count, e->handle};
    auto fn = e->fn;  // the handler may cancel and drop its own entry
    fn(ev);
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& e) { return e->cancelled; }), timers_.end());
}

}  // namespace eng
