#pragma once
// What a thing of galactic play is. The content tables, the mission rows and
// the saved sector name kinds by their words ("planet", "turret"); they are
// turned into the enum once where they enter, and written back as the same
// words. Everything else compares the enum.
#include <string>
#include <string_view>

namespace galactic {

enum class Kind {
  unknown,  // a word no kind has; see NamedKind for its text
  player,
  planet,
  base,
  shipyard,
  funbase,
  pirate,  // a pirate base
  wormhole,
  hole,
  sun,
  ship,  // a capital ship of the sector rows
  asteroid,
  metal,  // ore knocked out of an asteroid
  wreck,
  missionWreck,
  civvy,
  traffic,
  platform,
  turret,
  mine,
  crystal,
  cargo,
  missionCargo,
  beacon,
  collider,
  enemy,
  sgate,
  gate,
  jumpgate,
  // Shots in flight.
  torpedo,        // the ship's primary fire
  torpedo2,       // the ship's missile
  utorpedo,       // an enemy's shot at the player
  ttorpedo,       // a point-defence turret's shot
  turrettorpedo,  // a planet's turret's shot
  ktorpedo,       // an enemy's shot at the escorted ship
  done,           // a shot that has hit; it strikes nothing more
};

// The kind a word names; Kind::unknown for any other word.
Kind kindOf(std::string_view word);
// The word of a kind; empty for Kind::unknown.
std::string wordOf(Kind k);

// A kind as a table or a saved file named it: a word no kind has keeps its
// text, so it is written back as it came.
struct NamedKind {
  Kind kind = Kind::unknown;
  std::string text;  // the word of an unknown kind; empty otherwise

  NamedKind() = default;
  NamedKind(Kind k) : kind(k) {}
  bool operator==(Kind k) const { return kind == k; }
};
NamedKind namedKindOf(std::string_view word);
std::string wordOf(const NamedKind& k);

// Planets and bases, which own defenders, platforms and turrets.
inline bool isPlaceKind(Kind k) {
  return k == Kind::planet || k == Kind::base || k == Kind::shipyard || k == Kind::pirate || k == Kind::funbase;
}
// The bases among them.
inline bool isBaseKind(Kind k) {
  return k == Kind::base || k == Kind::shipyard || k == Kind::pirate || k == Kind::funbase;
}

// Which side a contact of the contact list fights on; none for an asteroid
// the mining laser holds.
enum class Side { none, hostile, friendly };

// How an enemy ship flies and fights. The saved sector keeps the words;
// platforms and turrets have none.
enum class Agression { none, agressive, normal, chicken, training, returnToBase, unknown };
Agression agressionOf(std::string_view word);
std::string wordOf(Agression a);

// What an asteroid field of the content tables holds, and its shape.
enum class FieldContent { unknown, asteroids, mines, cargo };
FieldContent fieldContentOf(std::string_view word);
enum class FieldShape { unknown, circle, arc, point, line };
FieldShape fieldShapeOf(std::string_view word);

// The jobs of the mission table whose rules differ by type.
enum class MissionKind { other, escort, assasin };
MissionKind missionKindOf(std::string_view word);

}  // namespace galactic
