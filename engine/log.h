#pragma once
// Console lines for developers. Each runtime also keeps the lines written
// while it is current, so a test reads only its own; a line written with no
// runtime goes to the console alone. Never pass secrets here.
#include <set>
#include <string>
#include <vector>

namespace eng {

// The lines a runtime has kept; owned by the runtime.
struct ConsoleLog {
  std::vector<std::string> lines;
  std::set<std::string> seen;  // for logOnce
};

void logLine(const std::string& line);
// Each distinct line is written only the first time in a runtime.
void logOnce(const std::string& line);
const std::vector<std::string>& consoleLines();
void clearConsoleLines();

}  // namespace eng
