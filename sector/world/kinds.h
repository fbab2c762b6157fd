#pragma once
// What a thing on the sector map is. The saved game, the mission records and
// the spawn calls name kinds by their words ("raider", "sun"); everything
// else compares the enum. The word of a kind is the tag its picture carries.
#include <optional>
#include <string>
#include <string_view>

namespace sector {

enum class Kind {
  None,
  Raider,
  Commander,
  FleetCommander,
  Wraith,
  Behemoth,  // the boss
  Starbase,
  Planet,
  Sun,
  Hole,
  Mine,
  Cargo,
  Torpedo,       // the player's or the helper's, in flight
  EnemyTorpedo,  // an enemy's torpedo ("ktorpedo")
  SpentTorpedo,  // a torpedo that has hit ("done"); it strikes nothing more
  Player,
  Helper,
};

// The kind a word names; Kind::None for any other word.
Kind kindOf(std::string_view word);
// The word of a kind; empty for Kind::None.
std::string wordOf(Kind k);

// The four enemy ship kinds, without the boss.
inline bool isShipKind(Kind k) {
  return k == Kind::Raider || k == Kind::Commander || k == Kind::FleetCommander || k == Kind::Wraith;
}
// The four enemy ship kinds and the boss.
inline bool isEnemyKind(Kind k) { return isShipKind(k) || k == Kind::Behemoth; }

}  // namespace sector
