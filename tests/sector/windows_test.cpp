// The chart, bridge and help windows of sector play: their gates, their
// contents and what closing them leaves behind.
#include "sector/sector_fixture.h"

#include "frame/records.h"
#include "harness/golden.h"
#include "harness/widget_harness.h"
#include "sector/windows/bridge.h"
#include "sector/windows/chart.h"
#include "sector/windows/notices.h"
#include "sector/world/quadrants.h"

using sectortest::SectorFixture;

namespace {
// Opens the chart, bridge, help and notice windows during real play and checks them through their
// widgets and the flags in the sector state. Most tests start a mission with play(), open a window
// by calling its function, then tap widgets by name as a player would. The state flags and the
// handler flags in res() show what a window blocks while open and what closing it gives back. The
// golden test compares pictures of the same windows, and the last test measures the help lines on
// several screen shapes.
bool sameColour(const eng::Color& a, const eng::Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Builds a chart widget's name from column and row, so column 3, row 7 is "c37". Each number
// becomes one character, so both must be 0 to 9.
std::string cell(int c, int r) { return {'c', char('0' + c), char('0' + r)}; }
}  // namespace

class ScenarioSectorServicesWindows : public SectorFixture {};

TEST_F(ScenarioSectorServicesWindows, BridgeOpensOnlyWithoutBlockingFlagsAndWithFiftyEnergy) {
  play(1);
  auto& s = st();
  struct Gate {
    const char* what;
    // A pointer to member lets each row name the one flag it raises; nullptr raises none and
    // leaves the energy to decide.
    bool sector::SectorState::*flag;
    double energy;
    bool opens;
  };
  // 49 and 50 stand on either side of the energy limit. The flag rows have 5000, so only the flag
  // can refuse. The last two rows show flags that do not block the bridge.
  const Gate gates[] = {{"energy 49", nullptr, 49, false},
                        {"energy 50", nullptr, 50, true},
                        {"tractor", &sector::SectorState::tractor, 5000, false},
                        {"black hole", &sector::SectorState::holecollision, 5000, false},
                        {"warp", &sector::SectorState::warpdrive, 5000, false},
                        {"ended", &sector::SectorState::theend, 5000, false},
                        {"ship lost", &sector::SectorState::theygotme, 5000, false},
                        {"notice showing", &sector::SectorState::smessage, 5000, true},
                        {"chart open", &sector::SectorState::showchart, 5000, true}};
  for (auto& g : gates) {
    SCOPED_TRACE(g.what);
    s.energy = g.energy;
    if (g.flag) s.*g.flag = true;
    EXPECT_EQ(sector::showWindowCommands(), g.opens);
    EXPECT_EQ(gui::exists("WIN_COMMANDS"), g.opens);
    // Map taps are held off even when the bridge refuses to open, so the tap that asked for it
    // does not also act on the map.
    EXPECT_TRUE(s.tapfirst);
    // The flag comes down before the bridge is closed, so closing runs in ordinary play and the
    // next row starts without it.
    if (g.flag) s.*g.flag = false;
    if (g.opens) sector::closeWindowCommand();
    // Refused or closed, map taps work again 500 ms later.
    h->advance(550);
    EXPECT_FALSE(s.tapfirst);
    // Both window flags are lowered whatever opening and closing did to them, so no row depends on
    // the one before.
    s.showchart = s.smessage = false;
  }
}

TEST_F(ScenarioSectorServicesWindows, BridgeDetachesTheControlsOfItsModeOnly) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // The mode is set before play starts. As the checks below show, mode 0 listens to joystick and
    // fire, mode 1 to the joystick alone and mode 2 to map taps.
    frame::app().mySettings["taptofire"] = mode;
    play(1);
    // Fetched again in each pass, because the pass before removed its scene.
    auto* r = sector::res();
    sector::showWindowCommands();
    EXPECT_FALSE(r->joystickListening);
    EXPECT_FALSE(r->fireListening);
    EXPECT_EQ(r->mapTapListening, mode == 2) << "tap-to-move is not a handler the bridge detaches";
    EXPECT_TRUE(st().showcommands);
    harness::tapWidget(*h, "CMD_END");
    // Closing must attach only what the mode uses. Attaching both everywhere would give mode 1 a
    // fire handler and mode 2 a joystick as well.
    EXPECT_EQ(r->joystickListening, mode <= 1);
    EXPECT_EQ(r->fireListening, mode == 0);
    EXPECT_FALSE(st().showcommands);
    sector::removeScene();
    h->step(2);
  }
}

TEST_F(ScenarioSectorServicesWindows, SaveShowsItsNoticeAndTheBridgeCloseLeavesItsFlag) {
  play(1);
  sector::showWindowCommands();
  // Despite its name, this button saves the game: it closes the bridge, writes the save and shows
  // the notice.
  harness::tapWidget(*h, "CMD_PAUSE");
  EXPECT_FALSE(gui::exists("WIN_COMMANDS"));
  ASSERT_TRUE(gui::exists("WIN_MESSAGE"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Game Saved.");
  EXPECT_TRUE(st().smessage) << "a second notice would open under this one";
  // While smessage is up a new notice is refused, not queued, and the first caption stays.
  EXPECT_FALSE(sector::showMessage("another"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Game Saved.");
  EXPECT_TRUE(frame::loadTable2("1stplayer.json"));
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  EXPECT_FALSE(st().smessage);
}

TEST_F(ScenarioSectorServicesWindows, GalacticMapAndShowChartLeaveTheBridgeOpen) {
  play(1);
  sector::showWindowCommands();
  // CMD_DES is the button that opens the chart, and CMD_END2 closes it again. CMD_CHART only
  // brings up a notice.
  harness::tapWidget(*h, "CMD_DES");
  EXPECT_TRUE(gui::exists("WIN_CHART"));
  harness::tapWidget(*h, "CMD_END2");
  EXPECT_FALSE(gui::exists("WIN_CHART"));
  EXPECT_TRUE(gui::exists("WIN_COMMANDS"));
  harness::tapWidget(*h, "CMD_CHART");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Galactic Map not available");
  EXPECT_TRUE(gui::exists("WIN_COMMANDS"));
}

TEST_F(ScenarioSectorServicesWindows, ExitLeavesAnEarlierSaveAndHelpPausesPlay) {
  play(1);
  auto& s = st();
  sector::showWindowCommands();
  harness::tapWidget(*h, "CMD_HLP");
  EXPECT_FALSE(gui::exists("WIN_COMMANDS"));
  ASSERT_TRUE(gui::exists("WIN_HELP"));
  EXPECT_TRUE(s.pausemap);
  EXPECT_EQ(gui::caption("lblHelp9"), "Chart: Q [1:2:3] - 1 = Enemies, 2 = Starbases, 3 = Planets");
  h->advance(600);
  harness::tapWidget(*h, "CMD_HELPW");
  EXPECT_FALSE(s.pausemap);
  EXPECT_FALSE(gui::exists("WIN_HELP"));

  sector::showWindowCommands();
  // Makes the earlier save that leaving must not touch.
  harness::tapWidget(*h, "CMD_PAUSE");
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  auto before = frame::loadTable2("1stplayer.json");
  ASSERT_TRUE(before);
  // Changes the state after the save, so that a save made on exit would differ from the one read
  // into before.
  s.energy = 1234;
  sector::showWindowCommands();
  harness::tapWidget(*h, "CMD_Exit");
  h->step(3);
  EXPECT_EQ(h->currentScene(), "shipselect");
  EXPECT_EQ(frame::loadTable2("1stplayer.json"), before);
}

TEST(UnitSectorServicesBridge, BackdropNumberByMission) {
  // Backdrops repeat every 15 missions up to 60, so 16 gives 1 and 60 gives 15. From 61 on the
  // number is the mission less 45: 61 gives 16 and 76 gives 31. Mission 0 reads as 1.
  const std::pair<int, int> cases[] = {{1, 1}, {15, 15}, {16, 1}, {30, 15}, {31, 1}, {46, 1},
                                       {60, 15}, {61, 16}, {75, 30}, {76, 31}, {0, 1}};
  for (auto [m, n] : cases) EXPECT_EQ(sector::bridgeBackdrop(m), n) << "mission " << m;
}

TEST_F(ScenarioSectorServicesWindows, ChartCellsShowTheCountsOfChartedQuadrantsAndStarbases) {
  play(5);
  auto& s = st();
  ASSERT_TRUE(st().player->position());
  sector::showWindowChart();
  ASSERT_TRUE(gui::exists("WIN_CHART"));
  auto k = sector::chartCounts();
  int enemies = 0, bases = 0, planets = 0;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) {
      // Widget names count quadrants from 1, the count arrays from 0.
      size_t i = size_t(c - 1), j = size_t(r - 1);
      enemies += k.enemies[i][j], bases += k.starbases[i][j], planets += k.planets[i][j];
      // A quadrant with a starbase shows its counts even when it was never charted.
      bool shown = s.chart[i][j] == 1 || k.starbases[i][j] > 0;
      std::string want = shown ? std::to_string(k.enemies[i][j]) + " " + std::to_string(k.starbases[i][j]) + " " +
                                     std::to_string(k.planets[i][j])
                               : "  :  :  ";
      EXPECT_EQ(gui::caption(cell(c, r)), want) << cell(c, r);
    }
  int liveEnemies = 0, livePlanets = 0;
  for (auto& e : s.enemy) liveEnemies += e->alive();
  // The planets list also holds black holes, which the chart does not count as planets.
  for (auto& p : s.planets) livePlanets += p->alive() && p->kind == sector::Kind::Planet;
  // Equal totals over the 64 cells mean that no live object is left out or counted in two
  // quadrants.
  EXPECT_EQ(enemies, liveEnemies);
  EXPECT_EQ(bases, int(s.starbases.size()));
  EXPECT_EQ(planets, livePlanets);
  // Index 0 is the header: "c30" heads column 3 and "c07" heads row 7.
  EXPECT_EQ(gui::caption("c30"), "3");
  EXPECT_EQ(gui::caption("c07"), "7");
  // The ship's own cell is outlined white and warping there stays disabled.
  s.qx = k.shipX, s.qy = k.shipY;
  auto own = gui::border(cell(s.qx, s.qy));
  ASSERT_TRUE(own);
  EXPECT_TRUE(sameColour(own->outline, eng::Color{1, 1, 1, 1}));
  EXPECT_FALSE(harness::widgetEnabled(*h, "CMD_WARP"));
  // Choosing the ship's own quadrant as destination must not enable the warp button.
  sector::setDestination(s.qx, s.qy);
  EXPECT_FALSE(harness::widgetEnabled(*h, "CMD_WARP"));
  // Takes the next column, or column 7 from the last one, so the choice stays on the chart and is
  // never the ship's own.
  int other = s.qx == 8 ? 7 : s.qx + 1;
  sector::setDestination(other, s.qy);
  EXPECT_TRUE(harness::widgetEnabled(*h, "CMD_WARP"));
  EXPECT_TRUE(sameColour(gui::border(cell(other, s.qy))->outline, sector::CHART_MARKER));
  EXPECT_TRUE(sameColour(gui::border(cell(s.qx, s.qy))->outline, eng::Color{1, 1, 1, 1}));
}

TEST_F(ScenarioSectorServicesWindows, AfterTheBossArrivesEveryQuadrantWithEnemiesIsRedChartedOrNot) {
  play(5);
  auto& s = st();
  // With nothing charted, the red below can come only from the boss flag.
  s.chart = {};
  s.thebehemoth = true;
  sector::showWindowChart();
  auto k = sector::chartCounts();
  sector::showWindowCommands();
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) {
      size_t i = size_t(c - 1), j = size_t(r - 1);
      // Starbase quadrants are skipped because they show their counts uncharted, which would fail
      // the caption check below.
      if (k.enemies[i][j] == 0 || k.starbases[i][j] > 0) continue;
      auto b = gui::border(cell(c, r));
      ASSERT_TRUE(b) << cell(c, r);
      EXPECT_TRUE(sameColour(b->fill, eng::Color{1, 0, 0, 0.5f}));
      // The red gives away that enemies are there, but not how many.
      EXPECT_EQ(gui::caption(cell(c, r)), "  :  :  ");
    }
}

class GoldenSectorServicesWindows : public SectorFixture {};

// One session walks through all four windows, so each picture also depends on the window before it
// having closed properly.
TEST_F(GoldenSectorServicesWindows, ChartBridgeAndHelp) {
  play(7);
  h->advance(5200);
  sector::showWindowChart();
  // A neighbouring quadrant is chosen so that the picture holds both the marker and the ship's own
  // outline.
  sector::setDestination(st().qx == 8 ? 7 : st().qx + 1, st().qy);
  h->advance(100);
  EXPECT_TRUE(harness::matchesGolden(*h, "sector-chart"));
  sector::closeWindowChart();
  sector::showWindowCommands();
  h->advance(100);
  EXPECT_TRUE(harness::matchesGolden(*h, "sector-bridge"));
  harness::tapWidget(*h, "CMD_HLP");
  h->advance(700);
  EXPECT_TRUE(harness::matchesGolden(*h, "sector-help"));
  harness::tapWidget(*h, "CMD_HELPW");
  sector::showWindowCommands();
  harness::tapWidget(*h, "CMD_MSG");
  h->advance(700);
  EXPECT_TRUE(harness::matchesGolden(*h, "sector-sendmessage"));
}

class ScenarioSectorHelpLayout : public sectortest::SectorFixture {
protected:
  // A fresh run at another screen shape, set up as the fixture sets up its own.
  void screen(int w, int hgt) {
    // The old run is destroyed before the new one is built. Assigning alone would build the new
    // harness first, and two would exist at once.
    h.reset();
    harness::Options o;
    o.pixelWidth = w;
    o.pixelHeight = hgt;
    h = std::make_unique<harness::Harness>(o);
    h->rt().setSystemTimeBase(sectortest::FIXED_CLOCK);
    frame::loadTranslations();
    frame::app().lang = "en";
    frame::setRankTitles();
    app::registerScenes();
    sector::registerSectorScenes();
    // An empty scene stands in for the result scene, and only if none is registered yet.
    if (!h->rt().scenes().isRegistered("missionend"))
      h->rt().scenes().registerScene("missionend", [] { return std::make_unique<eng::Scene>(); });
    frame::hubLoad();
  }
};

TEST_F(ScenarioSectorHelpLayout, LinesNeverOverlapAtAnyScreenShapeOrLanguage) {
  for (std::string lang : {"en", "fr", "ru"})
  for (auto [w, hgt] : {std::pair{960, 540}, {1138, 640}, {1024, 768}, {1920, 1080}}) {
    SCOPED_TRACE(lang + " " + std::to_string(w) + "x" + std::to_string(hgt));
    screen(w, hgt);
    // Must follow screen(), which sets the language back to English.
    frame::app().lang = lang;
    play(1);
    sector::showWindowCommands();
    harness::tapWidget(*h, "CMD_HLP");
    h->advance(600);
    for (int i = 1; i < 9; ++i) {
      auto a = gui::bounds("lblHelp" + std::to_string(i)), b = gui::bounds("lblHelp" + std::to_string(i + 1));
      ASSERT_TRUE(a && b);
      EXPECT_LE(a->bottom(), b->y) << "line " << i << " runs into the next";
    }
    // Language and size are both in the name, so the 12 runs do not overwrite each other's
    // pictures.
    h->screenshot("help-" + lang + "-" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
  }
}
