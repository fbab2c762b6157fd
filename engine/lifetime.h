#pragma once
// Owners and their lifetimes. Every timer, transition, listener and sound
// completion is registered with one or more owners (a scene, a display object,
// the app). When any owner ends, the registration never runs again: callers
// hold the token, so checking it is always safe even after the owner is gone.
#include <memory>
#include <vector>

namespace eng {

class Lifetime {
public:
  static std::shared_ptr<Lifetime> make() { return std::make_shared<Lifetime>(); }
  bool alive() const { return alive_; }
  void end() { alive_ = false; }

private:
  bool alive_ = true;
};

using OwnerRef = std::shared_ptr<Lifetime>;

// A registration's owners: alive while every one of them is.
struct Owners {
  std::vector<OwnerRef> refs;
  Owners() = default;
  Owners(OwnerRef r) { if (r) refs.push_back(std::move(r)); }
  Owners& add(OwnerRef r) { if (r) refs.push_back(std::move(r)); return *this; }
  bool alive() const {
    for (auto& r : refs) if (!r->alive()) return false;
    return true;
  }
};

}  // namespace eng
