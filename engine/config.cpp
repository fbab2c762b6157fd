/*
 * Answers setting lookups from layers held as strings: an override, then the environment, then the
 * JSON file, then the caller's fallback. loadConfig refills the file layer alone, so overrides
 * survive a reload. The environment is read anew at each lookup. settingNumber goes through the
 * same lookup and then checks the text.
 */
#include "engine/config.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"

namespace eng {

std::optional<std::string> Config::override(const std::string& key, const std::optional<std::string>& value) {
  std::optional<std::string> old;
  if (auto it = overrides_.find(key); it != overrides_.end()) old = std::move(it->second);
  if (value) overrides_[key] = *value;
  else overrides_.erase(key);
  return old;
}

void Config::load(const std::string& path) {
  file_.clear();
  auto text = readFile(path);
  if (!text) return;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    logLine("config.json does not parse; using defaults");
    return;
  }
  // Values that are not strings are kept as their JSON text, so 30 becomes "30" and true becomes
  // "true".
  for (auto& [k, v] : j.items()) file_[k] = v.is_string() ? v.get<std::string>() : v.dump();
}

std::string Config::get(const std::string& key, const std::string& fallback) const {
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  // A variable that is set but empty still wins over the file and returns "".
  if (const char* env = std::getenv(settingEnvName(key).c_str())) return env;
  auto it = file_.find(key);
  return it != file_.end() ? it->second : fallback;
}

std::optional<std::string> overrideSetting(const std::string& key, const std::optional<std::string>& value) {
  return rt().config().override(key, value);
}

void loadConfig(const std::string& path) { rt().config().load(path); }

std::string settingEnvName(const std::string& key) {
  std::string out = "QUORVANE_";
  for (char c : key) {
    if (std::isupper(static_cast<unsigned char>(c))) out += '_';
    out += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string setting(const std::string& key, const std::string& fallback) { return rt().config().get(key, fallback); }

double settingNumber(const std::string& key, double fallback, double lo, double hi) {
  std::string s = setting(key);
  if (s.empty()) return fallback;
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  // The finite test is needed beside the bounds because NaN compares false with both. Trailing
  // space is accepted, so "12 " gives 12, while "12 ms" stops at the m and falls back.
  if (end == begin || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) {
    // The key only: a value may be a secret.
    logOnce("setting " + key + " is not a number in range; using its default");
    return fallback;
  }
  return v;
}

}  // namespace eng
