#pragma once
// Game settings from config.json in the resource folder. Each key can be
// overridden by an environment variable named QUORVANE_ and the key in upper
// snake case (gameServerUrl -> QUORVANE_GAME_SERVER_URL).
#include <optional>
#include <string>

namespace eng {

void loadConfig(const std::string& path);
// The value of a setting, or `fallback` when it is set nowhere.
std::string setting(const std::string& key, const std::string& fallback = "");
// The setting as a number: `fallback` when it is unset, is not wholly a
// number, is not finite or lies outside [lo, hi]. Numeric limits read it so
// that a mistyped value never turns a bound off.
double settingNumber(const std::string& key, double fallback, double lo, double hi);
std::string settingEnvName(const std::string& key);
// Sets (or with nullopt clears) a value for this process only, ahead of the
// environment, and returns the override it replaced. Tests use this rather
// than setenv, which races with every thread that reads the environment.
std::optional<std::string> overrideSetting(const std::string& key, const std::optional<std::string>& value);

}  // namespace eng
