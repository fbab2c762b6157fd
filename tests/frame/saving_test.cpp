// Saving records together: when a later write fails, the files written
// before it are as they were, whatever they held, and no held copy moves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/runtime.h"
#include "engine/storage.h"
#include "frame/app_state.h"
#include "frame/saving.h"
#include "harness/harness.h"

namespace {

using frame::Record;
using frame::Table;

// The first file of the change as it stood: a record, a file that does not
// decode (put back as such, not replaced by the held copy) and no file at all
// (none afterwards either).
TEST(UnitFrameSaving, AFailedWriteLeavesTheEarlierFilesAsTheyWere) {
  enum class First { record, garbage, none };
  for (First first : {First::record, First::garbage, First::none}) {
    SCOPED_TRACE(int(first));
    harness::Harness h;
    auto& a = frame::app();
    a.myCargo = Table::array({Table::array({1, 1, "Ore", 10, 2, 20})});
    a.mySettings = {{"credits", 500}};
    std::string cargo = eng::documentPath(frame::files::CARGO);
    if (first == First::record) {
      ASSERT_TRUE(frame::saveTable2(a.myCargo, frame::files::CARGO));
    } else if (first == First::garbage) {
      ASSERT_TRUE(eng::writeFileAtomic(cargo, "not a saved table"));
    }
    auto before = eng::readFile(cargo);
    h.rt().storage().renameFile = [](const std::string& from, const std::string& to) {
      if (std::filesystem::path(to).filename() == frame::files::SETTINGS) return false;
      return std::rename(from.c_str(), to.c_str()) == 0;
    };
    Table heldCargo = a.myCargo, heldSettings = a.mySettings;
    EXPECT_FALSE(frame::saveAllOrNothing(
        {{Record::cargo, Table::array()}, {Record::settings, Table{{"credits", 900}}}}));
    EXPECT_EQ(eng::readFile(cargo), before);
    EXPECT_EQ(a.myCargo, heldCargo);
    EXPECT_EQ(a.mySettings, heldSettings);
  }
}

}  // namespace
