#pragma once
// Send message: a short text from the bridge to the game server. The query
// carries the player's password, as the server requires: neither it nor the
// address is ever written to the console or a log.
#include <string>

namespace sector {

// The device's country as send message reports it: two lower-case letters,
// or the empty text when the device reports none.
std::string messageCountry(const std::string& deviceCountry);
// The request's address, every value form-encoded on its own.
std::string sendMessageUrl(const std::string& serverUrl, const std::string& name, const std::string& password,
                           const std::string& country, const std::string& message, const std::string& sendto);

void showWindowSendMessage();
void sendMessage();
void closeWindowSendMessage();

}  // namespace sector
