// What the player sees and hears of combat: every explosion and spark at its
// place, size, level and sound.
#include <cmath>
#include <functional>
#include <set>

#include "engine/tilemap/tilemap.h"
#include "galactic/windows/panels.h"
#include "galactic/combat/fire.h"
#include "galactic/effects/effects.h"
#include "galactic/services/console.h"
#include "galactic/world/upkeep.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;

namespace {

// Runs one combat event after another in a single game and checks the explosion or sparks it
// leaves. A case's act sets the scene, calls the damage or collision code directly and returns the
// place where the effect is due. watch() gathers what was added to the effect table and the sound
// log meanwhile, and the test then looks for a sprite of the right sequence, size and place,
// checks its layer and sound, and waits for it to go. As the cases share one world, their order
// matters: the ship's death has to be last.
const std::set<std::string> BOOMS = {"boom", "boom2", "boom3"};
// Here any accepts either of the two explosion sounds, kexplode insists on kexplode2, and none
// requires that neither is heard.
enum class Bang { any, kexplode, none };

}  // namespace

class ScenarioGalacticEffects : public CombatFixture {
protected:
  // The shield maximum is fixed at 2000, so 400 means a fifth left, while the hull is full at
  // whatever value is given.
  void setShip(double shields, double hull, int status) {
    auto& s = gs();
    s.ship.shields = shields;
    s.ship.maxshields = 2000;
    s.ship.shiphull = s.ship.maxhull = hull;
    s.ship.shieldStatus = status;
  }
  struct Seen {
    // Shared pointers keep a sprite alive after the game drops it, so its parent can still be
    // asked for later. An entry that is not a sprite becomes null and is skipped by the search.
    std::vector<std::shared_ptr<eng::Sprite>> fx;
    std::vector<std::string> sounds;
  };
  // Effects made and sounds played while `act` runs and `ms` more pass.
  Seen watch(const std::function<void()>& act, double ms = 0) {
    auto& s = gs();
    // New entries are told from old by these starting sizes, which holds only while both lists
    // grow at the end and nothing is taken out during the watch.
    size_t fx0 = s.sector.eTable.size(), snd0 = h->sounds().size();
    act();
    // With 0 ms the clock stands still, so such a case sees only what the event makes at once.
    if (ms > 0) h->advance(ms);
    Seen seen;
    for (size_t i = fx0; i < s.sector.eTable.size(); ++i)
      seen.fx.push_back(std::dynamic_pointer_cast<eng::Sprite>(s.sector.eTable[i]));
    for (size_t i = snd0; i < h->sounds().size(); ++i) seen.sounds.push_back(h->sounds()[i].path);
    return seen;
  }
};

TEST_F(ScenarioGalacticEffects, EveryCombatEffectShowsAtItsPlaceOverTheShipsWithItsSound) {
  auto& s = gs();
  frame::SettingsKeys(settings()).setDifficulty("normal");
  struct Case {
    std::string place;
    // Runs the event and says where its effect must show.
    std::function<eng::Vec2()> act;
    double ms;
    float size;
    std::set<std::string> sequences;
    Bang bang;
  };
  auto lowered = [&] {
    setShip(400, 100000, 1);
    galactic::addDamage(100);
    return ship();
  };
  auto empty = [&] {
    setShip(0, 100000, 2);
    galactic::addDamage(100);
    return ship();
  };
  // A hull of 10 against 1000 damage with no shields is fatal. Its explosion comes later, hence
  // the 300 ms in the table.
  auto fatal = [&] {
    setShip(0, 10, 1);
    galactic::addDamage(1000);
    return ship();
  };
  auto mineOnShip = [&] {
    setShip(2000, 100000, 2);
    auto& m = addOf("mine", away(200), galactic::ListId::mines);
    auto at = *m.pos();
    galactic::onPlayerCollision(event(s.ship.player, m.sprite));
    return at;
  };
  // The same collision as in mineOnShip, but judged at the ship: one contact must show an
  // explosion at both ends, and the 200 units between them keep the two from being confused.
  auto mineShipSide = [&] {
    setShip(2000, 100000, 2);
    auto& m = addOf("mine", away(200), galactic::ListId::mines);
    galactic::onPlayerCollision(event(s.ship.player, m.sprite));
    return ship();
  };
  auto asteroid = [&] {
    setShip(2000, 100000, 2);
    auto& a = addOf("asteroid", away(300), galactic::ListId::asteroids);
    galactic::onPlayerCollision(event(s.ship.player, a.sprite));
    return *a.pos();
  };
  // The strength decides the outcome: 5000 outlives the mine and 500 does not. Either way the
  // effect is due at the enemy, not at the mine 100 units off.
  auto enemyOnMine = [&](double strength) {
    auto& e = addShip(away(9000), strength);
    auto& m = addOf("mine", away(9000, 100), galactic::ListId::mines);
    auto at = *e.pos();
    galactic::onenemyCollision(e, event(e.sprite, m.sprite));
    return at;
  };
  // With a shot of 100, strength 300 survives and the small explosion belongs where the bolt
  // struck, while strength 50 dies and the large one belongs at the ship's centre. The bolt is
  // about 22 units off centre, well beyond the search's tolerance of 2, so a mix-up fails.
  auto enemyShot = [&](double strength) {
    s.ship.shotStrength = 100;
    auto& e = addShip(away(9000), strength);
    auto at = *e.pos();
    eng::Vec2 bolt{at.x + 20, at.y - 10};
    auto p = shot("torpedo", bolt);
    galactic::onenemyCollision(e, event(e.sprite, p));
    return strength > 100 ? bolt : at;
  };
  // Unlike an enemy ship, a turret shows even a surviving hit at its own centre, not at the bolt
  // 15 units away. The id grows with the starbase list, so repeated calls do not reuse one.
  auto turretShot = [&](double strength) {
    s.ship.shotStrength = 100;
    auto p = addPlanet(away(9000, 9000), 3, "planet", 800 + int(s.sector.starbases.size()));
    auto& t = enemy(p.turret);
    t.strength = strength;
    auto at = *t.pos();
    galactic::onTurretCollision(t, event(t.sprite, shot("torpedo", {at.x + 15, at.y})));
    return at;
  };
  // Strength is set to 0 beforehand for the last hit, so even a shot of 10 ends the base and the
  // effect moves from the bolt to the centre.
  auto pirate = [&](bool last) {
    auto p = addPlanet(away(-9000, 9000), 3, "pirate", 900 + int(s.sector.starbases.size()));
    auto& b = base(p.slot);
    s.ship.shotStrength = 10;
    if (last) b.strength = 0;
    auto at = *b.pos();
    eng::Vec2 bolt{at.x - 30, at.y + 5};
    galactic::onStarbaseCollision(b, event(b.sprite, shot("torpedo", bolt)));
    return last ? at : bolt;
  };
  // The position is copied before the ray is fired, so the check does not depend on the victim
  // afterwards.
  auto deathRayVictim = [&] {
    auto& e = addShip(away(700));
    auto at = *e.pos();
    galactic::deathRayDead();
    return at;
  };
  const std::set<std::string> small = {"smallexplosion"};
  // A hit that the raised shields hold shows nothing.
  setShip(2000, 100000, 2);
  EXPECT_TRUE(watch([] { galactic::addDamage(100); }).fx.empty());
  for (const Case& c : std::vector<Case>{
           {"a hit at lowered shields", lowered, 0, 64, small, Bang::any},
           {"a hit at empty shields", empty, 0, 64, small, Bang::any},
           {"the ship on a mine: at the mine", mineOnShip, 0, 64, small, Bang::any},
           {"the ship on a mine: at the ship", mineShipSide, 0, 64, small, Bang::any},
           {"the ship on an asteroid", asteroid, 0, 16, {"sparks"}, Bang::none},
           {"an enemy on a mine", [&] { return enemyOnMine(5000); }, 0, 64, small, Bang::any},
           {"an enemy killed by a mine", [&] { return enemyOnMine(500); }, 0, 128, BOOMS, Bang::any},
           {"a shot on an enemy", [&] { return enemyShot(300); }, 0, 64, small, Bang::any},
           {"an enemy killed by a shot", [&] { return enemyShot(50); }, 0, 128, BOOMS, Bang::any},
           {"a shot on a turret", [&] { return turretShot(500); }, 0, 64, small, Bang::any},
           {"a turret killed by a shot", [&] { return turretShot(50); }, 0, 128, BOOMS, Bang::any},
           {"a shot on a pirate base", [&] { return pirate(false); }, 0, 64, small, Bang::any},
           {"a pirate base's end", [&] { return pirate(true); }, 0, 196, {"boom2"}, Bang::kexplode},
           {"a death-ray victim", deathRayVictim, 0, 128, BOOMS, Bang::any},
           // Last: the death road runs on from here.
           {"the ship's end 300 ms after the fatal hit", fatal, 300, 128, {"boom"}, Bang::kexplode},
       }) {
    SCOPED_TRACE(c.place);
    s.ship.energy = s.ship.maxenergy;
    eng::Vec2 where{};
    auto seen = watch([&] { where = c.act(); }, c.ms);
    std::shared_ptr<eng::Sprite> found;
    // Size is the width as drawn: a frame 64 wide at scale 2 would count as 128. Where several
    // effects match, the last one is kept.
    for (auto& f : seen.fx)
      if (f && c.sequences.count(f->sequence()) && std::abs(f->width() * f->xScale - c.size) < 0.5f &&
          std::hypot(f->x - where.x, f->y - where.y) < 2)
        found = f;
    ASSERT_TRUE(found) << seen.fx.size() << " effects, none of size " << c.size << " at " << where.x << ","
                       << where.y;
    EXPECT_EQ(found->parent(), s.sector.tileMap->layerGroup(s.sector.tileMap->spriteLayerOfLevel(1)))
        << "effects are drawn over the ships";
    // kexplode2 adds to both counts, so it also satisfies a case that takes any bang.
    int bangs = 0, kexplode = 0;
    for (auto& p : seen.sounds) {
      bangs += p == "sounds/kexplode2.mp3" || p == "sounds/explosion.mp3";
      kexplode += p == "sounds/kexplode2.mp3";
    }
    if (c.bang == Bang::none) EXPECT_EQ(bangs, 0);
    else if (c.bang == Bang::kexplode) EXPECT_GE(kexplode, 1);
    else EXPECT_GE(bangs, 1);
    // found still holds the sprite, so a null parent shows that it has left the display, not that
    // it was destroyed.
    h->advance(1100);
    EXPECT_FALSE(found->parent()) << "an effect removes itself when its run ends";
  }
}
