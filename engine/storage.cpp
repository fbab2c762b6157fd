#include "engine/storage.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>

namespace eng {

namespace fs = std::filesystem;

namespace {
std::string g_docs, g_res;
}

void setStorageFolders(const std::string& documents, const std::string& resources) {
  g_docs = documents;
  g_res = resources;
  std::error_code ec;
  fs::create_directories(g_docs, ec);
}

const std::string& documentsDir() { return g_docs; }
const std::string& resourceDir() { return g_res; }
std::string resourcePath(const std::string& name) { return !name.empty() && name[0] == '/' ? name : g_res + "/" + name; }
std::string documentPath(const std::string& name) { return g_docs + "/" + name; }

std::vector<std::string> listDocuments() {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(g_docs, ec))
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

bool writeFileAtomic(const std::string& path, const std::string& content) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << content;
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

std::string defaultDocumentsDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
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
