#pragma once
// Reading the galaxy's tables from their files (assets/galaxy/<table>.json):
// each file is a JSON object whose "rows" is an array of positional rows,
// one row a line, with "fields" naming the columns for the person who edits
// it. The loader checks the form of every row (field count and the type of
// each field) and reports each fault by table, row and field; the rules of
// the galaxy itself are the validator's (content_rules.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "galactic/content/content_problems.h"
#include "galactic/content/galaxy_content.h"

namespace galactic {

struct ContentLoad {
  std::shared_ptr<const GalaxyContent> content;  // null when any table failed to load
  std::vector<Violation> problems;
  bool ok() const { return content != nullptr; }
};

// The table names, which are also the file names without ".json".
const std::vector<std::string>& galaxyTableNames();

// Reads every table from the build's resource folder ("galaxy/<table>.json").
ContentLoad loadGalaxyContent();
// Reads every table through a reader that gives a table's file text, or
// nothing when it is missing.
ContentLoad parseGalaxyContent(const std::function<std::optional<std::string>(const std::string& table)>& read);

}  // namespace galactic
