/*
 * Turns the words of the content tables and saved sectors into enums and back, using fixed tables
 * of pairs. Each reader passes its table to lookUp with the value to return for a word that is not
 * found; kinds and attitudes are written back by scanning the same pairs the other way. A word
 * changed here no longer matches files that were saved with the old one.
 */
#include "galactic/world/kinds.h"

#include <array>
#include <cstddef>
#include <utility>

namespace galactic {

namespace {
// Has one pair for each kind except Kind::unknown. A new kind needs its pair here and a larger
// array size, or it is written as an empty word and cannot be read back.
constexpr std::array<std::pair<Kind, std::string_view>, 35> WORDS{{
    {Kind::player, "player"},
    {Kind::planet, "planet"},
    {Kind::base, "base"},
    {Kind::shipyard, "shipyard"},
    {Kind::funbase, "funbase"},
    {Kind::pirate, "pirate"},
    {Kind::wormhole, "wormhole"},
    {Kind::hole, "hole"},
    {Kind::sun, "sun"},
    {Kind::ship, "ship"},
    {Kind::asteroid, "asteroid"},
    {Kind::metal, "metal"},
    {Kind::wreck, "wreck"},
    {Kind::missionWreck, "missionWreck"},
    {Kind::civvy, "civvy"},
    {Kind::traffic, "traffic"},
    {Kind::platform, "platform"},
    {Kind::turret, "turret"},
    {Kind::mine, "mine"},
    {Kind::crystal, "crystal"},
    {Kind::cargo, "cargo"},
    {Kind::missionCargo, "missionCargo"},
    {Kind::beacon, "beacon"},
    {Kind::collider, "collider"},
    {Kind::enemy, "enemy"},
    {Kind::sgate, "sgate"},
    {Kind::gate, "gate"},
    {Kind::jumpgate, "jumpgate"},
    {Kind::torpedo, "torpedo"},
    {Kind::torpedo2, "torpedo2"},
    {Kind::utorpedo, "utorpedo"},
    {Kind::ttorpedo, "ttorpedo"},
    {Kind::turrettorpedo, "turrettorpedo"},
    {Kind::ktorpedo, "ktorpedo"},
    {Kind::done, "done"},
}};

// The last word has spaces, unlike its enumerator, so the words cannot be derived from the enum
// names.
constexpr std::array<std::pair<Agression, std::string_view>, 5> AGRESSIONS{{
    {Agression::agressive, "agressive"},
    {Agression::normal, "normal"},
    {Agression::chicken, "chicken"},
    {Agression::training, "training"},
    {Agression::returnToBase, "return to base"},
}};

constexpr std::array<std::pair<FieldContent, std::string_view>, 3> CONTENTS{{
    {FieldContent::asteroids, "asteroids"},
    {FieldContent::mines, "mines"},
    {FieldContent::cargo, "cargo"},
}};

constexpr std::array<std::pair<FieldShape, std::string_view>, 4> SHAPES{{
    {FieldShape::circle, "circle"},
    {FieldShape::arc, "arc"},
    {FieldShape::point, "point"},
    {FieldShape::line, "line"},
}};

constexpr std::array<std::pair<MissionKind, std::string_view>, 2> MISSIONS{{
    {MissionKind::escort, "escort"},
    {MissionKind::assasin, "assasin"},
}};

// Scans from the front for an exact, case-sensitive match: "Planet" does not find "planet" and
// gives the fallback.
template <class E, size_t N>
E lookUp(const std::array<std::pair<E, std::string_view>, N>& words, std::string_view word, E otherwise) {
  for (auto& [e, w] : words)
    if (w == word) return e;
  return otherwise;
}
}  // namespace

Kind kindOf(std::string_view word) { return lookUp(WORDS, word, Kind::unknown); }

std::string wordOf(Kind k) {
  for (auto& [kind, w] : WORDS)
    if (kind == k) return std::string(w);
  return {};
}

NamedKind namedKindOf(std::string_view word) {
  NamedKind n(kindOf(word));
  // Only an unknown word keeps its text: "comet" is stored as Kind::unknown with that text and is
  // written back as "comet", while "sun" leaves the text empty.
  if (n.kind == Kind::unknown) n.text = std::string(word);
  return n;
}

std::string wordOf(const NamedKind& k) { return k.kind == Kind::unknown ? k.text : wordOf(k.kind); }

Agression agressionOf(std::string_view word) {
  // An empty word means a thing without an attitude, which is kept apart from a word the table
  // lacks.
  return word.empty() ? Agression::none : lookUp(AGRESSIONS, word, Agression::unknown);
}

std::string wordOf(Agression a) {
  for (auto& [ag, w] : AGRESSIONS)
    if (ag == a) return std::string(w);
  // Both none and unknown end here, so an unknown attitude is written as an empty word and reads
  // back as none.
  return {};
}

FieldContent fieldContentOf(std::string_view word) { return lookUp(CONTENTS, word, FieldContent::unknown); }

FieldShape fieldShapeOf(std::string_view word) { return lookUp(SHAPES, word, FieldShape::unknown); }

MissionKind missionKindOf(std::string_view word) { return lookUp(MISSIONS, word, MissionKind::other); }

}  // namespace galactic
