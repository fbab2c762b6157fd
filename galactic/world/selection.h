#pragma once
// The map object the ship selected last, by entering its ring or by being
// brought back at a shipyard. The docking request docks there, and the
// docking windows open for it; leaving the object keeps it selected. A base
// and a pirate base are one kind here: both dock into the planet window.
namespace galactic {

enum class SelectionKind { none, planet, base, shipyard, funbase, jumpgate };

struct Selection {
  SelectionKind kind = SelectionKind::none;
  int id = 0;  // the map object's id; 0 with none

  bool none() const { return kind == SelectionKind::none; }
  bool operator==(const Selection&) const = default;
};

}  // namespace galactic
