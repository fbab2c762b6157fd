/*
 * Works out what one hit does to the player's ship or to an enemy from figures alone, touching no
 * session state. damageFactors supplies the hull and shield multipliers that damageOutcome
 * applies, while enemyHit takes its damage as given.
 */
#include "galactic/combat/damage.h"

namespace galactic {

DamageFactors damageFactors(frame::Difficulty difficulty, int sector) {
  if (sector == 40) return {0.1, 0.1};
  switch (frame::knownOr(difficulty, frame::Difficulty::Hard)) {
    case frame::Difficulty::Easy: return {0.1, 0.75};
    case frame::Difficulty::Normal: return {0.25, 1};
    default: return {0.4, 1.25};
  }
}

DamageOutcome damageOutcome(const ShipHealth& before, double amount, DamageFactors f) {
  DamageOutcome o;
  ShipHealth& s = o.after;
  s = before;
  if (!s.shieldsRaised) {
    s.hull -= amount * f.hull;
    o.raiseShieldsText = s.shields > 300;
  } else if (s.shields > 0) {
    s.shields -= amount * f.shield;
    // Shields under a quarter leak. On normal, a hit of 40 takes shields of 100 out of 400 to 60,
    // and the hull loses 10 although the shields held.
    if (s.shields < s.maxshields / 4) s.hull -= amount * f.hull;
    if (s.shields < 0) s.shields = 0;
  }
  if (s.shieldsRaised && s.shields > 0) {
    o.shieldHit = true;
  } else {
    o.breach = true;
    // Emptied shields let the whole hit through; lowered ones cost the hull twice.
    if (s.shields == 0) {
      // If those shields had stood at 30, the hull would lose the 10 above and 40 here.
      s.hull -= amount * f.shield;
      o.emptyShieldsIcon = true;
    } else {
      s.hull -= amount * f.hull;
    }
    o.systemHits = 3;
  }
  o.destroyed = s.hull <= 0;
  return o;
}

EnemyHit enemyHit(double strength, double originalstrength, double damage, bool coward) {
  EnemyHit h;
  h.shieldFlash = strength > 0.7 * originalstrength;
  h.strength = strength - damage;
  h.flees = coward && h.strength < originalstrength / 3;
  h.killed = h.strength <= 0;
  h.mayCry = !h.killed && h.strength <= 100;
  return h;
}

}  // namespace galactic
