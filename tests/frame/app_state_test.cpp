// The app state belongs to the runtime: a fresh runtime is a fresh run.
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime.h"
#include "frame/app_state.h"
#include "harness/harness.h"

namespace {

// Writes into the app state when it is destroyed, as the hub's teardown does.
class WritesOnDestroy : public eng::Scene {
public:
  void destroy() override { frame::app().missionselect = 42; }
};

TEST(UnitFrameAppState, ANewRuntimeStartsCleanAndAnOldOnesTeardownKeepsToItsOwn) {
  auto first = std::make_unique<harness::Harness>();
  frame::app().lang = "de";
  frame::app().mySettings["crystals"] = 9;
  first->rt().scenes().registerScene("writer", [] { return std::make_unique<WritesOnDestroy>(); });
  eng::gotoScene("writer");
  first->step(2);

  // Made before the first is gone, as a test's next case does.
  auto second = std::make_unique<harness::Harness>();
  EXPECT_TRUE(frame::app().lang.empty());
  EXPECT_FALSE(frame::app().mySettings.contains("crystals"));
  first.reset();
  EXPECT_EQ(&eng::rt(), &second->rt());
  EXPECT_EQ(frame::app().missionselect, 1) << "the old runtime's scenes wrote into the new one's state";
}

}  // namespace
