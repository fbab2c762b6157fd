// The widget gallery, drawn at the three screen shapes the game supports.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "widgets/gallery_scene.h"
#include "engine/widgets/kit.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"

using harness::Harness;

namespace {
struct Shape {
  int w, h;
  float scale;
};
}  // namespace

// Each shape runs in a fresh Harness. Theme and scale are set before gotoScene because the scene
// reads GUIScale() while it builds its strip, so a later change would leave those tiles at the old
// size.
TEST(ScenarioWidgetGallery, ShowsEveryKindAtEachScreenShape) {
  for (Shape sh : {Shape{960, 540, 1.5f}, Shape{1138, 640, 1.5f}, Shape{1024, 768, 1.3f}}) {
    harness::Options opt;
    opt.pixelWidth = sh.w;
    opt.pixelHeight = sh.h;
    Harness h(opt);
    gui::loadTheme("theme");
    gui::setGUIScale(sh.scale);
    gui::registerGalleryScene();
    eng::gotoScene("widgetgallery", {"", 0});
    h.step(3);
    // Kinds are checked by this hand-written list: a new widget kind has to be added here as well
    // as in the scene.
    for (const char* kind : {"window", "label", "button", "shapebutton", "switch", "radio", "slider", "checkbox",
                             "progress", "textinput", "list", "textbox", "scrollview", "iconbar", "border"}) {
      bool found = false;
      for (auto& n : gui::names()) found = found || gui::kind(n) == kind;
      EXPECT_TRUE(found) << "no " << kind << " in the gallery";
    }
    // Nothing pokes out of the screen.
    auto& c = h.rt().content();
    for (auto& n : gui::names()) {
      auto b = gui::bounds(n);
      ASSERT_TRUE(b) << n;
      // Half a unit of slack absorbs the fractions left by percentage positions and the scale.
      EXPECT_GE(b->x, -0.5f) << n;
      EXPECT_GE(b->y, -0.5f) << n;
      EXPECT_LE(b->right(), c.width + 0.5f) << n;
      EXPECT_LE(b->bottom(), c.height + 0.5f) << n;
    }
    std::string tag = std::to_string(sh.w) + "x" + std::to_string(sh.h);
    h.screenshot("gallery-" + tag + ".png");
    // Focusing an input brings up the on-screen keyboard for the second picture; leaveInput ends
    // that before the confirm box is opened.
    harness::tapWidget(h, "galPassword");
    h.screenshot("gallery-keyboard-" + tag + ".png");
    harness::leaveInput(h);
    gui::ConfirmOptions box;
    box.title = "Action";
    box.text = "Exit Quorvane";
    box.buttons = {{"Yes", 15}, {"No", 16}};
    gui::newConfirmBox("galBox", box);
    h.step();
    h.screenshot("gallery-box-" + tag + ".png");
  }
}
