// Galactic play as a player meets it: the scene opens with its start values
// and console, and leaving returns to the kept hub with nothing left behind.
#include "gplay_fixture.h"

#include "harness/widget_harness.h"

using gplaytest::GplayFixture;

class GoldenGalacticScene : public GplayFixture {};

TEST_F(GoldenGalacticScene, StartSectorAtFourScreenShapes) {
  struct Shape {
    int w, h;
  };
  for (Shape sh : {Shape{960, 540}, Shape{1138, 640}, Shape{1024, 768}, Shape{1920, 1080}}) {
    harness::Options o;
    o.pixelWidth = sh.w;
    o.pixelHeight = sh.h;
    boot(o);
    play();
    h->advance(500);
    h->screenshot("galactic-start-" + std::to_string(sh.w) + "x" + std::to_string(sh.h) + ".png");
  }
}
