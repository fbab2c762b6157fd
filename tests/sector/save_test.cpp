// The sector's saved game: a save from the bridge continued at the next
// entry, the record's offer rules and a save that cannot be written.
#include "sector/sector_fixture.h"

#include <filesystem>
#include <fstream>

#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "harness/widget_harness.h"
#include "sector/combat/explosions.h"
#include "sector/save/savedgame.h"
#include "sector/windows/bridge.h"

using sectortest::SectorFixture;

// Drives the saved game through its whole cycle: play is changed, saved to a file per mission,
// left for the hub and entered again, where a usable record brings up a question. Answering it
// with the first button rebuilds the sector from the record. A record that fails the check is
// passed over without a question, and a fresh sector is drawn. The record lists its sprites as one
// flat run of four values each: kind, x, y and a fourth that depends on the kind. The last test
// checks the figures of rebuilt enemies without a scene.
class ScenarioSectorServicesSave : public SectorFixture {
protected:
  // Leaves through the hub and enters mission m again, up to the question.
  void reenter(int m) {
    // The scene change to the hub needs a few frames before the next entry is made.
    h->step(3);
    // A failed ASSERT in a helper returns from the helper only, so the calling test still runs on.
    ASSERT_EQ(h->currentScene(), "shipselect");
    enter(m);
  }
};

TEST_F(ScenarioSectorServicesSave, SaveAndExitThenContinueRestoresTheMissionWhereItStood) {
  play(4);
  auto& s = st();
  // The values are chosen to differ from one another where possible, so that a field restored into
  // the wrong place shows up.
  s.energy = 3210;
  s.shields = 1234;
  s.torpedoes = 7;
  s.battletime = 2.5;
  s.timeleft = 9.5;
  s.epoch = 2275.5;
  s.damage = {1, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  s.chart = {};
  s.chart[6][1] = 1;
  s.casualties = 12;
  s.callsforhelp = 2;
  s.raidersdestroyed = 3;
  s.commandersdestroyed = 1;
  s.starsdestroyed = 1;
  s.starbasesdestroyed = 1;
  s.itemsfound = 4;
  s.starbasesSaved = 1;
  s.corsairsdestroyed = 2;
  s.fleetcommandersdestroyed = 1;
  s.totalenemy = 33;
  // The hub's choice is the saved ship for this mission; only an owned row is flown.
  frame::setField(frame::app().myShips[1], frame::ship::OWNED, "yes");
  frame::PlayerRecords(frame::app()).save(frame::Record::fleet);
  frame::app().shipselect = 2;
  // One enemy dead, the first starbase gone: the attack slots then name the
  // second starbase and the third enemy in the saved order.
  s.enemy[0]->isdead = true;
  sector::res()->tileMap->removeFromMap(s.enemy[0]->sprite, true);
  sector::res()->tileMap->removeFromMap(s.starbases[0]->sprite, true);
  ASSERT_GE(s.starbases.size(), 2u);
  // The attack slots count from 1. Starbase slot 2 becomes 1 and enemy slot 4 becomes 3 once the
  // first of each list is gone.
  s.starbasesUnderAttack = 2;
  s.starbasesAttackingEnemy = 4;
  // Remembered by kind because the attacker moves from index 3 to index 2 in the restored list.
  sector::Kind attackerKind = s.enemy[3]->kind;
  s.suns[0]->supernova = true;
  int planetCrystals = s.planets[0]->crystals;
  auto pp = *s.player->position();
  size_t bases = s.starbases.size() - 1, enemies = s.enemy.size() - 1;

  sector::showWindowCommands();
  harness::tapWidget(*h, "CMD_SaveExit");
  // Reads the file itself before continuing, so that an error in saving can be told apart from one
  // in restoring.
  auto saved = frame::loadTable2("4stplayer.json");
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["starbasesUnderAttack"], 1);
  EXPECT_EQ((*saved)["starbasesAttackingEnemy"], 3);
  EXPECT_EQ((*saved)["ship"], 2);

  // Changes the hub's choice, so that ship 2 after the re-entry can only have come from the
  // record.
  frame::app().shipselect = 1;
  reenter(4);
  ASSERT_TRUE(gui::exists("WIN_RESPONSE2"));
  h->advance(600);
  harness::tapWidget(*h, "WIN_RESPONSE2:1");
  h->runUntil([&] { return !st().pausemap; }, 4000, "the continued mission to start");

  EXPECT_EQ(frame::app().shipselect, 2);
  EXPECT_DOUBLE_EQ(st().energy, 3210);
  EXPECT_DOUBLE_EQ(st().shields, 1234);
  EXPECT_EQ(st().torpedoes, 7);
  // The label is checked as well as the state, since a restored count could leave the old figure
  // on screen.
  EXPECT_EQ(harness::widgetCaption(*h, "lblTorps"), "7");
  EXPECT_DOUBLE_EQ(st().battletime, 2.5);
  // The tolerance leaves room for game time that passes between the start of play and this check.
  EXPECT_NEAR(st().timeleft, 9.5, 0.05);
  EXPECT_NEAR(st().epoch, 2275.5, 0.05);
  EXPECT_EQ(st().damage[2], 2);
  EXPECT_EQ(st().damage[6], 3);
  EXPECT_EQ(st().chart[6][1], 1);
  EXPECT_EQ(st().casualties, 12);
  EXPECT_EQ(st().callsforhelp, 2);
  EXPECT_EQ(st().raidersdestroyed, 3);
  EXPECT_EQ(st().commandersdestroyed, 1);
  EXPECT_EQ(st().fleetcommandersdestroyed, 1);
  EXPECT_EQ(st().corsairsdestroyed, 2);
  EXPECT_EQ(st().starsdestroyed, 1);
  EXPECT_EQ(st().starbasesdestroyed, 1);
  EXPECT_EQ(st().itemsfound, 4);
  EXPECT_EQ(st().starbasesSaved, 1);
  EXPECT_EQ(st().totalenemy, 33);
  EXPECT_EQ(st().starbases.size(), bases);
  EXPECT_EQ(st().enemy.size(), enemies);
  // The test never set this count; it has to agree with the enemies actually restored.
  EXPECT_EQ(st().raidersleft, int(enemies));
  EXPECT_EQ(st().starbasesUnderAttack, 1);
  EXPECT_EQ(st().starbasesAttackingEnemy, 3);
  EXPECT_EQ(st().enemy[2]->kind, attackerKind);
  EXPECT_TRUE(st().suns[0]->supernova);
  // A second star is needed as the measure of the placed size, and a sector may have only one.
  if (st().suns.size() > 1) {
    EXPECT_FLOAT_EQ(st().suns[0]->sprite->xScale, 6 * st().suns[1]->sprite->xScale) << "six times a star's placed size";
  }
  EXPECT_EQ(st().suns[0]->strength, 1500);
  EXPECT_EQ(st().planets[0]->crystals, planetCrystals);
  EXPECT_EQ(st().planets[0]->strength, 10000);
  EXPECT_EQ(st().mines.size(), 14u) << "mines are placed anew";
  auto at = *st().player->position();
  EXPECT_NEAR(at.x, pp.x, 1);
  EXPECT_NEAR(at.y, pp.y, 1);
}

TEST_F(ScenarioSectorServicesSave, AttackSlotsAreRestoredOnlyOntoLiveObjectsOfTheirKind) {
  play(4);
  auto rec = sector::saveRecord();
  // Taken from the full list before it is replaced below, this slot is far beyond the single
  // starbase that is left.
  rec["starbasesUnderAttack"] = 1 + int(rec["sprites"].size());  // past the list
  rec["starbasesAttackingEnemy"] = 1;                            // slot 1 of enemy is valid
  // Two sprites of four values each: one starbase and one raider. Only the enemy slot 1 names
  // something that exists, so it is kept and the starbase slot falls back to 0.
  rec["sprites"] = frame::Table::array({"starbase", 3000, 3000, "empty", "raider", 9000, 9000, false});
  frame::saveTable2(rec, "4stplayer.json");
  // Leaves play directly and not through the commands window, so the edited record stays in the
  // file.
  sector::removeScene();
  reenter(4);
  harness::tapWidget(*h, "WIN_RESPONSE2:1");
  h->runUntil([&] { return !st().pausemap; }, 4000, "continue");
  EXPECT_EQ(st().starbasesUnderAttack, 0);
  EXPECT_EQ(st().starbasesAttackingEnemy, 1);
}

// Each record is tried twice, by asking saveRecordUsable directly and by entering the mission with
// it on disk. Refusing a record must not delete its file.
TEST_F(ScenarioSectorServicesSave, ARecordThatDoesNotDecodeIsNotOfferedAndIsKept) {
  struct Case {
    const char* what;
    frame::Table record;
  };
  // The ship rows sit just outside the range, 0 and 21. The numeric rows exceed what an int can
  // hold, where a plain conversion from double would be undefined behaviour, so the range has to
  // be checked first.
  const Case cases[] = {
      {"ship 0", {{"ship", 0}, {"sprites", frame::Table::array()}}},
      {"ship 21", {{"ship", 21}, {"sprites", frame::Table::array()}}},
      {"ship far beyond an int", {{"ship", -9.2e20}, {"sprites", frame::Table::array()}}},
      {"no list", {{"ship", 3}}},
      {"ragged list", {{"ship", 3}, {"sprites", frame::Table::array({"sun", 1, 2})}}},
      {"kind not a word", {{"ship", 3}, {"sprites", frame::Table::array({5, 1, 2, true})}}},
      {"a kind no saved game holds", {{"ship", 3}, {"sprites", frame::Table::array({"mine", 1, 2, "empty"})}}},
      {"more raiders than any mission places", {{"ship", 3}, {"sprites", [] {
                                                   // The lambda is called on the spot and builds 5000
                                                   // raiders of four values, 20000 entries in one flat
                                                   // list.
                                                   frame::Table l = frame::Table::array();
                                                   for (int i = 0; i < 5000; ++i)
                                                     for (frame::Table v : {frame::Table("raider"), frame::Table(100),
                                                                            frame::Table(100), frame::Table(false)})
                                                       l.push_back(v);
                                                   return l;
                                                 }()}}},
      // A number its field cannot hold makes the record malformed.
      {"torpedoes beyond an int", {{"ship", 3}, {"sprites", frame::Table::array()}, {"torpedoes", 1e300}}},
      {"attack slot beyond an int", {{"ship", 3}, {"sprites", frame::Table::array()}, {"starbasesUnderAttack", -3e9}}},
      {"chart entry beyond an int",
       {{"ship", 3}, {"sprites", frame::Table::array()}, {"chart", frame::Table::array({frame::Table::array({1e300})})}}},
      {"planet crystals beyond an int", {{"ship", 3}, {"sprites", frame::Table::array({"planet", 1, 2, 1e300})}}},
      {"two behemoths", {{"ship", 3}, {"sprites", frame::Table::array({"behemoth", 1, 2, false, "behemoth", 3, 4,
                                                                       false})}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(sector::saveRecordUsable(c.record));
    frame::saveTable2(c.record, "6stplayer.json");
    enter(6);
    EXPECT_FALSE(gui::exists("WIN_RESPONSE2"));
    // Enemies show that a new sector was drawn and the refused record did not leave an empty one.
    EXPECT_FALSE(st().enemy.empty()) << "a fresh sector";
    EXPECT_TRUE(std::filesystem::exists(h->documents() + "/6stplayer.json"));
    sector::removeScene();
    h->step(2);
  }
  // Not enciphered at all.
  { std::ofstream(h->documents() + "/6stplayer.json") << "garbage"; }
  // The stream above is a temporary, closed at the end of its statement, so the garbage is on disk
  // before this entry reads the file.
  enter(6);
  EXPECT_FALSE(gui::exists("WIN_RESPONSE2"));
}

TEST_F(ScenarioSectorServicesSave, AFailedSaveShowsANoticeAndSaveAndExitStaysInPlay) {
  play(2);
  // A folder in the file's place: the save cannot be written.
  std::filesystem::create_directory(h->documents() + "/2stplayer.json");
  sector::showWindowCommands();
  harness::tapWidget(*h, "CMD_SaveExit");
  h->step(3);
  // Leaving is conditional on the save: still being in the startup scene shows that the player did
  // not lose the mission.
  EXPECT_EQ(h->currentScene(), "startup");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The game could not be saved!");
  EXPECT_FALSE(gui::exists("WIN_COMMANDS"));
  EXPECT_TRUE(sector::res()->frameHandler != 0) << "play goes on";
  EXPECT_TRUE(sector::res()->joystickListening);
  EXPECT_FALSE(st().pausemap);
  // The first notice must go before the second save, because both have the same caption and a
  // leftover would satisfy the last check.
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  sector::showWindowCommands();
  // The pause command saves too, so it meets the same blocked file and has to report it.
  harness::tapWidget(*h, "CMD_PAUSE");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The game could not be saved!") << "never \"Game Saved\"";
}

TEST(UnitSectorServicesSave, RestoredEnemiesHaveTheirOwnFigures) {
  auto c = sector::restoredEnemyFigures(sector::Kind::Commander, 5, 10, frame::Difficulty::Normal);
  EXPECT_EQ(c.firepower, 800);
  EXPECT_EQ(sector::restoredEnemyFigures(sector::Kind::Wraith, 1, 1, frame::Difficulty::Normal).shields, 400);
  // An unknown difficulty gives the base strength of 24000. Hard makes it half as much again,
  // 36000, and Easy halves it to 12000.
  EXPECT_EQ(sector::restoredEnemyFigures(sector::Kind::Behemoth, 3, 40, frame::Difficulty::Hard).strength, 36000);
  EXPECT_EQ(sector::restoredEnemyFigures(sector::Kind::Behemoth, 3, 40, frame::Difficulty::Easy).strength, 12000);
  EXPECT_EQ(sector::restoredEnemyFigures(sector::Kind::Behemoth, 3, 40, frame::Difficulty::Other).strength, 24000);
}
