// A saved table as it lies on disk, read both as plain JSON and as the
// enciphered form. Whatever loads must save and load back unchanged through
// the cipher, and a load never gives a table with a failure status.
#include "frame/file.h"
#include "fuzz/support.h"

namespace {

frame::LoadResult loadAs(bool enciphered) {
  frame::setEncryptedSaveData(enciphered);
  return frame::loadTable2Status("fuzz.json");
}

void checkConsistent(const frame::LoadResult& r) {
  if (r.table.has_value() != (r.status == frame::LoadStatus::ok)) fuzz::fail("load status disagrees with its table");
  if (r.table && !r.table->is_object() && !r.table->is_array()) fuzz::fail("loaded something that is not a table");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useScratchStorage();
  frame::initStorage();
  const std::string file = fuzz::documentsDir() + "/fuzz.json";
  fuzz::writeFile(file, fuzz::text(data, size));
  auto plain = loadAs(false);
  checkConsistent(plain);
  fuzz::writeFile(file, fuzz::text(data, size));
  auto enciphered = loadAs(true);
  checkConsistent(enciphered);

  for (auto* r : {&plain, &enciphered}) {
    if (!r->table) continue;
    // Values a save cannot write as read (a number beyond a double) are
    // compared as the save writes them.
    frame::Table expected = frame::Table::parse(r->table->dump(-1, ' ', false, frame::Table::error_handler_t::replace));
    frame::setEncryptedSaveData(true);
    if (!frame::saveTable2(*r->table, "fuzz.json")) fuzz::fail("a loaded table does not save");
    auto back = loadAs(true);
    if (!back.table || *back.table != expected) fuzz::fail("a loaded table does not survive a save and a load");
  }
  frame::setEncryptedSaveData(true);
  fuzz::endOfInput();
  return 0;
}
