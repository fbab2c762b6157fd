#pragma once
// Engagement and damage of galactic play: fire loops of enemies and turrets,
// the point-defence turret, the ship's damage model and the bookkeeping of
// kills, surrenders and defender losses. Fire is a chain of one-shot timers;
// each object keeps one pending fire timer in `timer`, so the loop that
// re-arms last replaces any other loop of that object.
#include <optional>
#include <string>

#include "engine/physics/world.h"
#include "galactic/combat/damage.h"
#include "galactic/world/objects.h"

namespace galactic {

// ---- contacts and fire ----
void repeatfire(int enemySlot, std::optional<double> baseDelay = std::nullopt);
void repeatTurretFire(int enemySlot);
void repeatfireatenemy(int turretSlot, int targetSlot);
// Fire of an enemy at the escorted ship; the second slot is carried along.
void repeatfireTarget(int enemySlot, int escortedSlot);
void shootAtTarget(int enemySlot, int escortedSlot);
// One shot of an enemy, a turret or the point defence.
ProjectileEntry& launchProjectile(Kind kind, eng::Vec2 at, double rotation, double vx, double vy,
                                  float size, float radius);
// The kind of the shot a display object is, Kind::unknown when it is none.
Kind projectileKind(const eng::DisplayObject& d);
void spendProjectile(const eng::DisplayPtr& d, bool removeNow);
void clearProjectiles();

// ---- the damage model (its rule is combat/damage.h) ----
void addDamage(double amount);

// ---- kills and surrenders ----
void victoryFanfare();
// The kind of the object a collision's other display object stands for,
// Kind::unknown for anything that is not a world object.
Kind kindOf(const eng::DisplayPtr& d);
// Adds to a counter of the settings record.
void countUp(const std::string& key, double by = 1);
// Prestige and credits of a kill, through the score rules.
void awardScore(double xp, double credits);

}  // namespace galactic
