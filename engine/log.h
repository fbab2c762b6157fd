#pragma once
// Console lines for developers. Lines are also kept in memory so tests can
// read what was written. Never pass secrets here.
#include <string>
#include <vector>

namespace eng {

void logLine(const std::string& line);
// Each distinct line is written only the first time.
void logOnce(const std::string& line);
const std::vector<std::string>& consoleLines();
void clearConsoleLines();

}  // namespace eng
