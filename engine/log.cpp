/*
 * Writes developer lines to stdout and keeps them in the current runtime's ConsoleLog, if there is
 * one.
 */
#include "engine/log.h"

#include <cstdio>

#include "engine/runtime.h"

namespace eng {

namespace {
ConsoleLog* current() { return Runtime::exists() ? &rt().console() : nullptr; }
}  // namespace

void logLine(const std::string& line) {
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
  if (auto* c = current()) {
    auto& l = c->lines;
    // Drops the oldest 5000 in one go, so 10001 kept lines become 5002 with the new one.
    if (l.size() > 10000) l.erase(l.begin(), l.begin() + 5000);
    l.push_back(line);
  }
}

void logOnce(const std::string& line) {
  auto* c = current();
  // With no runtime there is no record of seen lines, so repeats are written.
  if (!c || c->seen.insert(line).second) logLine(line);
}

const std::vector<std::string>& consoleLines() {
  static const std::vector<std::string> none;
  auto* c = current();
  return c ? c->lines : none;
}

void clearConsoleLines() {
  // Also empties seen, so logOnce will write its lines again.
  if (auto* c = current()) *c = {};
}

}  // namespace eng
