// HUD actions: radar, call for help, ammunition and shields, the battle
// computer with its volleys and crystal drain, the helper ship's fire and
// the player's shots at stars and mines. Every timer here belongs to the play
// session, so none fires into a scene that is gone.
#include "sector/services/hud.h"

#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "sector/combat/enemies.h"
#include "sector/combat/explosions.h"
#include "sector/combat/kills.h"
#include "sector/play/frameloop.h"
#include "sector/services/common.h"
#include "sector/services/repair.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/chart.h"
#include "sector/windows/notices.h"
#include "sector/world/setup.h"

namespace sector {

namespace {
using namespace services;
using eng::physics::BodyDef;
using eng::physics::BodyType;
using eng::physics::FixtureDef;

// A missing position becomes an empty Num rather than 0, which would pass for a real coordinate.
frame::Num nx(const std::optional<eng::Vec2>& p) { return p ? frame::Num(p->x) : frame::Num(); }
frame::Num ny(const std::optional<eng::Vec2>& p) { return p ? frame::Num(p->y) : frame::Num(); }

// A torpedo sprite of the torpedo sheet, entered in `torpedotable` and
// placed with its sensor body; it spins to 2000 over spinMs.
eng::SpritePtr newTorpedo(double x, double y, float size, int frame, double spinMs) {
  SectorRes& r = session();
  auto& s = sectorState();
  auto t = eng::newSprite(nullptr, r.torpSheet, r.torpSequence);
  t->setSequence("shoot");
  t->setFrame(frame);
  // With two torpedoes in the table the new one gets number 3, the place counted from 1 that the
  // push on the next line gives it. The tag therefore has to be set before the push.
  tagPicture(t, Kind::Torpedo, ListId::Torpedoes, int(s.torpedotable.size() + 1));
  s.torpedotable.push_back({t, Kind::Torpedo, 0, 0});
  r.tileMap->placeOnMap(t, layer1(), float(x), float(y), size, size, eng::PlaceOptions{.name = "torpedo"});
  r.world->addBody(t, BodyDef{BodyType::Dynamic, {FixtureDef::circle(16, 1, 1, 0, true)}});
  eng::TransitionParams p;
  p.rotation = 2000;
  p.time = spinMs;
  eng::transitionTo(t, p, eng::Owners(r.session));
  playNamed("torpedosound");
  return t;
}

// Glides a torpedo to a point; it is destroyed destroyDelay ms after arriving.
void glideTorpedo(const eng::SpritePtr& t, double x, double y, double ms, double destroyDelay = 0) {
  SectorRes& r = session();
  // The callback holds a weak pointer, as the torpedo may be destroyed on its way; lock() then
  // gives null and nothing is removed. The session is looked up again at that moment too, instead
  // of being kept from the launch.
  std::weak_ptr<eng::Sprite> w = t;
  r.tileMap->glideTo(t, float(x), float(y), ms, eng::easing::inSine, [w, destroyDelay] {
    auto gone = [w] {
      auto sp = w.lock();
      if (sp && res()) res()->tileMap->removeFromMap(sp, true);
    };
    if (destroyDelay > 0) after(destroyDelay, gone);
    else gone();
  });
}

// Two blue lines from the ship to the target, gone after 100 ms.
void lanceLines(const eng::Vec2& from, const eng::Vec2& to) {
  SectorRes& r = session();
  eng::Group* g = r.tileMap->layerGroup(3);
  auto l1 = eng::newLine(g, from.x, from.y, to.x, to.y);
  // The second line ends 3 further in both directions, so the beam widens towards its target.
  auto l2 = eng::newLine(g, from.x, from.y, to.x + 3, to.y + 3);
  for (auto& l : {l1, l2}) {
    l->setStrokeColor(0, 0, 1);
    l->strokeWidth = 3;
  }
  after(100, [l1, l2] {
    l1->removeSelf();
    l2->removeSelf();
  });
}

bool inRange(const ObjPtr& e, double reach) {
  auto pp = playerPos();
  return frame::lengthOf(nx(pp), ny(pp), nx(e->pos()), ny(e->pos())) <= reach;
}

ObjPtr enemyAt(int slot) {
  auto& s = sectorState();
  // Slots count from 1. One outside the list gives null, which the volleys and helperfire test
  // for.
  if (slot < 1 || size_t(slot) > s.enemy.size()) return nullptr;
  return s.enemy[size_t(slot - 1)];
}

void torpedoVolley(const std::vector<int>& targets) {
  auto& s = sectorState();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    ObjPtr e = enemyAt(*it);
    // A target that is gone, dead or out of range ends the whole volley, while damaged launchers
    // or an empty store give a message and go on to the next target.
    if (!e || e->isdead || !e->alive() || !inRange(e, s.playerRange)) return;
    if (s.damage[1] > 2) {
      updateStatus(frame::tr("Torpedo Launchers Damaged") + " " + rankName() + "!");
      continue;
    }
    if (s.torpedoes <= 0) {
      updateStatus(frame::tr("We're out of Torpedoes!  Return to Starbase to Reload") + " " + rankName() + "!");
      continue;
    }
    s.torpedoes -= 1;
    s.torpedoesfired += 1;
    gui::setCaption("lblTorps", eng::formatNumber(s.torpedoes));
    auto pp = *playerPos();
    auto ep = *e->pos();
    auto t = newTorpedo(pp.x, pp.y, 48, currentShip() == 9 ? 2 : 1, 600);
    double d = frame::lengthOf(pp.x, pp.y, ep.x, ep.y);
    glideTorpedo(t, ep.x, ep.y, d < 200 ? 400 : 600);
  }
}

void lanceVolley(const std::vector<int>& targets) {
  auto& s = sectorState();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    int slot = *it;
    ObjPtr e = enemyAt(slot);
    if (!e || e->isdead || !e->alive() || !inRange(e, s.playerRange)) return;
    if (s.energy < 300) {
      updateStatus(frame::tr("Not enough energy to charge lance banks") + "!");
      return;
    }
    if (s.damage[2] > 2) {
      updateStatus(frame::tr("Lance Banks Damaged") + " " + rankName() + "! ");
      continue;
    }
    playNamed("lanceSound");
    // The cost grows with the ship's number, 70 for ship 7. The damage grows with morelances: at 2
    // it is 300 + 2 * 100 = 500.
    s.energy -= currentShip() * 10;
    e->strength -= 300 + frame::numKey(frame::app().mySettings, "morelances", 0) * 100;
    // A starting strength of 0 would divide by zero, so the bar is then left alone. With 400 left
    // of 1000 the scale is 0.41; the added 0.01 keeps it above 0 when the strength is exactly 0.
    if (e->healthBar1 && e->originalstrength > 0)
      e->healthBar1->xScale = float(e->strength / e->originalstrength + 0.01);
    auto pp = *playerPos();
    auto ep = *e->pos();
    lanceLines(pp, ep);
    tinyexplosion(ep.x, ep.y);
    // The kill comes last, since the health bar and position used above belong to the enemy it
    // ends.
    if (e->strength <= 0) killEnemy(slot, KillKind::BattleComputer);
  }
}

// A shot at a star or mine: 32 x 32, spinning over 1200 ms, gliding 1000 ms.
void torpedoAt(const eng::Vec2& target) {
  // Callers must have checked for a torpedo in store and for a player position, as shootstar and
  // shootmine do; neither is tested here.
  auto& s = sectorState();
  s.torpedoes -= 1;
  gui::setCaption("lblTorps", eng::formatNumber(s.torpedoes));
  s.torpedoesfired += 1;
  auto pp = *playerPos();
  auto t = newTorpedo(pp.x, pp.y, 32, 1, 1200);
  glideTorpedo(t, target.x, target.y, 1000);
}

double mineLanceCost() {
  auto& a = frame::app();
  return tapLanceCost(currentRank(), currentShip(), frame::SettingsView(a.mySettings).difficulty());
}
}  // namespace

bool chartButtonTouched(const eng::TouchEvent& e) {
  if (e.phase != eng::TouchPhase::Began) return true;
  auto& s = sectorState();
  s.xChange = s.yChange = 0;
  if (!s.smessage) showWindowChart();
  return true;
}

void callforHelpButton() {
  sectorState().tapfirst = true;
  callforHelp();
  clearTapfirstLater(500);
}

void swapAmmo() {
  auto& s = sectorState();
  SectorRes& r = session();
  s.tapfirst = true;
  if (!s.smessage) {
    s.weapons = s.weapons == 1 ? 2 : 1;
    r.button5->isVisible = s.weapons == 1;
    r.button6->isVisible = s.weapons == 2;
    (s.weapons == 1 ? r.button5 : r.button6)->toFront();
    playNamed("shieldsound");
  }
  clearTapfirstLater(500);
}

void swapshields() {
  auto& s = sectorState();
  s.tapfirst = true;
  // Raising takes more than 300 and a ship that is not docked. Shields that are down with 300 or
  // less go to the lowering branch as well, and the message there depends on what is left: 200
  // reports them lowered, 40 reports that their power has failed.
  if (!s.shieldsup && s.shields > 300) {
    if (!s.docked) {
      s.shieldsup = true;
      playNamed("shieldsound");
      gui::setCaption("cmd", frame::tr("Shields Raised"));
      gui::setIcon("btnSwapShields", 98);
    }
  } else {
    s.shieldsup = false;
    if (s.shields <= 50) {
      gui::setIcon("btnSwapShields", 99);
      updateStatus(frame::tr("Power to Shields has Failed"));
    } else {
      gui::setIcon("btnSwapShields", 97);
      updateStatus(frame::tr("Shields Lowered"));
    }
  }
  clearTapfirstLater(500);
}

void swapBattleComp() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.smessage || s.tractor || s.exploded) return;
  playNamed("shieldsound");
  s.tapfirst = true;
  if (!s.battleComputer && !s.docked) {
    // The order of these tests decides the message. A computer that is not installed is tested
    // before one that is recharging, or a battletime of 0 would be reported as recharging in both
    // cases.
    if (s.battletime > crystals()) {
      showMessage(frame::tr("NOT ENOUGH QUANTIUM TO POWER BATTLE COMPUTER") + "!!!");
    } else if (s.maxbattletime == 0) {
      updateStatus(frame::tr("BATTLE COMPUTER NOT INSTALLED") + "!");
    } else if (s.battletime < 1) {
      updateStatus(frame::tr("BATTLE COMPUTER IS RECHARGING") + "!");
    } else {
      s.battleComputer = true;
      r.button4->isVisible = false;
      r.button7->isVisible = true;
      r.button7->toFront();
      s.comptones = playNamed("tones", looping(-1));
      updateStatus(frame::tr("BATTLE COMPUTER ENGAGED FOR") + " ." + eng::formatNumber(s.battletime) + " " +
                   frame::tr("EPOCHS"));
      // The handle kept in battleTimer is what battlecomputerOff cancels to end the volleys, and
      // its sign that the computer was running.
      s.battleTimer = eng::performWithDelay(
          s.shootDelay + 100, [](const eng::TimerEvent&) { autofire(); }, 0, eng::Owners(r.session));
    }
  } else {
    battlecomputerOff();
  }
  clearTapfirstLater(500);
}

void battlecomputerOff() {
  auto& s = sectorState();
  playNamed("shieldsound");
  // loadGame and letsOrbit call this whether or not the computer is on, so the notice appears just
  // when there was a timer to cancel.
  if (s.battleTimer) {
    eng::cancelTimer(s.battleTimer);
    s.battleTimer = 0;
    updateStatus(frame::tr("BATTLE COMPUTER PROGRAM TERMINATED") + "!");
  }
  if (s.comptones) eng::stopSound(s.comptones);
  s.comptones = 0;
  s.autoarray.clear();
  s.battleComputer = false;
  // Without a session there are no buttons to switch. The weapon is read back from whether button5
  // shows, so swapAmmo must keep buttons and weapons in step.
  if (SectorRes* r = res()) {
    r->button4->isVisible = true;
    r->button7->isVisible = false;
    r->button4->toFront();
    s.weapons = r->button5->isVisible ? 1 : 2;
  }
}

void battleComputerClockStep() {
  auto& s = sectorState();
  if (!s.battleComputer || s.battletime <= 0) return;
  s.battletime -= 0.5;
  // The drain stops at an empty store: crystals never go below zero.
  setCrystals(std::max(0.0, crystals() - 0.5));
  updateStatus(frame::tr("BATTLE COMPUTER ACTIVE FOR") + " .0" + eng::formatNumber(s.battletime * 10) + " " +
               frame::tr("EPOCHS"));
  // At 1.5 a step leaves 1 and the computer goes on; the next leaves 0.5 and shuts it off, below
  // the 1 that swapBattleComp asks for to start it.
  if (s.battletime < 1) battlecomputerOff();
}

void autofire() {
  auto& s = sectorState();
  if (!s.battleComputer || !s.player || !s.player->position()) return;
  // The computer fires the weapon the player has not chosen: with weapons at 1, the setting with
  // which shootmine sends a torpedo, it uses the lances.
  s.chooseweapon = s.weapons == 1 ? 2 : 1;
  // A copy: a kill edits the list while the volley walks it.
  std::vector<int> targets = s.autoarray;
  if (s.chooseweapon == 1) torpedoVolley(targets);
  else lanceVolley(targets);
}

void helperfire() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!s.helpership || !s.helper || !s.player || !s.player->position()) return;
  std::vector<int> targets = s.autoarray;
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    ObjPtr e = enemyAt(*it);
    // The helper reaches 300 further than the ship, but the distance is still measured from the
    // ship.
    if (!e || e->isdead || !e->alive() || !inRange(e, s.playerRange + 300)) return;
    int left = s.helperTorpedoes;
    if (left > 0) {
      // The count before the shot picks the message: 20 gives the first, 14 the second and 70
      // both.
      if (left % 10 == 0) updateStatus(frame::tr("Say Hello to my Little Friend") + "!");
      if (left % 7 == 0) updateStatus(frame::tr("That was Left Handed") + "!");
      s.helperTorpedoes = left - 1;
      auto pp = *playerPos();
      auto ep = *e->pos();
      auto t = newTorpedo(pp.x - 96, pp.y - 96, 48, 4, 600);
      double d = frame::lengthOf(pp.x, pp.y, ep.x, ep.y);
      glideTorpedo(t, ep.x, ep.y, d < 400 ? 300 : 600, 50);
      continue;
    }
    // Out of torpedoes, the helper leaves. The flag drops at once, so a later call returns at the
    // top while the helper is still gliding off.
    s.helpership = false;
    updateStatus(frame::tr("Time to go") + " " + rankName() + ". " + frame::tr("Good luck out there") + "!");
    if (s.helperTimer) eng::cancelTimer(s.helperTimer);
    s.helperTimer = 0;
    playNamed("quickwarp");
    // The copy keeps hold of the leaving sprite during its glide. By the end s.helper may hold
    // another helper, so it is cleared only if it is still this one.
    eng::DisplayPtr h = s.helper;
    r.tileMap->stopGlide(h);
    r.tileMap->glideTo(h, 100, 100, 500, eng::easing::linear, [h] {
      if (res()) res()->tileMap->removeFromMap(h, true);
      auto& st = sectorState();
      if (st.helper == h) st.helper.reset();
    });
    return;
  }
}

void shootstar(const eng::TouchEvent& e) {
  auto& s = sectorState();
  ObjPtr star = objectOf(e.target);
  if (s.weapons == 1 && star && star->alive() && playerPos()) {
    // The warning does not hold the shot back: with a torpedo in store it is fired all the same,
    // and the message after it follows.
    if (star->strength > 500)
      updateStatus(rankName() + ", " + frame::tr("firing torpedoes at stars is prohibited") + "!");
    if (s.torpedoes > 0) {
      torpedoAt(*star->pos());
      updateStatus(frame::tr("I have a really bad feeling about this") + "!");
    } else {
      updateStatus(frame::tr("Thank goodness... we're all out of Torpedoes") + "!");
    }
  }
  clearTapfirstLater(500);
}

void shootmine(const eng::TouchEvent& e) {
  auto& s = sectorState();
  SectorRes& r = session();
  ObjPtr mine = objectOf(e.target);
  auto pp = playerPos();
  if (mine && mine->alive() && pp) {
    if (s.weapons == 1) {
      // A torpedo is just sent on its way here and the mine stays on the map; the lance branch
      // below removes the mine at once.
      if (s.torpedoes > 0) torpedoAt(*mine->pos());
    } else if (s.energy < 300) {
      updateStatus(frame::tr("Not enough energy to charge lance banks") + "!");
    } else if (s.damage[2] > 2) {
      gui::setCaption("cmd", frame::tr("Lance Banks Damaged") + " " + rankName() + "! ");
    } else {
      playNamed("lanceSound");
      s.energy -= mineLanceCost();
      auto mp = *mine->pos();
      lanceLines(*pp, mp);
      tinyexplosion(mp.x, mp.y);
      // The mine's position was read into mp while it was still on the map. Its body leaves the
      // physics world before the sprite is removed.
      r.world->removeBody(*mine->sprite);
      r.tileMap->removeFromMap(mine->sprite, true);
    }
  }
  clearTapfirstLater(500);
}

}  // namespace sector
