// A galactic career played from the hub as a pilot plays it: into the start
// sector, a trade run between two of its ports at a profit, a hop across the
// sector by the chart's warp, a jump through a gate arriving beside the gate
// back, a hostile planet's defences fought down until it surrenders and the
// sector is free, a job from that sector's board flown to its reward, then
// save and exit from the orders window, the hub, and the same sector, hold,
// credits and freedom found again.
#include "road/galactic_road.h"

#include "engine/format.h"
#include "galactic/travel/warp.h"
#include "galactic/windows/trade_rules.h"

using roadtest::GalacticRoad;

class ScenarioGalacticCareer : public GalacticRoad {
protected:
  galactic::GalacticObject* named(const std::string& name) {
    for (auto& o : gs().sector.starbases)
      if (o && o->alive() && o->id > 0)
        if (auto* r = gs().content->mapObject(galactic::currentSector(), o->id); r && r->name == name) return o.get();
    return nullptr;
  }
  galactic::GalacticObject* gateTo(int sector) {
    for (auto& o : gs().sector.starbases)
      if (o && o->alive() && o->type == galactic::Kind::wormhole && o->id == sector) return o.get();
    return nullptr;
  }
  double credits() { return frame::checkedNumber(frame::app().mySettings, "credits", 0, -1e15, 1e15); }
  double speed() { return std::abs(gs().ship.playerVelX) + std::abs(gs().ship.playerVelY); }
  // A tap on the object where it shows on screen.
  void tapOnMap(const galactic::GalacticObject& o) {
    auto b = o.sprite->contentBounds();
    ASSERT_TRUE(b) << galactic::wordOf(o.type) << " is not on screen";
    h->tap(b->x + b->w / 2, b->y + b->h / 2);
  }
  // Flies into the object's ring until it is selected, lets the ship drift
  // to a stop and taps it: the docking request, the glide in, the window.
  void dockAt(galactic::GalacticObject& o, const std::string& window) {
    ASSERT_TRUE(flyUntil(*o.pos(), [&] {
      return gs().windows.objectSelect.id == o.id && dist(ship(), *o.pos()) < 900;
    }, 180000)) << "never came into " << galactic::wordOf(o.type) << " " << o.id << "'s ring";
    h->runUntil([&] { return speed() < 6; }, 20000, "the ship to slow down");
    answerNotices();
    tapOnMap(o);
    h->runUntil([&] { return gui::exists(window); }, 5000, window);
    h->advance(600);
    // A ship that comes in damaged is offered the yard's repairs first; the pilot takes them.
    if (gui::exists("WIN_REPAIR")) {
      harness::tapWidget(*h, "CMD_REPAIRS");
      h->advance(600);
      answerNotices();
    }
  }
  // The slider pushed to its right end, as a finger drags it.
  void slideToTheEnd(const std::string& slider) {
    auto b = harness::widgetBounds(*h, slider);
    ASSERT_TRUE(b);
    h->drag(b->x + 4, b->y + b->h / 2, b->x + b->w + 40, b->y + b->h / 2, 8);
  }
};

TEST_F(ScenarioGalacticCareer, FromTheHubThroughTradeWarpGateLiberationAndAJobToSaveAndReturn) {
  toHub();
  // A new pilot picks the easy difficulty in the settings first.
  harness::tapCell(*h, "BAR1", 4);
  settle("settings");
  harness::tapWidget(*h, "diff1");
  harness::tapCell(*h, "SBAR1", 1);
  settle("shipselect");
  ASSERT_EQ(frame::textKey(*frame::loadTable2("st2.json"), "difficulty"), "easy");
  h->advance(2500);
  intoGalacticPlay();
  ASSERT_FALSE(HasFatalFailure());
  auto& s = gs();
  ASSERT_EQ(galactic::currentSector(), 1);
  h->screenshot("career-start.png");

  // ---- fly in the start sector ----
  const auto start = ship();
  flyUntil({start.x + 3000, start.y}, [&] { return dist(ship(), start) > 1500; }, 60000);
  EXPECT_GT(dist(ship(), start), 1500) << "the joystick flies the ship";

  // ---- a trade run: the spire's stock sold where it fetches more ----
  // Commodity 12 costs 59 at the spire and fetches 73 at Skisune: with the
  // tariff both ways, 64.9 a unit bought and 65.7 a unit sold.
  auto* spire = named("Gathivel Spire");
  auto* skisune = named("Skisune");
  ASSERT_TRUE(spire && skisune);
  const auto* buyRow = s.content->tradeRowFor(spire->id);
  const auto* sellRow = s.content->tradeRowFor(skisune->id);
  ASSERT_TRUE(buyRow && sellRow);
  ASSERT_LT(buyRow->price(12), 0) << "the spire sells it";
  ASSERT_GT(sellRow->price(12) * 0.9, -buyRow->price(12) * 1.1) << "Skisune pays more than it costs";
  dockAt(*spire, "WIN_PLANET");
  ASSERT_FALSE(HasFatalFailure());
  // An emergency repair for the fights ahead, up to what the ship carries.
  harness::tapWidget(*h, "CMD_SHIELD_REPAIR");
  h->step();
  answerNotices();
  const double creditsBefore = credits();
  harness::tapWidget(*h, "CMD_TRADE");
  h->advance(600);
  ASSERT_TRUE(gui::exists("WIN_TRADE"));
  int row = 0;
  for (int k = 1; k <= 12; ++k) row += buyRow->price(k) < 0;
  harness::tapRow(*h, "LST_PLANET", row);
  slideToTheEnd("sliderQuantity");
  const double bought = std::stod(gui::caption("lblQuantity"));
  EXPECT_GT(bought, 1);
  harness::tapWidget(*h, "CMD_BUYSELL");
  h->screenshot("career-bought.png");
  EXPECT_EQ(galactic::holdInUse(frame::app().myCargo), bought);
  tapWindowClose("WIN_TRADE");
  h->step();
  tapWindowClose("WIN_PLANET");
  h->step();

  dockAt(*skisune, "WIN_PLANET");
  ASSERT_FALSE(HasFatalFailure());
  harness::tapWidget(*h, "CMD_TRADE");
  h->advance(600);
  harness::tapRow(*h, "LST_CARGO", 1);
  slideToTheEnd("sliderQuantity");
  harness::tapWidget(*h, "CMD_BUYSELL");
  h->screenshot("career-sold.png");
  EXPECT_TRUE(frame::app().myCargo.empty()) << "the whole lot sold";
  EXPECT_GT(credits(), creditsBefore) << "the run made a profit";
  // A few units of the planet's first good go along for the rest of the road.
  harness::tapRow(*h, "LST_PLANET", 1);
  harness::tapWidget(*h, "CMD_BUYSELL");
  ASSERT_EQ(frame::app().myCargo.size(), 1u);
  const frame::Table bought2 = frame::app().myCargo;
  tapWindowClose("WIN_TRADE");
  h->step();
  tapWindowClose("WIN_PLANET");
  h->step();

  // ---- across the sector by the chart's warp, to the gate to Tamsel (4) ----
  auto* gate = gateTo(4);
  ASSERT_TRUE(gate);
  flyUntil({ship().x - 400, ship().y}, [&] { return !gs().ship.docked; }, 5000);
  h->runUntil([&] { return speed() < 1; }, 20000, "the ship to stop");
  h->tapObject("radar");
  h->step();
  ASSERT_TRUE(gui::exists("WIN_CHART"));
  h->advance(400);
  // The gate sits at the chart's foot, under its warp button: the pilot
  // picks the station above it and flies the rest.
  auto* station = named("Spacers Rest");
  ASSERT_TRUE(station);
  int slot = 0;
  for (size_t i = 0; i < s.sector.starbases.size(); ++i)
    if (s.sector.starbases[i].get() == station) slot = int(i + 1);  // icons count slots from 1
  // The chart's view takes the touch and names the icon under it.
  auto icon = gui::bounds("b" + std::to_string(slot));
  ASSERT_TRUE(icon);
  h->tap(icon->x + icon->w / 2, icon->y + icon->h / 2);
  h->screenshot("career-chart.png");
  harness::tapWidget(*h, "CMD_WARP");
  h->runUntil([] { return !galactic::warpUnderWay(); }, 20000, "the warp to end");
  h->advance(500);
  EXPECT_LT(dist(ship(), *station->pos()), 3000) << "the warp crossed the sector";

  // ---- through the gate: Tamsel, beside its gate back ----
  flyUntil(*gate->pos(), [&] { return dist(ship(), *gate->pos()) < 900; }, 60000);
  h->runUntil([&] { return speed() < 6; }, 20000, "the ship to slow down");
  answerNotices();
  tapOnMap(*gate);
  h->runUntil([] { return galactic::currentSector() == 4 && galactic::session().play.listening; }, 10000, "Tamsel");
  h->advance(500);
  answerNotices();
  ASSERT_EQ(galactic::currentSector(), 4);
  auto* back = gateTo(1);
  ASSERT_TRUE(back);
  EXPECT_LT(dist(ship(), *back->pos()), 450) << "arrived beside the gate back";
  h->screenshot("career-tamsel.png");

  // ---- Genael's defences down until it surrenders, every raider gone: Tamsel is free ----
  auto* genael = named("Genael");
  ASSERT_TRUE(genael);
  ASSERT_EQ(genael->friendly, 3) << "Genael starts hostile";
  ASSERT_GT(s.sector.hostilePlanets, 0);
  flyUntil(*genael->pos(), [&] { return genael->friendly == 4; }, 120000);
  EXPECT_EQ(genael->friendly, 4) << "flying in provokes its defences";
  fightUntil([&] { return genael->friendly == 2; }, 600000);
  ASSERT_EQ(genael->friendly, 2) << "Genael surrendered; lost " << s.play.theygotme << " hull " << s.ship.shiphull
                                  << " shields " << s.ship.shields << " enemies " << s.sector.totalenemy << " at " << h->rt().nowMs();
  h->screenshot("career-surrender.png");
  fightUntil([&] { return s.sector.totalenemy == 0 && s.sector.hostilePlanets == 0; }, 600000);
  h->advance(1000);
  answerNotices();
  ASSERT_FALSE(s.play.theygotme) << "the ship was lost in the fight";
  EXPECT_EQ(frame::SettingsView(frame::app().mySettings).perObject("unlockedSystems", 4), 1) << "Tamsel is free";
  EXPECT_EQ(frame::SettingsView(*frame::loadTable2("st2.json")).perObject("unlockedSystems", 4), 1) << "and saved so";

  // ---- a job from the board of a freed sector: the liner's pods, flown home for the reward ----
  dockAt(*genael, "WIN_PLANET");
  ASSERT_FALSE(HasFatalFailure());
  // The turrets fight to the end, so the ship comes in damaged: the
  // repair offer stands over the planet's window until it is answered.
  if (gui::exists("WIN_REPAIR")) {
    harness::tapWidget(*h, "CMD_REPAIRS");
    h->step();
    harness::tapWidget(*h, "WIN_MESSAGE:1");
    h->step();
  }
  harness::tapWidget(*h, "CMD_MISSIONS");
  h->step();
  ASSERT_TRUE(gui::exists("WIN_JOBS")) << "a freed sector offers jobs";
  int job = 0, n = 0;
  for (auto& m : s.content->tables().missions)
    if (m.offered() && (++n, m.id == 1003)) job = n;
  ASSERT_GT(job, 0);
  harness::tapRow(*h, "LST_WEAPONS", job);
  harness::tapWidget(*h, "CMD_ACCEPT");
  h->advance(600);
  ASSERT_EQ(s.mission.missionID, 1003);
  ASSERT_TRUE(gui::exists("WIN_MISSIONS"));
  h->screenshot("career-briefing.png");
  tapWindowClose("WIN_MISSIONS");
  h->step();
  answerNotices();
  const double beforeJob = credits();
  const double reward = s.content->missionById(1003)->reward;
  auto nextPod = [&]() -> galactic::GalacticObject* {
    for (auto& o : s.sector.starbases)
      if (o && o->alive() && o->type == galactic::Kind::missionCargo) return o.get();
    return nullptr;
  };
  flyUntil({ship().x + 400, ship().y}, [&] { return !s.ship.docked; }, 5000);
  while (auto* pod = nextPod()) {
    if (HasFatalFailure() || s.mission.missionStep != 1) break;
    const auto where = *pod->pos();
    flyUntil(where, [&] { return !pod->alive() || s.mission.missionStep != 1; }, 180000);
    ASSERT_FALSE(pod->alive() && s.mission.missionStep == 1) << "a pod never came aboard: " << dist(ship(), where) << " items " << s.mission.missionStepItems << " pod at " << where.x << "," << where.y << " dead " << pod->isdead << " step " << s.mission.missionStep;
  }
  EXPECT_EQ(s.mission.missionStep, 2) << "with every pod aboard the way home begins";
  flyUntil(*genael->pos(), [&] { return s.mission.missionID == 0; }, 240000);
  answerNotices();
  EXPECT_EQ(s.mission.missionID, 0) << "the job is done";
  h->advance(3000);
  EXPECT_GE(credits(), beforeJob + reward) << "and paid";
  h->screenshot("career-job-done.png");

  const auto at = ship();
  const double money = credits();
  const frame::Table hold = frame::app().myCargo;

  // ---- save and exit from the orders window, the hub, and back ----
  orders("CMD_SaveExit");
  settle("shipselect", 6000);
  EXPECT_FALSE(galactic::hasSession());
  h->advance(2500);
  intoGalacticPlay();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(galactic::currentSector(), 4);
  EXPECT_LT(dist(ship(), at), 2) << "the ship where it was saved";
  EXPECT_EQ(frame::app().myCargo, hold) << "the hold as it was";
  EXPECT_EQ(hold, bought2) << "the goods bought at Skisune are still aboard";
  EXPECT_EQ(credits(), money);
  EXPECT_EQ(frame::PlayerRecords::fresh(frame::Record::cargo), hold) << "the hold as saved";
  EXPECT_EQ(gs().sector.totalenemy, 0) << "no raiders in a freed sector";
  EXPECT_EQ(gs().sector.hostilePlanets, 0);
  auto* again = named("Genael");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->friendly, 2) << "Genael stays surrendered";
  h->screenshot("career-back.png");
}
