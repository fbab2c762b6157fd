#pragma once
// The score upload: after every sector mission the player's new totals go
// to the game server's leaderboard, when a name and a password are set.
// The query carries the password, as the server requires: neither it nor
// the address is ever written to the console or a log.
#include <string>

#include "frame/file.h"

namespace sector {

// The address of the upload for the settings record, or "" when the record
// has no name or no password.
std::string scoreUploadUrl(const std::string& serverUrl, int country, const frame::Table& settings);
// Sends the upload for the stored settings record as just saved; sends
// nothing without a name and a password. The reply is ignored and failures
// are silent. The listener belongs to the default owner (the result scene):
// leaving the scene drops it, while the request itself still goes out.
void uploadScore(const frame::Table& settings);

}  // namespace sector
