#include "frame/shipselect_placeholder.h"

#include "engine/runtime.h"
#include "frame/hub_load.h"

namespace frame {

namespace {
class ShipselectPlaceholder : public eng::Scene {
public:
  // The scene manager builds the scene on entry when it is not loaded: that
  // is the hub's load step.
  ShipselectPlaceholder() { hubLoad(); }
  void create() override {
    auto& c = eng::rt().content();
    auto bg = eng::newRect(&view(), c.width / 2.f, c.height / 2.f, float(c.width), float(c.height));
    bg->name = "hubBackground";
    bg->setFillColor(0.03f, 0.04f, 0.07f);
  }
};
}  // namespace

void registerShipselectPlaceholder() {
  eng::rt().scenes().registerScene("shipselect", [] { return std::make_unique<ShipselectPlaceholder>(); });
}

}  // namespace frame
