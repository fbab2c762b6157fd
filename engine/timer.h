#pragma once
// Delayed calls on the virtual clock. A timer fires on the first frame at or
// after its due time, at most once per frame; repeating timers keep their
// cadence from the previous due time. Owned: a timer whose owner has ended
// never fires.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/lifetime.h"

namespace eng {

struct TimerEvent {
  int count = 0;  // how many times this timer has fired, this one included
  uint64_t handle = 0;
};

using TimerHandle = uint64_t;  // 0 = no timer

class Timers {
public:
  // iterations: 1 = once, n = n times, 0 or negative = endlessly.
  TimerHandle performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations, Owners owners,
                               double nowMs);
  // Cancels a pending timer; false when it was not pending.
  bool cancel(TimerHandle h);
  bool pending(TimerHandle h) const;
  // A paused timer keeps the time it had left and runs it out after the
  // resume; pausing twice or resuming a running timer changes nothing.
  void pause(TimerHandle h, double nowMs);
  void resume(TimerHandle h, double nowMs);
  // Runs every timer due at nowMs.
  void update(double nowMs);
  size_t size() const { return timers_.size(); }

private:
  struct Entry {
    TimerHandle handle;
    double delay, due, created = 0;
    int iterations, count = 0;
    std::function<void(const TimerEvent&)> fn;
    Owners owners;
    bool cancelled = false;
    bool paused = false;
    double remaining = 0;
  };
  std::vector<std::shared_ptr<Entry>> timers_;
  TimerHandle next_ = 1;
};

}  // namespace eng
