// Explosions, starbase and star destruction, the ship's death and the end of
// play. The end hands over to the result scene through "missionend.json";
// a win waits for the victory sound but never on it alone.
#include "sector/combat/explosions.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "sector/effects/particles.h"
#include "sector/flight/controls.h"
#include "sector/play/frameloop.h"
#include "sector/services/dock.h"
#include "sector/services/hud.h"
#include "sector/services/repair.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/bridge.h"
#include "sector/windows/chart.h"
#include "sector/windows/notices.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

// Slack past the victory sound's own length before the hand-over goes ahead
// without it: a sound that cannot play or never reports its end must not
// keep a win from being recorded.
constexpr double VICTORY_SLACK_MS = 1000;

// A finished sequence takes its own picture off the map. The slot is the place in eTable counted
// from 1, so the row stays in the table: erasing it would shift the slots of later explosions. The
// removed() test makes a second "ended" event harmless.
void explosionListener(const eng::SpriteEvent& ev) {
  auto& s = sectorState();
  if (ev.phase != "ended" || !ev.target) return;
  size_t slot = size_t(slotOf(*ev.target));
  if (slot < 1 || slot > s.eTable.size()) return;
  auto& obj = s.eTable[slot - 1];
  if (obj && !obj->removed())
    session().tileMap->removeFromMap(obj, true);
}

void blast(bool large, double x, double y, float size, const std::string& sequence, const std::string& sound) {
  SectorRes& r = session();
  // Checked before spawnexplosion, which adds a row to eTable at once; with no open map no row is
  // left behind without a picture on the map.
  if (!r.tileMap || !r.tileMap->isOpen()) return;
  auto sp = spawnexplosion(large);
  r.tileMap->placeOnMap(sp, layer1(), float(x), float(y), size, size);
  sp->setSequence(sequence);
  sp->addSpriteListener(explosionListener);
  playNamed(sound);
  sp->play();
}

std::string eitherBang() { return eng::rt().random().range(1, 2) == 1 ? "kexplode" : "explode"; }

// The first caller decides the result and later calls do nothing. A win needs this because both
// the sound's completion and the fallback timer call it; theendding clears the flag for each new
// end of play.
void handOver(bool win) {
  auto& s = sectorState();
  if (s.handedOver) return;
  s.handedOver = true;
  gotoEnding(win);
}

// Whether a slot of `starbases` (from 1) holds a starbase not yet destroyed.
bool liveStarbase(int slot) {
  auto& s = sectorState();
  if (slot < 1 || size_t(slot) > s.starbases.size()) return false;
  auto& b = s.starbases[size_t(slot - 1)];
  return b && b->kind == Kind::Starbase && b->alive();
}

// The slot of a starbase not yet destroyed, chosen uniformly; 0 when none is left.
int anyLiveStarbase() {
  auto& s = sectorState();
  std::vector<int> live;
  for (size_t i = 1; i <= s.starbases.size(); ++i)
    if (liveStarbase(int(i))) live.push_back(int(i));
  if (live.empty()) return 0;
  // range includes both ends, hence the minus 1. With live slots 1, 3 and 4, a draw of 2 reads
  // index 1 and gives slot 3.
  return live[size_t(eng::rt().random().range(1, int(live.size())) - 1)];
}

void noStarbaseAnswers() {
  updateStatus("No Starbase resonds to your call for help.");
  handOver(false);
}

void victory() {
  SectorRes& r = session();
  eng::stopSound(0);
  // A reference into the sound table, so a sound loaded here is stored there and the next win
  // finds it.
  auto& snd = r.sounds["victory"];
  if (!snd) snd = eng::loadSound("sounds/victory.mp3");
  eng::PlayOptions o;
  o.onComplete = [](const eng::AudioCompletion&) { handOver(true); };
  playNamed("victory", std::move(o));
  // A 4000 ms sound gives a timer of 5000 ms; a sound that failed to load counts as 0 and leaves
  // just the slack. When the sound ends normally, this later call finds handedOver already set.
  after((snd ? std::max(0.0, snd->lengthMs) : 0) + VICTORY_SLACK_MS, [] { handOver(true); });
  showCharacterWindow(0, frame::tr("Incredible!!! The Enemy Fleet has been totally destroyed") + "!", 7000);
  gui::setCaption("cmd", "");
  auto& s = sectorState();
  if (s.player && !s.player->removed()) {
    eng::TransitionParams p;
    p.alpha = 0;
    p.time = 7000;
    eng::transitionTo(s.player, p, eng::Owners(r.session));
  }
}

}  // namespace

eng::SpritePtr spawnexplosion(bool large) {
  auto& s = sectorState();
  SectorRes& r = session();
  auto sp = large ? eng::newSprite(nullptr, r.sSheet, r.sData) : eng::newSprite(nullptr, r.otherSheet, r.otherSequence);
  // The row goes in before the tag is written, so the table's size is already this picture's slot
  // from 1, the number explosionListener looks up. The sprite has no parent yet; blast puts it on
  // the map.
  s.eTable.push_back(sp);
  tagPicture(sp, Kind::None, ListId::Explosions, int(s.eTable.size()));
  return sp;
}

void explosion(double x, double y) {
  // Once energy is spent this draws nothing, which is why explodePlayer calls blast directly for
  // the ship's own explosion.
  if (sectorState().energy <= 0) return;
  static const char* const SEQ[4] = {"boom", "boom2", "boom3", "boom4"};
  int n = int(eng::rt().random().range(1, 4));
  std::string sound = eitherBang();
  blast(true, x, y, 128, SEQ[n - 1], sound);
}

void tinyexplosion(double x, double y) { blast(false, x, y, 64, "ball", eitherBang()); }

void playerexplosion(double x, double y) { blast(false, x, y, 64, "singleexplosion", eitherBang()); }

void explodeBehemoth(double x, double y) {
  blast(true, x, y, 196, "boom2", "kexplode");
  // theendding reads zero raiders left as a win, so this line decides the outcome as well as the
  // count.
  sectorState().raidersleft = 0;
}

void deathrayexplosion(int slot, double x, double y) {
  blast(true, x, y, 128, "boom", "kexplode");
  auto& s = sectorState();
  // Only marks the enemy as dead; its strength and its row are left as they are. A slot outside
  // the table still shows the blast.
  if (slot >= 1 && size_t(slot) <= s.enemy.size()) s.enemy[size_t(slot - 1)]->isdead = true;
}

void explodeStarbase(int slot) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (slot < 1 || size_t(slot) > s.starbases.size() || s.pausemap || s.energy <= 0) return;
  auto& b = s.starbases[size_t(slot - 1)];
  auto bp = b->pos();
  // Leaving here comes before any counter changes, so a base without a position adds no casualties
  // and no destroyed starbase.
  if (!bp) return;
  s.docked = false;
  if (s.sbsound) eng::stopSound(s.sbsound);
  s.sbsound = 0;
  s.casualties += int(eng::rt().random().range(3000, 5000));
  // The figure shown is the running total. With 4000 casualties already counted and 3500 drawn
  // now, the message says 7500.
  updateStatus(rankName() + ", " + frame::tr("we've encurred") + " " + std::to_string(s.casualties) + " " +
               frame::tr("casualties") + "!");
  explosion(bp->x, bp->y);
  if (b->healthBar1) b->healthBar1->removeSelf();
  r.world->removeBody(*b->sprite);
  r.tileMap->removeFromMap(b->sprite, true);
  s.starbasesdestroyed += 1;
  // starbasesUnderAttack holds a slot, with 0 for none; it is cleared only when the fallen base is
  // the one under attack.
  if (s.starbasesUnderAttack == slot) s.starbasesUnderAttack = s.starbasesAttackingEnemy = 0;
  updateRadar();
}

void collapseStar(int slot) {
  auto& s = sectorState();
  if (slot < 1 || size_t(slot) > s.suns.size()) return;
  auto& sun = s.suns[size_t(slot - 1)];
  if (!sun || !sun->sprite) return;
  updateStatus(frame::tr("Supernova Detected") + "!!!");
  s.starsdestroyed += 1;
  // Set at once rather than after the growth: fireLances ignores a star with this flag, so lance
  // hits during the 500 ms cannot start a second collapse.
  sun->supernova = true;
  // The placed scale is read before the transition changes it and is handed on, so that supernova
  // multiplies the original size. A scale of 0.5 grows to 1.0 here and then to 3.0; reading it
  // afterwards would give 6.0.
  float px = sun->sprite->xScale, py = sun->sprite->yScale;
  eng::TransitionParams p;
  p.xScale = px * 2;
  p.yScale = py * 2;
  p.time = 500;
  eng::transitionTo(sun->sprite, p, eng::Owners(session().session));
  after(500, [slot, px, py] { supernova(slot, px, py); });
}

void supernova(int slot, float placedX, float placedY) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (slot < 1 || size_t(slot) > s.suns.size()) return;
  auto& sun = s.suns[size_t(slot - 1)];
  // Half a second has passed since collapseStar set the timer, so the star is checked again before
  // its sprite and body are touched.
  if (!sun->alive()) return;
  playNamed("kexplode");
  after(1000, [] { updateStatus(frame::tr("I'VE NEVER SEEN SUCH READINGS BEFORE") + "!"); });
  sun->sprite->setFrame(int(eng::rt().random().range(3, 5)));
  sun->sprite->alpha = 0.5f;
  r.world->removeBody(*sun->sprite);
  eng::TransitionParams p;
  p.xScale = placedX * 6;
  p.yScale = placedY * 6;
  p.time = 3000;
  eng::transitionTo(sun->sprite, p, eng::Owners(r.session));
  using eng::physics::FixtureDef;
  r.world->addBody(sun->sprite, {eng::physics::BodyType::Static, {FixtureDef::circle(450, 0, 0, 0, true)}});
  // Set again for a star that reaches this point without going through collapseStar.
  sun->supernova = true;
  after(500, [] { sectorState().tapfirst = false; });
}

void explodePlayer() {
  auto& s = sectorState();
  if (s.showchart) closeWindowChart();
  if (gui::exists("WIN_COMMANDS") || s.showcommands) closeWindowCommand();
  s.exploded = true;
  // Assigned, not added: the loss of the ship replaces the total built up by fallen starbases.
  s.casualties = 428;
  if (s.player && !s.player->removed()) {
    if (auto p = s.player->position()) blast(true, p->x, p->y, 128, "boom", "kexplode");
    // Hidden rather than removed, because relocatePlayerDeath brings the same sprite back at a
    // starbase.
    s.player->alpha = 0;
  }
  // A wreck fires no volleys; the rest of the computer goes off with the end of play.
  if (s.battleTimer) eng::cancelTimer(s.battleTimer);
  s.battleTimer = 0;
}

// Both outcomes come through here, and raidersleft alone tells them apart. A win goes to victory;
// otherwise a standing starbase takes the ship in and play resumes, and only without one is the
// mission lost. theend blocks repeated calls until a relocation clears it.
void theendding() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.theend) return;
  if (gui::exists("WIN_COMMANDS") || s.showcommands) closeWindowCommand();
  s.theend = true;
  battlecomputerOff();
  stopBurning();
  if (s.updatetimer) eng::cancelTimer(s.updatetimer);
  s.updatetimer = 0;
  stopListeners();
  s.win = s.raidersleft == 0;
  frame::records().save(frame::Record::settings);
  if (r.mode == 0 && r.fireButton && r.fireButtonBase) {
    r.fireButton->x = r.fireButtonBase->x;
    r.fireButton->y = r.fireButtonBase->y;
  }
  s.handedOver = false;
  if (s.win) {
    victory();
    return;
  }
  if (int pick = anyLiveStarbase()) {
    playNamed("tones");
    showCharacterWindow(1, "You have been turned into cosmic dust!||Attempting teleportation to starbase.", 3000);
    after(2500, [pick] { relocatePlayerDeath(pick); });
  } else {
    noStarbaseAnswers();
  }
}

void relocatePlayerDeath(int slot) {
  auto& s = sectorState();
  SectorRes& r = session();
  // The base chosen at the end of play may have fallen in the 2.5 s since.
  if (!liveStarbase(slot)) slot = anyLiveStarbase();
  if (!slot) {
    noStarbaseAnswers();
    return;
  }
  auto bp = *s.starbases[size_t(slot - 1)]->pos();
  // Without clearing theend, the ship's next death would stop at the guard in theendding and play
  // could never end.
  s.theend = s.theygotme = false;
  s.energy = s.maxenergy;
  s.xChange = s.yChange = 0;
  if (s.player && !s.player->removed()) {
    s.docked = true;
    // The glide must stop before the coordinates are set, or it would go on moving the ship away
    // from the base.
    r.tileMap->stopGlide(s.player);
    s.player->x = bp.x;
    s.player->y = bp.y;
    s.player->setSequence("ship");
    s.player->play();
    s.player->alpha = 1;
  }
  if (s.helpership) {
    s.helpership = false;
    if (s.helperTimer) eng::cancelTimer(s.helperTimer);
    s.helperTimer = 0;
    if (s.helper) r.tileMap->removeFromMap(s.helper, true);
    s.helper.reset();
  }
  letsRepairDamge();
  s.sbsound = 0;
  letsDock();
  // Undoes the stopListeners of theendding.
  startListeners();
  s.shieldsup = false;
  playNamed("shieldsound");
}

void gotoEnding(bool win) {
  // The result is built and written before garbageCollection clears up, since it is drawn from the
  // state of the play just ended.
  frame::PlayerRecords::writeMissionResult(missionResult(win));
  garbageCollection();
  after(2000, [] {
    eng::stopSound(0);
    eng::removeScene("startup");
    eng::gotoScene("missionend", {"fade", 1});
  });
}

}  // namespace sector
