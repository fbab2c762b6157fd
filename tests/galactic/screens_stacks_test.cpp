// A window opened from a docking window fills the screen by itself: neither
// the flight display nor the window beneath shows half cut around its frame
// (a title bar or a credits label above its own), and both come back when it
// closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/widgets/widgets.h"
#include "galactic/content/content_rows.h"
#include "galactic/session.h"
#include "galactic/windows/diplomacy.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/panels.h"
#include "galactic/windows/shipsales.h"
#include "galactic/windows/trade.h"
#include "galactic/windows/upgrades.h"
#include "galactic/windows/weapons.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {

// Opens each docking window with a second window above it and checks that nothing below is drawn
// half cut, then closes the two in reverse order so that each layer must come back in turn. A
// table of rows drives this test at every screen shape. A second test measures how long message
// panels stay when a window hides them. Both write the object to visit into
// gs().windows.objectSelect before they call a show function, because the docking windows take
// their object from there.
struct Stack {
  const char* name;
  // dockKind is matched against the content rows, selectAs is what goes into the selection. They
  // are separate enums, so a row has to name the same sort of object in both.
  galactic::ObjectKind dockKind;
  galactic::SelectionKind selectAs;
  const char* dock;
  void (*openDock)();
  const char* upper;
  void (*openUpper)();
};

constexpr auto PLANET = galactic::SelectionKind::planet, YARD = galactic::SelectionKind::shipyard;
const Stack STACKS[] = {
    {"trade", galactic::ObjectKind::planet, PLANET, "WIN_PLANET", galactic::showPlanetWindow, "WIN_TRADE",
     galactic::showWindowTrade},
    {"diplomacy", galactic::ObjectKind::planet, PLANET, "WIN_PLANET", galactic::showPlanetWindow, "WIN_DIPLOMACY",
     galactic::showWindowDiplomacy},
    {"shipsales", galactic::ObjectKind::shipyard, YARD, "WIN_SHIPYARD", galactic::showWindowShipyard,
     "WIN_SHIP_SALES", galactic::showWindowShipSales},
    {"upgrades", galactic::ObjectKind::shipyard, YARD, "WIN_SHIPYARD", galactic::showWindowShipyard,
     "WIN_SHIP_UPGRADES", galactic::showWindowShipUpgrades},
    {"weapons", galactic::ObjectKind::shipyard, YARD, "WIN_SHIPYARD", galactic::showWindowShipyard, "WIN_SHIP",
     galactic::showWindowShipWeapons},
    {"repair", galactic::ObjectKind::shipyard, YARD, "WIN_SHIPYARD", galactic::showWindowShipyard, "WIN_REPAIR",
     galactic::showWindowRepair},
};

class ScreensStacks : public ScreensFixture, public ::testing::WithParamInterface<Shape> {};

// All rows share one session, so a row must end with both of its windows gone before the next one
// starts.
TEST_P(ScreensStacks, TheUpperWindowShowsAloneAndTheOthersComeBack) {
  Shape sh = GetParam();
  playAs(sh);
  for (const Stack& st : STACKS) {
    SCOPED_TRACE(st.name);
    // The loop has no break: when a sector holds several objects of the kind, the last one is
    // selected.
    for (const auto& r : gs().content->tables().sectors)
      if (r.sector == galactic::currentSector() && r.kind == st.dockKind)
        gs().windows.objectSelect = {st.selectAs, r.id};
    st.openDock();
    h->step(2);
    ASSERT_TRUE(gui::exists(st.dock));
    st.openUpper();
    h->advance(600);
    ASSERT_TRUE(gui::exists(st.upper));
    auto top = gui::bounds(st.upper);
    ASSERT_TRUE(top);
    // ADD_FAILURE does not stop the loop, so one run lists every piece that is cut.
    for (const auto& part : {gs().sector.GuiGroup, gs().sector.radarGroup})
      for (const auto& cut : cutByWindow(part, *top)) ADD_FAILURE() << cut << " of the flight display peeks out";
    for (const auto& cut : cutByWindow(h->find(st.dock), *top)) ADD_FAILURE() << cut << " of " << st.dock << " peeks out";
    shot(std::string("stack_") + st.name, sh);

    // The upper window goes first. Closing it may bring back only the docking window, while the
    // flight display has to wait for the second close.
    gui::destroy(st.upper);
    h->step(2);
    EXPECT_TRUE(gui::isVisible(st.dock)) << st.dock << " shows again once " << st.upper << " closes";
    EXPECT_FALSE(gs().sector.GuiGroup->isVisible) << "the docking window still fills the screen";
    gui::destroy(st.dock);
    h->step(2);
    EXPECT_TRUE(gs().sector.GuiGroup->isVisible) << "the flight display shows again once the docking window closes";
    EXPECT_TRUE(gui::isVisible("lblCredit"));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensStacks, ::testing::ValuesIn(SHAPES),
                         [](const auto& i) { return shapeName(i.param); });

// A message panel lives in the flight display: behind a screen-filling
// window its time stands still, so the player reads it in full once the
// window closes. The first panel (5 s) shows 2 s before the window opens;
// the second (4 s) arrives behind it.
class ScreensPanelsBehindWindows : public ScreensFixture {};

// The first panel has 5 s and uses 2 s before the window opens, so 3 s remain. The second has all
// of its 4 s left.
TEST_F(ScreensPanelsBehindWindows, AMessageHiddenByAWindowShowsItsWholeTimeAfter) {
  bootAs({1138, 640});
  // Out of the training sector, whose second welcome would come meanwhile.
  settings()["sector"] = 2;
  // The visit starts in the sector held by the settings, so the sector has to be written before
  // this call.
  play();
  galactic::closeCharacterWindow();
  galactic::closeCharacterWindow2();
  for (const auto& r : gs().content->tables().sectors)
    if (r.sector == galactic::currentSector() && r.kind == galactic::ObjectKind::planet)
      gs().windows.objectSelect = {galactic::SelectionKind::planet, r.id};
  const std::string first = "Hold position, pilot.", second = "Convoy inbound.";
  // Gives an empty string once the text widget is gone, so a closed panel simply compares unequal
  // to its message.
  auto showing = [&](const char* text) { return gui::exists(text) ? gui::caption(text) : std::string(); };
  galactic::showCharacterWindow(1, first);
  h->advance(2000);
  galactic::showPlanetWindow();
  h->step(2);
  ASSERT_FALSE(gs().sector.GuiGroup->isVisible);
  galactic::showCharacterWindow(2, second);
  ASSERT_EQ(showing("TXT_MESSAGE2"), second);
  // 12 s is more than both panels' times together, so a clock that ran on behind the window would
  // have ended both.
  h->advance(12000);
  EXPECT_EQ(showing("TXT_MESSAGE"), first) << "the first panel ran out behind the window";
  EXPECT_EQ(showing("TXT_MESSAGE2"), second) << "the second panel ran out unseen";
  galactic::closeWindowPlanet();
  h->step();
  ASSERT_TRUE(gs().sector.GuiGroup->isVisible);
  EXPECT_TRUE(h->find("WIN_CHAR") && h->find("WIN_CHAR")->isShown());
  EXPECT_TRUE(h->find("WIN_CHAR2") && h->find("WIN_CHAR2")->isShown());
  // The first panel has now shown 2 + 2.8 = 4.8 s of its 5.
  h->advance(2800);
  EXPECT_EQ(showing("TXT_MESSAGE"), first) << "3 s were left of the first";
  // Now the first stands at 5.2 s and is over, the second at 3.2 s of 4.
  h->advance(400);
  EXPECT_NE(showing("TXT_MESSAGE"), first);
  EXPECT_EQ(showing("TXT_MESSAGE2"), second) << "the second has its whole 4 s";
  // This brings the second to 4.2 s, just past its end.
  h->advance(1000);
  EXPECT_NE(showing("TXT_MESSAGE2"), second);
}

}  // namespace
