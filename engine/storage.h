#pragma once
// The two folders the game reads: the private documents folder for saved
// files and the read-only resource folder beside the executable. Set once by
// the runtime; paths given by the game are file names relative to them.
#include <optional>
#include <string>
#include <vector>

namespace eng {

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
