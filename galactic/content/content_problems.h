#pragma once
// One fault found in the content tables, named by table, row and field as
// the files number them (from 1). Row 0 means the table as a whole, for
// rules about what a table lacks rather than what a row holds.
#include <string>

namespace galactic {

struct Violation {
  std::string table;
  int row = 0;
  int field = 0;
  std::string message;

  // "sectors row 12 field 4: ..." or "beams (whole table) field 3: ...".
  std::string text() const {
    std::string where = table + (row > 0 ? " row " + std::to_string(row) : " (whole table)");
    if (field > 0) where += " field " + std::to_string(field);
    return where + ": " + message;
  }
};

}  // namespace galactic
