/*
 * Turns a settings record into a leaderboard request and sends it without waiting for the outcome.
 * The address is built first, and an empty one stops the upload before the network is touched.
 */
#include "sector/missions/score_upload.h"

#include "engine/config.h"
#include "engine/format.h"
#include "engine/net/http.h"
#include "engine/net/query.h"
#include "frame/country.h"
#include "frame/player_records.h"
#include "frame/records.h"

namespace sector {

std::string scoreUploadUrl(const std::string& serverUrl, int country, const frame::Table& settings) {
  std::string name = frame::SettingsView(settings).playerName();
  std::string password = frame::SettingsView(settings).password();
  // Either credential missing gives the empty address that uploadScore takes as its signal to send
  // nothing.
  if (name.empty() || password.empty()) return "";
  eng::net::Query q(eng::net::Encoding::Form);
  q.add("country", eng::formatNumber(country))
      .add("name", name)
      .add("password", password)
      .add("prestige", eng::formatNumber(frame::SettingsView(settings).prestige()))
      .add("credits", eng::formatNumber(frame::SettingsView(settings).credits()))
      .add("crystals", eng::formatNumber(frame::SettingsView(settings).crystals()));
  // serverUrl is joined as it stands, so a trailing slash in the setting would be doubled.
  return serverUrl + "/leaderboard/leaderboardinsert.php?" + q.str();
}

void uploadScore(const frame::Table& settings) {
  std::string url = scoreUploadUrl(eng::setting("gameServerUrl"), frame::countryNumber(), settings);
  if (url.empty()) return;
  // networkListenerEnd: neither an error nor a reply changes anything.
  eng::net::get(url, [](const eng::net::HttpEvent&) {});
}

}  // namespace sector
