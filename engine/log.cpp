#include "engine/log.h"

#include <cstdio>
#include <set>

namespace eng {

namespace {
std::vector<std::string>& lines() {
  static std::vector<std::string> l;
  return l;
}
std::set<std::string>& seen() {
  static std::set<std::string> s;
  return s;
}
}  // namespace

void logLine(const std::string& line) {
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
  auto& l = lines();
  if (l.size() > 10000) l.erase(l.begin(), l.begin() + 5000);
  l.push_back(line);
}

void logOnce(const std::string& line) {
  if (seen().insert(line).second) logLine(line);
}

const std::vector<std::string>& consoleLines() { return lines(); }
void clearConsoleLines() {
  lines().clear();
  seen().clear();
}

}  // namespace eng
