#include "engine/config.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/storage.h"

namespace eng {

namespace {
std::map<std::string, std::string> g_settings;
std::mutex g_overrideMutex;
std::map<std::string, std::string> g_overrides;
}  // namespace

std::optional<std::string> overrideSetting(const std::string& key, const std::optional<std::string>& value) {
  std::lock_guard<std::mutex> lock(g_overrideMutex);
  std::optional<std::string> old;
  if (auto it = g_overrides.find(key); it != g_overrides.end()) old = std::move(it->second);
  if (value) g_overrides[key] = *value;
  else g_overrides.erase(key);
  return old;
}

void loadConfig(const std::string& path) {
  g_settings.clear();
  auto text = readFile(path);
  if (!text) return;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    logLine("config.json does not parse; using defaults");
    return;
  }
  for (auto& [k, v] : j.items()) g_settings[k] = v.is_string() ? v.get<std::string>() : v.dump();
}

std::string settingEnvName(const std::string& key) {
  std::string out = "QUORVANE_";
  for (char c : key) {
    if (std::isupper(static_cast<unsigned char>(c))) out += '_';
    out += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string setting(const std::string& key, const std::string& fallback) {
  {
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    auto it = g_overrides.find(key);
    if (it != g_overrides.end()) return it->second;
  }
  if (const char* env = std::getenv(settingEnvName(key).c_str())) return env;
  auto it = g_settings.find(key);
  return it != g_settings.end() ? it->second : fallback;
}

double settingNumber(const std::string& key, double fallback, double lo, double hi) {
  std::string s = setting(key);
  if (s.empty()) return fallback;
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (end == begin || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) {
    // The key only: a value may be a secret.
    logOnce("setting " + key + " is not a number in range; using its default");
    return fallback;
  }
  return v;
}

}  // namespace eng
