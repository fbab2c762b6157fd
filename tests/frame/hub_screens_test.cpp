// The hub, the mode choice and the help screen drawn at the four screen
// shapes, with nothing overlapping on the hub.
#include "frame/hub_fixture.h"

namespace {

using hubtest::HubFixture;

// One run of the suite: the pixel size of the screen and the language of the device, both handed
// to the harness options before the game starts.
struct Shape {
  int w, h;
  const char* lang;
};

class ScenarioFrameHubScreens : public HubFixture, public ::testing::WithParamInterface<Shape> {};

// Gives for example "1024x768-de", used in the screenshot names and, with the hyphen replaced, as
// the name of the test case.
std::string tag(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h) + "-" + s.lang; }

// The comparisons are strict, so two boxes that share just an edge, one ending at x 100 and the
// other starting there, don't count as overlapping.
bool overlap(const eng::RectF& a, const eng::RectF& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST_P(ScenarioFrameHubScreens, HubChoiceAndHelp) {
  Shape s = GetParam();
  harness::Options o;
  o.pixelWidth = s.w;
  o.pixelHeight = s.h;
  o.device.language = s.lang;
  start(o);
  h->advance(2500);  // the ship has glided in
  h->screenshot("hub-" + tag(s) + ".png");

  // The bar, the header, the figure labels and the ship keep clear of each other.
  auto bar = gui::bounds("BAR1");
  ASSERT_TRUE(bar);
  auto ship = h->find("ship2")->contentBounds();
  ASSERT_TRUE(ship);
  std::vector<std::string> labels = {"lblEnergy", "lblShields", "lblWarp",  "lblTorpedoes", "lblLances",
                                     "lblRate",   "lblBattleComp", "lblImpulse", "lblRange", "lblCargo"};
  for (auto& n : labels) {
    auto b = gui::bounds(n);
    ASSERT_TRUE(b) << n;
    EXPECT_FALSE(overlap(*b, *bar)) << n << " runs into the menu bar";
    EXPECT_LE(b->right(), h->rt().content().width) << n;
    for (const char* arrow : {"btnLeft", "btnRight"}) EXPECT_FALSE(overlap(*b, *gui::bounds(arrow))) << n << " " << arrow;
  }
  EXPECT_LE(ship->bottom(), bar->y) << "the ship sits above the bar";
  for (const char* top : {"lblPrestige", "lblCredits", "lblCrystals"})
    for (const char* left : {"cmdFleet", "lblName", "lblFleet"})
      EXPECT_FALSE(overlap(*gui::bounds(top), *gui::bounds(left))) << top << " " << left;

  // The fleet notice and the exit box, each centred and closed again.
  tapWidget("cmdFleet");
  h->screenshot("fleet-notice-" + tag(s) + ".png");
  tapWidget("WIN_MESSAGE:1");
  h->key("back");
  // The exit box fades in, so the wait lets the screenshot show it fully drawn.
  h->advance(600);
  h->screenshot("exit-" + tag(s) + ".png");
  tapWidget("WIN_EXIT:2");

  tapCell("BAR1", 7);
  // The hub flies its ship out before the choice appears, so this wait gets a longer limit than
  // the default 2000 ms.
  settle("choose", 3000);
  h->screenshot("choose-" + tag(s) + ".png");
  // BACK returns to the hub, whose bar is needed for the help entry below.
  tapCell("MBAR1", 1);
  settle("shipselect");

  tapCell("BAR1", 6);
  settle("help");
  h->screenshot("help-" + tag(s) + ".png");
  auto hb = gui::bounds("HBAR1");
  ASSERT_TRUE(hb);
}

// Four sizes run in English and in Japanese, and 1024x768 also in German, which makes nine cases.
INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioFrameHubScreens,
                         ::testing::Values(Shape{960, 540, "en"}, Shape{1138, 640, "en"}, Shape{1024, 768, "en"},
                                           Shape{1920, 1080, "en"}, Shape{960, 540, "ja"}, Shape{1138, 640, "ja"},
                                           Shape{1024, 768, "ja"}, Shape{1920, 1080, "ja"}, Shape{1024, 768, "de"}),
                         [](const auto& info) {
                           std::string n = tag(info.param);
                           // GoogleTest does not accept a hyphen in the name of a parameterised
                           // case, so "1024x768-de" becomes "1024x768_de".
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
