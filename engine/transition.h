#pragma once
// Property animations of display objects on the virtual clock. A transition
// is owned by its object and by the owner current when it was made; when
// either ends it stops without its end call.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.h"
#include "engine/easing.h"

namespace eng {

struct TransitionParams {
  std::optional<float> x, y, xScale, yScale, rotation, alpha;
  double time = 500;  // ms
  double delay = 0;   // ms
  Easing easing = easing::linear;
  std::function<void(DisplayObject&)> onComplete;
  bool delta = false;  // values are offsets from the start values
};

using TransitionHandle = uint64_t;

class Transitions {
public:
  TransitionHandle to(const DisplayPtr& obj, TransitionParams p, Owners owners, double nowMs);
  // Starts from the given values and animates to the object's current ones.
  TransitionHandle from(const DisplayPtr& obj, TransitionParams p, Owners owners, double nowMs);
  bool cancel(TransitionHandle h);
  void cancelAllOf(const DisplayObject* obj);
  bool running(TransitionHandle h) const;
  void update(double nowMs);
  size_t size() const { return items_.size(); }

private:
  struct Item {
    TransitionHandle handle;
    std::weak_ptr<DisplayObject> obj;
    TransitionParams p;
    Owners owners;
    double start;
    bool begun = false, done = false;
    float from[6], to[6];
    bool has[6];
  };
  std::vector<std::shared_ptr<Item>> items_;
  TransitionHandle next_ = 1;
};

}  // namespace eng
