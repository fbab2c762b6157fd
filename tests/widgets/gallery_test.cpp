// The widget gallery, drawn at the three screen shapes the game supports.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/widgets/gallery.h"
#include "engine/widgets/kit.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"

using harness::Harness;

namespace {
// A stand-in icon sheet until the asset generator draws the real one: each
// icon a lit disc in a colour of its own, so placement and size show.
std::string throwawyIconSheet(const std::string& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int n = 0; n < 256; ++n) {
    int ox = (n % 16) * 32, oy = (n / 16) * 32;
    float hue = float(n % 16) / 16.f;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float d = std::hypot(x - 15.5f, y - 15.5f);
        Uint32 a = d < 13 ? 255 : d < 14 ? 128 : 0;
        float lit = 1 - d / 16;
        Uint8 r = Uint8(255 * std::min(1.f, 0.3f + hue * lit)), g = Uint8(255 * std::min(1.f, 0.5f * lit + 0.3f)),
              b = Uint8(255 * std::min(1.f, (1 - hue) * lit + 0.2f));
        static_cast<Uint32*>(s->pixels)[(oy + y) * 512 + ox + x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
  }
  std::string path = dir + "/icons.png";
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/assets/theme/theme.json");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string json = ss.str();
  auto at = json.find("theme/icons.png");
  json.replace(at, std::string("theme/icons.png").size(), path);
  std::ofstream(dir + "/theme.json") << json;
  return dir;
}

struct Shape {
  int w, h;
  float scale;
};
}  // namespace

TEST(ScenarioWidgetGallery, ShowsEveryKindAtEachScreenShape) {
  for (Shape sh : {Shape{960, 540, 1.5f}, Shape{1138, 640, 1.5f}, Shape{1024, 768, 1.3f}}) {
    harness::Options opt;
    opt.pixelWidth = sh.w;
    opt.pixelHeight = sh.h;
    Harness h(opt);
    gui::loadTheme(throwawyIconSheet(h.documents()));
    gui::setGUIScale(sh.scale);
    gui::registerGalleryScene();
    eng::gotoScene("widgetgallery", {"", 0});
    h.step(3);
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
      EXPECT_GE(b->x, -0.5f) << n;
      EXPECT_GE(b->y, -0.5f) << n;
      EXPECT_LE(b->right(), c.width + 0.5f) << n;
      EXPECT_LE(b->bottom(), c.height + 0.5f) << n;
    }
    std::string tag = std::to_string(sh.w) + "x" + std::to_string(sh.h);
    h.screenshot("gallery-" + tag + ".png");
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
