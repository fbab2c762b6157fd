#pragma once
// Country numbering for the game server's leaderboards. A country travels
// to and from the server as its place in countryCodes, so the list's
// content and order are part of the server's protocol: never reorder it.
#include <string>
#include <vector>

namespace frame {

// The 222 lower-case codes, numbered from 1 by their place.
const std::vector<std::string>& countryCodes();
// The number of "us": what a locale without a known country gets.
constexpr int DEFAULT_COUNTRY = 208;
// The number of a locale's country text (case and anything past two letters ignored).
int countryNumberOf(const std::string& localeCountry);
// The number of the device's country.
int countryNumber();

}  // namespace frame
