#pragma once
// The rule a player name and password keep, shared by the settings screen
// that takes them and every reader of the record: the name is the player's
// identity on the server and part of the backup's file name, so a stored
// value outside the rule is never cut into some other identity.
#include <cstddef>
#include <string>

namespace frame {

// What the name and password inputs accept, and their lengths.
inline constexpr char CREDENTIAL_CHARS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
constexpr std::size_t NAME_LIMIT = 30, PASSWORD_LIMIT = 20;

// True when the text is within the set and at most `max` long.
bool isCredential(const std::string& text, std::size_t max);

}  // namespace frame
