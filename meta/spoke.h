#pragma once
// What the shop, the shipyard and the store share beyond the frame's header:
// their notice box, the ship-name rule and the guard that lets a scene start
// one scene change only.
#include <string>

#include "engine/audio.h"
#include "frame/records.h"

namespace meta {

constexpr std::size_t SHIP_NAME_MAX = frame::TYPED_SHIP_NAME_MAX;

// A typed ship name as stored: cut to its first 20 characters (the allowed
// sets are ASCII, so bytes are characters); empty when nothing should be
// stored, which keeps the old name.
std::string storedShipName(const std::string& typed);

// The one-button notice box "WIN_MESSAGE"; `ok` is the button's caption,
// English in every language. Plays `beep` first when it is loaded.
void showSpokeMessage(const std::string& text, const std::string& ok, const eng::SoundPtr& beep);

// Removes `from` and goes to `to`, once: a second call (a second fast tap)
// or a call while a change already runs does nothing. Returns whether the
// change started; after true the scene object is gone.
bool leaveOnce(bool& leaving, const std::string& from, const std::string& to);

}  // namespace meta
