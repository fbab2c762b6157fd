/*
 * Fills a DeviceInfo from SDL, with LANG as the second source for the locale, and searches the
 * recorded device calls.
 */
#include "engine/device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace eng {

bool DeviceCalls::called(const std::string& call) const {
  return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
}

DeviceInfo systemDeviceInfo(int pw, int ph) {
  DeviceInfo d;
  d.platformName = "Linux";
  SDL_version v;
  SDL_GetVersion(&v);
  d.platformVersion = std::to_string(v.major) + "." + std::to_string(v.minor);
  d.pixelWidth = pw;
  d.pixelHeight = ph;
  // LANG is consulted only when SDL returns no list. If neither source names a language, the
  // defaults from DeviceInfo stay.
  if (SDL_Locale* loc = SDL_GetPreferredLocales()) {
    if (loc[0].language) {
      d.language = loc[0].language;
      // A locale without a country clears the default, so "US" is not paired with another
      // language.
      d.country = loc[0].country ? loc[0].country : "";
    }
    SDL_free(loc);
  } else if (const char* lang = std::getenv("LANG")) {
    std::string l = lang;  // e.g. de_DE.UTF-8
    if (l.size() >= 2 && l != "C" && l != "POSIX") {
      d.language = l.substr(0, 2);
      if (l.size() >= 5 && l[2] == '_') d.country = l.substr(3, 2);
    }
  }
  std::transform(d.country.begin(), d.country.end(), d.country.begin(), [](unsigned char c) { return std::toupper(c); });
  return d;
}

}  // namespace eng
