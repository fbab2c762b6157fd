/*
 * Holds two folder paths on the current runtime, turns file names into paths under them, and reads
 * or replaces whole files. Both paths start empty, so setFolders has to run before names resolve
 * where they should. Replacing a file goes through a flushed temporary and one rename step, which
 * the runtime's Storage can override.
 */
#include "engine/storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>

#include "engine/runtime.h"

namespace eng {

namespace fs = std::filesystem;

void Storage::setFolders(const std::string& documents, const std::string& resources) {
  docs_ = documents;
  res_ = resources;
  std::error_code ec;
  // Creates missing parents too; an error lands in ec and is dropped instead of thrown.
  fs::create_directories(docs_, ec);
}

void setStorageFolders(const std::string& documents, const std::string& resources) {
  rt().storage().setFolders(documents, resources);
}

const std::string& documentsDir() { return rt().storage().documentsDir(); }
const std::string& resourceDir() { return rt().storage().resourceDir(); }
// An absolute name passes through unchanged; "a.tmx" becomes the resource folder plus "/a.tmx".
std::string resourcePath(const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : resourceDir() + "/" + name;
}
std::string documentPath(const std::string& name) { return documentsDir() + "/" + name; }

std::vector<std::string> listDocuments() {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list.
  for (auto& e : fs::directory_iterator(documentsDir(), ec))
    if (e.is_regular_file()) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {
// One write may take only part of the data, so the loop resumes at `done`; an interrupted call is
// retried.
bool writeAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}
}  // namespace

// The temporary file sits in the target's folder so the rename never crosses
// file systems and replaces the old file in one step; both are flushed so a
// crash leaves either the old file or the new one.
bool writeFileAtomic(const std::string& path, const std::string& content) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  // Close comes first in the expression so the descriptor is released even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    auto& rename = rt().storage().renameFile;
    ok = rename ? rename(tmp, path) : std::rename(tmp.c_str(), path.c_str()) == 0;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  std::string dir = fs::path(path).parent_path().string();
  // A bare file name has no parent part, so the working directory is flushed. Failure here is not
  // reported because the new file is already in place.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::string defaultDocumentsDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset.
  if (xdg && *xdg) return std::string(xdg) + "/quorvane";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/quorvane";
}

std::string executableDir() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "./";
  SDL_free(base);
  return dir;
}

}  // namespace eng
