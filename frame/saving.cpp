#include "frame/saving.h"

#include <filesystem>
#include <optional>

#include "engine/log.h"
#include "engine/storage.h"

namespace frame {

RecordChange::RecordChange(Record r, Table t) : file(fileOf(r)), changed(std::move(t)), held(&records().held(r)) {}
RecordChange::RecordChange(std::string f, Table t) : file(std::move(f)), changed(std::move(t)) {}

namespace {

// The file's bytes as they are, or nothing when there is no file; put back
// byte for byte, so a record that did not decode before stays as it was.
std::optional<std::string> bytesOf(const std::string& name) { return eng::readFile(eng::documentPath(name)); }

bool putBack(const std::string& name, const std::optional<std::string>& bytes) {
  if (bytes) return eng::writeFileAtomic(eng::documentPath(name), *bytes);
  std::error_code ec;
  std::filesystem::remove(eng::documentPath(name), ec);
  return !ec;
}

}  // namespace

bool saveAllOrNothing(const std::vector<RecordChange>& changes) {
  std::vector<std::optional<std::string>> previous;
  for (const auto& c : changes) {
    std::optional<std::string> before = isSafeFileName(c.file) ? bytesOf(c.file) : std::nullopt;
    if (!saveTable2(c.changed, c.file)) {
      for (size_t j = previous.size(); j-- > 0;)
        if (!putBack(changes[j].file, previous[j])) eng::logLine(changes[j].file + " could not be written back");
      return false;
    }
    previous.push_back(std::move(before));
  }
  for (const auto& c : changes)
    if (c.held) *c.held = c.changed;
  return true;
}

}  // namespace frame
