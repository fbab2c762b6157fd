/*
 * Translates kinds to words and back by walking one table, so both directions agree as long as no
 * kind or word appears twice.
 */
#include "sector/world/kinds.h"

#include <array>
#include <utility>

namespace sector {

namespace {
// A new kind needs a row here and a larger array size; without a row, wordOf returns an empty text
// for it.
constexpr std::array<std::pair<Kind, std::string_view>, 16> WORDS{{
    {Kind::Raider, "raider"},
    {Kind::Commander, "commander"},
    {Kind::FleetCommander, "fleetcommander"},
    {Kind::Wraith, "wraith"},
    {Kind::Behemoth, "behemoth"},
    {Kind::Starbase, "starbase"},
    {Kind::Planet, "planet"},
    {Kind::Sun, "sun"},
    {Kind::Hole, "hole"},
    {Kind::Mine, "mine"},
    {Kind::Cargo, "cargo"},
    {Kind::Torpedo, "torpedo"},
    {Kind::EnemyTorpedo, "ktorpedo"},
    {Kind::SpentTorpedo, "done"},
    {Kind::Player, "player"},
    {Kind::Helper, "helper"},
}};
}  // namespace

Kind kindOf(std::string_view word) {
  for (auto& [k, w] : WORDS)
    if (w == word) return k;
  return Kind::None;
}

std::string wordOf(Kind k) {
  for (auto& [kind, w] : WORDS)
    if (kind == k) return std::string(w);
  return {};
}

}  // namespace sector
