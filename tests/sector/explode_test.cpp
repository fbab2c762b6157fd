// Kills and their counts, explosions, the ship's death with and without a
// starbase left, the win with and without the boss, the result record and
// the hand-over to the result scene.
#include "sector/combat_fixture.h"

#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "frame/file.h"
#include "frame/records.h"
#include "harness/widget_harness.h"
#include "sector/effects/particles.h"
#include "sector/missions/screens.h"

using sectortest::CombatFixture;
using sector::KillKind;

class ScenarioSectorCombatEnd : public CombatFixture {
protected:
  int handOvers = 0;
  // A result scene that counts its entries.
  void countResultScene() {
    h->rt().scenes().registerScene("missionend", [this] {
      ++handOvers;
      return std::make_unique<eng::Scene>();
    });
  }
};

TEST_F(ScenarioSectorCombatEnd, KillCountsTextsAndPodsByKindAndWeapon) {
  struct Case {
    const char* kind;
    KillKind how;
    int raiders, commanders, fleet, wraiths, crystals;
    const char* text;
  };
  const Case cases[] = {
      {"raider", KillKind::Torpedo, 1, 0, 0, 0, 0, "Enemy Destroyed!"},
      {"raider", KillKind::Mine, 1, 0, 0, 0, 0, ""},
      {"commander", KillKind::Ram, 0, 1, 0, 0, 0, "Commander Destroyed!"},
      {"fleetcommander", KillKind::Torpedo, 0, 0, 1, 0, 1, "Incredible!: Fleet Commander Destroyed!!!"},
      {"fleetcommander", KillKind::LanceTap, 0, 0, 1, 0, 0, "Incredible!: Fleet Commander Destroyed!!!"},
      {"wraith", KillKind::Supernova, 0, 0, 0, 1, 0, ""},
      {"raider", KillKind::BattleComputer, 1, 0, 0, 0, 0, ""},
      {"commander", KillKind::BattleComputer, 0, 1, 0, 0, 0, "Commander Destroyed!"},
      {"fleetcommander", KillKind::BattleComputer, 0, 0, 1, 0, 1, "Incredible!: Fleet Commander Destroyed!!!"},
      {"behemoth", KillKind::Lance, 1, 0, 0, 0, 0, ""},
  };
  emptySector(1);
  auto& s = st();
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind));
    gui::setCaption("cmd", "");
    s.raidersleft = 5;
    s.raidersdestroyed = s.commandersdestroyed = s.fleetcommandersdestroyed = s.wraithsdestroyed = 0;
    double crystals = frame::numKey(frame::app().mySettings, "crystals", 0);
    auto e = put(c.kind, 9000, 9000, 1000);
    sector::killEnemy(e->index, c.how);
    EXPECT_TRUE(e->isdead);
    EXPECT_FALSE(e->alive());
    EXPECT_EQ(s.raidersleft, std::string(c.kind) == "behemoth" ? 0 : 4);
    EXPECT_EQ(s.raidersdestroyed, c.raiders);
    EXPECT_EQ(s.commandersdestroyed, c.commanders);
    EXPECT_EQ(s.fleetcommandersdestroyed, c.fleet);
    EXPECT_EQ(s.wraithsdestroyed, c.wraiths);
    EXPECT_EQ(frame::numKey(frame::app().mySettings, "crystals", 0) - crystals, c.crystals);
    EXPECT_EQ(harness::widgetCaption(*h, "cmd"), c.text);
    sector::killEnemy(e->index, c.how);
    EXPECT_EQ(s.raidersdestroyed + s.commandersdestroyed + s.fleetcommandersdestroyed + s.wraithsdestroyed, 1)
        << "a dead enemy is not killed twice";
    h->advance(200);
  }

  // Pods: torpedo kills of commanders (40 % in missions 1 to 8), never of raiders.
  size_t pods0 = s.cargoes.size();
  for (int i = 0; i < 30; ++i) sector::killEnemy(put("raider", 9000, 9000)->index, KillKind::Torpedo);
  h->advance(600);
  EXPECT_EQ(s.cargoes.size(), pods0);
  for (int i = 0; i < 30; ++i) sector::killEnemy(put("commander", 9000, 9000)->index, KillKind::Torpedo);
  for (int i = 0; i < 30; ++i) sector::killEnemy(put("commander", 9000, 9000)->index, KillKind::LanceTap);
  h->advance(600);
  size_t pods = s.cargoes.size() - pods0;
  EXPECT_GT(pods, 3u);
  EXPECT_LT(pods, 21u);

  // The attacker of a starbase: only a torpedo kill counts it saved; the thanks come a second later.
  auto a = put("raider", 9000, 9000);
  s.starbasesAttackingEnemy = a->index;
  sector::killEnemy(a->index, KillKind::Torpedo);
  EXPECT_EQ(s.starbasesSaved, 1);
  EXPECT_EQ(s.starbasesAttackingEnemy, 0);
  h->advance(900);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  h->advance(200);
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
}

TEST_F(ScenarioSectorCombatEnd, ExplosionsPlayAndClearUnlessTheShipIsOutOfEnergy) {
  emptySector(1);
  auto& s = st();
  sector::explosion(8100, 8000);
  sector::tinyexplosion(8000, 8100);
  ASSERT_EQ(s.eTable.size(), 2u);
  EXPECT_TRUE(s.eTable[0]->position());
  h->advance(1100);
  EXPECT_FALSE(s.eTable[0]->position()) << "taken off the map when its animation ends";
  EXPECT_FALSE(s.eTable[1]->position());
  s.energy = 0;
  sector::explosion(8100, 8000);
  EXPECT_EQ(s.eTable.size(), 2u) << "nothing at energy 0";
  sector::tinyexplosion(8100, 8000);
  EXPECT_EQ(s.eTable.size(), 3u) << "hit flashes are not so limited";
}

TEST_F(ScenarioSectorCombatEnd, DeathWithAStarbaseLeftTeleportsAndRepairs) {
  emptySector(1);
  auto& s = st();
  auto base = put("starbase", 12000, 12000, 10000);
  s.damage[0] = 2;
  s.shieldsup = true;
  s.energy = -10;
  h->runUntil([&] { return s.theend; }, 3000, "the end of play");
  EXPECT_TRUE(s.exploded);
  EXPECT_EQ(s.casualties, 428);
  EXPECT_FALSE(s.win);
  h->advance(2600);
  EXPECT_FALSE(s.theend);
  EXPECT_TRUE(s.docked);
  EXPECT_DOUBLE_EQ(s.energy, s.maxenergy);
  EXPECT_EQ(s.damage[0], 0);
  EXPECT_FALSE(s.shieldsup);
  EXPECT_NEAR(ship().x, 12000, 1);
  EXPECT_FLOAT_EQ(s.player->alpha, 1);
  EXPECT_FALSE(s.pausemap);
  EXPECT_EQ(h->currentScene(), "startup");
  // The next death is handled again; with the base gone the mission is lost.
  sector::res()->tileMap->removeFromMap(base->sprite, true);
  s.energy = -1;
  h->runUntil([&] { return h->currentScene() == "missionend"; }, 8000, "the result scene");
  auto r = *frame::loadTable2("missionend.json");
  EXPECT_EQ(r["win"], false);
  EXPECT_EQ(r["exploded"], true);
  EXPECT_EQ(r["casualties"], 428);
}

// The ship dies with the joystick held, and a torpedo's contact destroys a
// starbase between the end of play and the teleport it promised.
class ScenarioSectorTeleport : public ScenarioSectorCombatEnd {
protected:
  const float HOLD_X = 90;  // the held joystick's push right, content units
  eng::Vec2 stick;

  void holdJoystick() {
    auto* r = sector::res();
    stick = {r->joystickBase->x, r->joystickBase->y};
    h->touch(stick.x, stick.y, eng::TouchPhase::Began, 4);
    h->touch(stick.x + HOLD_X, stick.y, eng::TouchPhase::Moved, 4);
  }
  // A torpedo of the ship's on the base: the physics delivers the contact.
  void torpedoOn(const sector::ObjPtr& base) {
    auto& s = st();
    auto* r = sector::res();
    auto t = eng::newSprite(nullptr, r->torpSheet, r->torpSequence);
    sector::tagPicture(t, sector::Kind::Torpedo, sector::ListId::Torpedoes, int(s.torpedotable.size() + 1));
    s.torpedotable.push_back({t, sector::Kind::Torpedo, 0, 0});
    auto p = *base->pos();
    r->tileMap->placeOnMap(t, sector::layer1(), p.x, p.y, 48, 48);
    r->world->addBody(t, {eng::physics::BodyType::Dynamic, {eng::physics::FixtureDef::circle(16, 1, 1, 0, true)}});
  }
  // Steps ms of play, failing on any frame that shows the ship docked away
  // from every standing starbase (past the docking ring by more than the
  // one glide that takes it out).
  void playChecked(double ms) {
    auto& s = st();
    for (double t = 0; t < ms && h->currentScene() == "startup" && sector::res(); t += 1000.0 / 30) {
      h->step();
      if (!s.docked || !s.player) continue;
      auto p = ship();
      bool atBase = false;
      for (auto& b : s.starbases)
        if (auto bp = b->pos()) atBase |= std::hypot(bp->x - p.x, bp->y - p.y) < 230 + 200;
      ASSERT_TRUE(atBase) << "docked " << p.x << "," << p.y << " away from every starbase";
    }
  }
  // Kills the ship and runs to the end of play, the joystick held throughout.
  void dieSteering() {
    auto& s = st();
    holdJoystick();
    h->step(4);
    eng::rt().random().seed(44);  // the same base is chosen in every run
    s.energy = -1;  // regeneration lifts it above 0 before the end of play
    h->runUntil([&] { return s.theend; }, 3000, "the end of play");
    EXPECT_GT(ship().x, 8000 + 500) << "the held joystick glided the wreck";
    EXPECT_GT(s.energy, 0);
  }
};

// Either base may be the one chosen; in one of the two cases the chosen one falls.
class ScenarioSectorTeleportLost : public ScenarioSectorTeleport, public ::testing::WithParamInterface<int> {};

TEST_P(ScenarioSectorTeleportLost, ABaseLostBeforeTheTeleportSendsTheShipToOneStillStanding) {
  const int lost = GetParam();
  emptySector(1);
  auto& s = st();
  sector::ObjPtr bases[2] = {put("starbase", 12000, 12000, 1000), put("starbase", 4000, 14000, 1000)};
  dieSteering();
  torpedoOn(bases[lost]);
  playChecked(600);
  ASSERT_FALSE(bases[lost]->alive());
  playChecked(2200);
  auto standing = *bases[1 - lost]->pos();
  EXPECT_FALSE(s.theend);
  EXPECT_TRUE(s.docked);
  EXPECT_NEAR(ship().x, standing.x, 1);
  EXPECT_NEAR(ship().y, standing.y, 1);
  EXPECT_FLOAT_EQ(s.player->alpha, 1);
  EXPECT_DOUBLE_EQ(s.energy, s.maxenergy);
  EXPECT_TRUE(s.joystickActive) << "the finger never left the joystick";

  // Still holding: the next push undocks the ship, and then it fires.
  h->touch(stick.x + HOLD_X, stick.y + 1, eng::TouchPhase::Moved, 4);
  playChecked(2000);
  EXPECT_FALSE(s.docked);
  int fired = s.torpedoesfired;
  auto* r = sector::res();
  h->touch(r->fireButtonBase->x, r->fireButtonBase->y, eng::TouchPhase::Began, 5);
  h->touch(r->fireButtonBase->x, r->fireButtonBase->y, eng::TouchPhase::Ended, 5);
  EXPECT_EQ(s.torpedoesfired, fired + 1);
}

INSTANTIATE_TEST_SUITE_P(EitherBase, ScenarioSectorTeleportLost, ::testing::Values(0, 1));

TEST_F(ScenarioSectorTeleport, TheLastBaseLostBeforeTheTeleportLosesTheMission) {
  countResultScene();
  emptySector(1);
  auto& s = st();
  auto base = put("starbase", 12000, 12000, 1000);
  dieSteering();
  torpedoOn(base);
  playChecked(600);
  ASSERT_FALSE(base->alive());
  playChecked(2200);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "No Starbase resonds to your call for help.");
  EXPECT_TRUE(s.theend) << "no teleport";
  EXPECT_FALSE(s.docked);
  EXPECT_LT(s.energy, s.maxenergy) << "no refill for a ship that stays lost";
  h->runUntil([&] { return handOvers > 0; }, 3000, "the hand-over");
  auto r = *frame::loadTable2("missionend.json");
  EXPECT_EQ(r["win"], false);
  EXPECT_EQ(r["exploded"], true);
  h->advance(4000);
  EXPECT_EQ(handOvers, 1);
}

TEST_F(ScenarioSectorCombatEnd, WinWaitsForTheBossAndWritesTheResultOnce) {
  countResultScene();
  emptySector(3);
  auto& s = st();
  s.raidersleft = 1;
  auto last = put("raider", 9000, 9000);
  s.torpedoesfired = 7;
  s.itemsfound = 2;
  sector::killEnemy(last->index, KillKind::Torpedo);
  h->advance(1000);
  EXPECT_TRUE(s.thebehemoth) << "mission 3 brings the boss";
  EXPECT_FALSE(s.theend);
  sector::ObjPtr boss;
  for (auto& e : s.enemy)
    if (e->kind == sector::Kind::Behemoth) boss = e;
  ASSERT_TRUE(boss);
  sector::killEnemy(boss->index, KillKind::Ram);
  h->runUntil([&] { return s.theend; }, 2000, "the end of play");
  EXPECT_TRUE(s.win);
  EXPECT_TRUE(h->soundPlayed("sounds/victory.mp3"));
  h->runUntil([&] { return handOvers > 0; }, 30000, "the hand-over");
  h->advance(5000);
  EXPECT_EQ(handOvers, 1);
  auto r = *frame::loadTable2("missionend.json");
  EXPECT_EQ(r["win"], true);
  EXPECT_EQ(r["mission"], 3);
  EXPECT_EQ(r["raidersleft"], 0);
  EXPECT_EQ(r["raidersdestroyed"], 2) << "the boss counts as a raider";
  EXPECT_EQ(r["torpedoesfired"], 7);
  EXPECT_EQ(r["itemsfound"], 2);
  EXPECT_EQ(r["exploded"], false);
  EXPECT_EQ(r["corsairs"], 0);
  EXPECT_EQ(r["bossdestroyed"], 0);
  EXPECT_EQ(r.size(), 25u);
}

TEST_F(ScenarioSectorCombatEnd, HandOverHappensOnceWhenTheVictorySoundCannotPlay) {
  countResultScene();
  emptySector(1);
  auto& s = st();
  sector::res()->sounds["victory"] = std::make_shared<eng::Sound>();  // decodes to nothing
  s.raidersleft = 0;
  h->runUntil([&] { return handOvers > 0; }, 6000, "the hand-over");
  h->advance(4000);
  EXPECT_EQ(handOvers, 1);
  EXPECT_EQ((*frame::loadTable2("missionend.json"))["win"], true);
}

TEST_F(ScenarioSectorCombatEnd, HandOverWaitsNoLongerThanTheSoundAndASecond) {
  countResultScene();
  emptySector(1);
  auto& s = st();
  // A sound that plays and never reports its end (the recording backend
  // takes an unknown length as endless).
  auto silent = std::make_shared<eng::Sound>();
  silent->path = "sounds/victory.mp3";
  silent->lengthMs = -1;
  silent->chunk = silent.get();
  sector::res()->sounds["victory"] = silent;
  s.raidersleft = 0;
  h->runUntil([&] { return s.theend; }, 1000, "the end of play");
  double end = h->rt().nowMs();
  h->runUntil([&] { return handOvers > 0; }, 5000, "the hand-over");
  EXPECT_NEAR(h->rt().nowMs() - end, 1000 + 2000, 100);
  h->advance(3000);
  EXPECT_EQ(handOvers, 1);
}

TEST_F(ScenarioSectorCombatEnd, BurningShowsBelowItsThresholdsAndStopsAtTheEnd) {
  emptySector(1);
  auto& s = st();
  s.maxenergy = 6000;
  s.energy = 1999;
  s.shields = 1499;
  h->step(2);
  EXPECT_TRUE(sector::burning());
  EXPECT_EQ(s.player->sequence(), "shipdamage");
  EXPECT_TRUE(h->soundPlayed("sounds/fireball.mp3"));
  s.energy = 1500;  // regeneration would lift both over the line otherwise
  s.shields = 1000;
  h->advance(3000);
  auto* e1 = sector::particleKit().emitter("E1");
  ASSERT_TRUE(e1);
  double oldest = 0;
  bool darkened = false, reddened = false;
  for (auto& p : e1->particles()) {
    oldest = std::max(oldest, p.age);
    darkened |= p.type->name == "Smoke" && p.r < 0.5f;
    reddened |= p.type->name == "Fireball" && p.b < p.r;
  }
  EXPECT_GT(oldest, 2500) << "the burn outlives a short puff";
  EXPECT_TRUE(darkened) << "smoke turns grey";
  EXPECT_TRUE(reddened) << "the fireball turns from white to orange";
  s.energy = 2000;  // a third of maxenergy: no longer burning
  h->step(2);
  EXPECT_FALSE(sector::burning());
  EXPECT_EQ(sector::particleKit().count("E1"), 0);
  EXPECT_EQ(s.playFireball, 0);
}

class GoldenSectorCombat : public CombatFixture {
protected:
  // Pixels of the screenshot inside a content rectangle that pass a test.
  int countPixels(const std::string& png, eng::RectF box, bool (*pass)(Uint8, Uint8, Uint8)) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return -1;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    float k = float(img->w) / float(eng::rt().content().width);
    int n = 0;
    for (int y = int(box.y * k); y < int(box.bottom() * k) && y < img->h; ++y)
      for (int x = int(box.x * k); x < int(box.right() * k) && x < img->w; ++x) {
        if (x < 0 || y < 0) continue;
        auto* p = static_cast<Uint8*>(img->pixels) + y * img->pitch + x * 4;
        n += pass(p[0], p[1], p[2]);
      }
    SDL_FreeSurface(img);
    return n;
  }
};

TEST_F(GoldenSectorCombat, BattleWithExplosionsAndBurning) {
  emptySector(1);
  auto& s = st();
  s.maxenergy = 6000;
  s.energy = 1500;
  s.shields = 500;
  s.raidersleft = 3;
  for (auto [x, y] : {std::pair{8450.0, 7850.0}, {8500.0, 8200.0}, {7600.0, 8300.0}}) put("commander", x, y, 3000);
  put("starbase", 7300, 7600, 10000);
  put("sun", 8900, 7300, 1600);
  h->advance(3000);  // the burning builds up
  s.energy = 1500;
  size_t first = s.eTable.size();
  sector::explosion(8250, 7950);
  sector::explosion(7800, 8150);
  s.weapons = 2;
  sector::shootNow();
  h->advance(300);
  sector::tinyexplosion(8450, 7900);
  h->step(2);
  std::string png = h->screenshot("sector_combat_battle.png");
  ASSERT_TRUE(sector::burning());
  // Fireballs are hot: red well above blue where the large explosions stand.
  auto hot = [](Uint8 r, Uint8, Uint8 b) { return r > 180 && r > b + 80; };
  for (size_t i = first; i < first + 2; ++i) {
    auto box = *s.eTable[i]->contentBounds();
    EXPECT_GT(countPixels(png, box, hot), 40) << "explosion " << i - first + 1 << " draws";
  }
  // The burning ship glows.
  auto sb = *s.player->contentBounds();
  auto bright = [](Uint8 r, Uint8 g, Uint8 b) { return r > 200 && g > 200 && b > 180; };
  EXPECT_GT(countPixels(png, {sb.x - 20, sb.y - 20, sb.w + 40, sb.h + 40}, bright), 60);
}

TEST_F(ScenarioSectorCombatEnd, MissionOnePlayedToAWinByTouchesReachesTheResultScene) {
  sector::registerMissionScreens();
  frame::app().mySettings["taptofire"] = 1;
  play(1);
  auto& s = st();
  s.energy = s.maxenergy = 1e7;  // the test plays for the win, not for survival
  s.weapons = 2;
  // A touch on a cloaked enemy reaches whatever lies beneath; clear the
  // planets and suns away so that no touch starts an orbit or a shot at a star.
  for (auto* list : {&s.planets, &s.suns})
    for (auto& o : *list)
      if (o->sprite && !o->sprite->removed()) {
        sector::res()->world->removeBody(*o->sprite);
        sector::res()->tileMap->removeFromMap(o->sprite, true);
      }
  for (auto& e : s.enemy) {
    // Fly beside each enemy, then touch it until it dies.
    auto ep = *e->pos();
    putShip(ep.x - 300, ep.y);
    for (int i = 0; i < 100 && !e->isdead; ++i) {
      if (!e->pos()) break;
      auto at = onScreen(e->sprite);
      h->tap(at.x, at.y);
      h->advance(s.shootDelay + 40);
    }
    EXPECT_TRUE(e->isdead);
  }
  EXPECT_EQ(s.raidersleft, 0);
  h->runUntil([&] { return h->currentScene() == "missionend"; }, 30000, "the result scene");
  EXPECT_EQ((*frame::loadTable2("missionend.json"))["win"], true);
}
