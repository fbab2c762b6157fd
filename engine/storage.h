#pragma once
// The two folders the game reads: the private documents folder for saved
// files and the read-only resource folder beside the executable. Each runtime
// owns its own (Runtime::storage()); the free functions below act on the
// current runtime's, and paths given by the game are file names relative to
// them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Storage {
public:
  // Creates the documents folder when it is missing.
  void setFolders(const std::string& documentsDir, const std::string& resourceDir);
  const std::string& documentsDir() const { return docs_; }
  const std::string& resourceDir() const { return res_; }

  // The last step of writeFileAtomic: puts the finished temporary file in
  // place of the target, true on success. Empty means the system's rename.
  // A test sets it to fail or to look between the write and the rename;
  // only this runtime's writes see it.
  std::function<bool(const std::string& from, const std::string& to)> renameFile;

private:
  std::string docs_, res_;
};

// The current runtime's folders.
void setStorageFolders(const std::string& documentsDir, const std::string& resourceDir);
const std::string& documentsDir();
const std::string& resourceDir();
std::string resourcePath(const std::string& name);
std::string documentPath(const std::string& name);
// File names in the documents folder, sorted.
std::vector<std::string> listDocuments();

// Whole-file helpers. writeFileAtomic writes a temporary file beside the
// target and renames it over, so a crash never leaves a half-written file.
std::optional<std::string> readFile(const std::string& path);
bool writeFileAtomic(const std::string& path, const std::string& content);

// The default documents folder: $XDG_DATA_HOME/quorvane, else ~/.local/share/quorvane.
std::string defaultDocumentsDir();
// The folder of the running executable, with a trailing slash.
std::string executableDir();

}  // namespace eng
