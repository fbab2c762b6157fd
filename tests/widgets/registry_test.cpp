// The app-wide registry of widget names.
#include <gtest/gtest.h>

#include <functional>

#include "engine/widgets/kit.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"

using harness::Harness;

namespace {
// The parent may be {} for the stage, the name of a window or a display group. An empty name makes
// a widget that can be reached through the returned pointer but not by name.
gui::Widget* label(const std::string& name, const gui::Parent& p, const std::string& caption) {
  gui::LabelOptions o;
  o.caption = caption;
  return gui::newLabel(name, p, o);
}

class EmptyScene : public eng::Scene {};
}  // namespace

TEST(UnitWidgetRegistry, CreatingUnderANameInUseDestroysTheOldWidgetFirst) {
  Harness h;
  auto* first = label("lblCredits", {}, "100");
  // Kept apart from the widget, because the next newShapeButton destroys the label and first must
  // not be used after it.
  auto oldRoot = first->root;
  gui::ButtonOptions bo;
  bo.caption = "Buy";
  gui::newShapeButton("lblCredits", {}, bo);
  EXPECT_TRUE(oldRoot->removed());
  EXPECT_EQ(gui::kind("lblCredits"), "shapebutton");
  EXPECT_EQ(gui::caption("lblCredits"), "Buy");
  std::vector<eng::DisplayPtr> same;
  h.rt().stage().findAllByName("lblCredits", same);
  EXPECT_EQ(same.size(), 1u) << "two display objects share the name";
}

TEST(UnitWidgetRegistry, DestroyingAWindowDestroysItsChildrenAndFreesTheirNames) {
  Harness h;
  gui::newWindow("WIN_SHOP", {}, {});
  label("lblPrice", "WIN_SHOP", "5");
  gui::ButtonOptions bo;
  bo.caption = "Buy";
  gui::newButton("cmdBuy", "WIN_SHOP", bo);
  // A window inside the window, so that destruction has to go down two levels to reach lblDeep.
  gui::newWindow("WIN_INNER", "WIN_SHOP", {});
  label("lblDeep", "WIN_INNER", "x");
  label("lblOutside", {}, "stays");

  gui::destroy("WIN_SHOP");
  for (const char* n : {"WIN_SHOP", "lblPrice", "cmdBuy", "WIN_INNER", "lblDeep"}) EXPECT_FALSE(gui::exists(n)) << n;
  EXPECT_TRUE(gui::exists("lblOutside"));
  EXPECT_EQ(h.find("lblPrice"), nullptr);
  // The names are free: a new widget under one of them is a fresh one on the stage.
  label("lblPrice", {}, "7");
  EXPECT_EQ(gui::caption("lblPrice"), "7");
}

TEST(UnitWidgetRegistry, OperationsOnAnAbsentNameDoNothing) {
  Harness h;
  label("lblReal", {}, "keep");
  // Operations by name, each run on a name that was never created; it must neither crash nor bring
  // that name into being. The string beside it goes into the failure message.
  std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"destroy", [] { gui::destroy("nope"); }},
      {"setCaption", [] { gui::setCaption("nope", "x"); }},
      {"setIcon", [] { gui::setIcon("nope", 3); }},
      {"setEnabled", [] { gui::setEnabled("nope", false); }},
      {"setOpacity", [] { gui::setOpacity("nope", 0.5f); }},
      {"setSize", [] { gui::setSize("nope", 10, 10); }},
      {"setPosition", [] { gui::setPosition("nope", "left", "top"); }},
      {"moveBy", [] { gui::moveBy("nope", 3, 3); }},
      {"setBorder", [] { gui::setBorder("nope", {}); }},
      {"setCell", [] { gui::setCell("nope", 1, {}); }},
      {"setMarker", [] { gui::setMarker("nope", 1); }},
      {"setValue", [] { gui::setValue("nope", 3); }},
      {"setRows", [] { gui::setRows("nope", {}); }},
      {"deleteRow", [] { gui::deleteRow("nope", 1); }},
      {"scrollToPage", [] { gui::scrollToPage("nope", 2); }},
      {"refitBorder", [] { gui::refitBorder("nope"); }},
      {"openKeyboard", [] { gui::openKeyboard("nope"); }},
      {"toFront", [] { gui::toFront("nope"); }},
  };
  for (auto& [what, op] : ops) {
    op();
    EXPECT_FALSE(gui::exists("nope")) << what;
  }
  // What the getters answer for an absent name: empty text, 0, false or an empty optional.
  EXPECT_EQ(gui::caption("nope"), "");
  EXPECT_EQ(gui::icon("nope"), 0);
  EXPECT_FALSE(gui::isEnabled("nope"));
  EXPECT_FALSE(gui::position("nope"));
  EXPECT_FALSE(gui::bounds("nope"));
  EXPECT_FALSE(gui::border("nope"));
  EXPECT_EQ(gui::caption("lblReal"), "keep");
  // lblReal must still be the sole name, so the calls above have added and removed nothing.
  EXPECT_EQ(gui::names(), std::vector<std::string>{"lblReal"});
}

TEST(UnitWidgetRegistry, WidgetsLeaveTheRegistryWithTheirDisplayGroup) {
  Harness h;
  // The labels hang on a plain display group, not on a window, and no widget call removes them:
  // taking the group away must be enough to free the name.
  auto mapGroup = eng::newGroup(nullptr);
  label("lblOnMap", mapGroup, "marker");
  auto* unnamed = label("", mapGroup, "no name");
  // An unnamed widget can't be asked for by name, so its end is checked through its root.
  auto unnamedRoot = unnamed->root;
  ASSERT_TRUE(gui::exists("lblOnMap"));
  mapGroup->removeSelf();
  EXPECT_FALSE(gui::exists("lblOnMap"));
  EXPECT_TRUE(unnamedRoot->removed());
  EXPECT_TRUE(gui::names().empty());
}

TEST(UnitWidgetRegistry, SceneWidgetsGoWithTheSceneAndStageWidgetsStay) {
  Harness h;
  auto& scenes = h.rt().scenes();
  struct WithLabel : eng::Scene {
    void create() override {
      gui::LabelOptions o;
      o.caption = "scene";
      gui::newLabel("lblScene", view(), o);
    }
  };
  scenes.registerScene("one", [] { return std::make_unique<WithLabel>(); });
  scenes.registerScene("two", [] { return std::make_unique<EmptyScene>(); });
  eng::gotoScene("one", {"", 0});
  // Lets the scene come up, so that lblScene exists before it is taken away.
  h.step(2);
  // Made while scene one is showing but parented to the stage, which is why it must outlive that
  // scene.
  label("lblStage", {}, "stage");
  ASSERT_TRUE(gui::exists("lblScene"));
  eng::removeScene("one");
  eng::gotoScene("two", {"", 0});
  h.step(2);
  EXPECT_FALSE(gui::exists("lblScene"));
  EXPECT_TRUE(gui::exists("lblStage"));
}
