#pragma once
// Game settings from config.json in the resource folder. Each key can be
// overridden by an environment variable named QUORVANE_ and the key in upper
// snake case (gameServerUrl -> QUORVANE_GAME_SERVER_URL). Each runtime owns
// its settings (Runtime::config()), so an override set in one test never
// reaches the next; the free functions act on the current runtime's. Read
// and set on the game thread.
#include <map>
#include <optional>
#include <string>

namespace eng {

class Config {
public:
  // Replaces the file's values; a missing or unreadable file leaves none.
  void load(const std::string& path);
  // An override, else the environment, else the file, else `fallback`.
  std::string get(const std::string& key, const std::string& fallback = "") const;
  // Sets (or with nullopt clears) a value ahead of the environment and
  // returns the override it replaced.
  std::optional<std::string> override(const std::string& key, const std::optional<std::string>& value);

private:
  std::map<std::string, std::string> file_, overrides_;
};

void loadConfig(const std::string& path);
// The value of a setting, or `fallback` when it is set nowhere.
std::string setting(const std::string& key, const std::string& fallback = "");
// The setting as a number: `fallback` when it is unset, is not wholly a
// number, is not finite or lies outside [lo, hi]. Numeric limits read it so
// that a mistyped value never turns a bound off.
double settingNumber(const std::string& key, double fallback, double lo, double hi);
std::string settingEnvName(const std::string& key);
// An override of the current runtime's setting, ahead of the environment
// (see Config::override). Tests use this rather than setenv, which races
// with every thread that reads the environment.
std::optional<std::string> overrideSetting(const std::string& key, const std::optional<std::string>& value);

}  // namespace eng
