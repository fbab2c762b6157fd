#pragma once
// Stands in for the hangar hub until it exists: its load step is the real
// hub-load sequence, and it shows a dark background.
namespace frame {
void registerShipselectPlaceholder();
}
