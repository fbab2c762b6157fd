#pragma once
// The ship's damage model and the hit rule of an enemy ship, as plain
// functions: figures in, an outcome out. The scene applies the outcome (the
// sounds, the shield flash, the explosion, the icon, the death timeline).
#include "frame/difficulty.h"

namespace galactic {

struct DamageFactors {
  double hull, shield;
};
// By difficulty; both 0.1 in the training sector (40).
// An unknown difficulty deals damage as hard does.
DamageFactors damageFactors(frame::Difficulty difficulty, int sector);

struct ShipHealth {
  double shields = 0, maxshields = 0, hull = 0;
  bool shieldsRaised = true;
};

struct DamageOutcome {
  ShipHealth after;
  bool shieldHit = false;       // the raised shields held: their sound and flash
  bool raiseShieldsText = false;  // lowered shields with more than 300 points
  bool breach = false;          // the hit reached the ship: a small explosion, the warning voice
  bool emptyShieldsIcon = false;  // the console's shield cell shows the lowered look
  int systemHits = 0;           // systems drawn at random and damaged
  bool destroyed = false;
};

// One hit of `amount` on the ship.
DamageOutcome damageOutcome(const ShipHealth& before, double amount, DamageFactors f);

// One projectile's hit on an enemy ship's hull.
struct EnemyHit {
  double strength = 0;     // after the hit
  bool shieldFlash = false;  // it was above 70 % before the hit
  bool flees = false;      // a coward below a third now turns to run
  bool killed = false;
  bool mayCry = false;     // badly hit and still flying: its death cry may sound
};
EnemyHit enemyHit(double strength, double originalstrength, double damage, bool coward);

}  // namespace galactic
