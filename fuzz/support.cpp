/*
 * Gives the fuzz targets their working folders, their engine runtime and their way to report a
 * broken promise. The folder helpers all lead to one function-local Scratch, made when a path is
 * first asked for. The runtime starters take their folders from it, so the folder exists before a
 * runtime does, and useShippedAssetsInEnglish then points the resource folder at the real assets.
 * Repeated calls are cheap where the work sits in a static, which suits a target called once per
 * input.
 */
#include "fuzz/support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/translations.h"

#ifndef QUORVANE_SOURCE_DIR
#define QUORVANE_SOURCE_DIR "."
#endif

namespace fuzz {

namespace fs = std::filesystem;

namespace {
struct Scratch {
  std::string dir;
  Scratch() {
    // The process id keeps fuzz processes running side by side out of each other's files.
    auto d = fs::temp_directory_path() / ("quorvane-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d / "documents");
    fs::create_directories(d / "resources");
    dir = d.string();
  }
  ~Scratch() {
    // The error code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};
}  // namespace

const std::string& scratchDir() {
  static Scratch s;
  return s.dir;
}
std::string documentsDir() { return scratchDir() + "/documents"; }
std::string resourcesDir() { return scratchDir() + "/resources"; }
std::string sourceDir() { return QUORVANE_SOURCE_DIR; }

void useScratchStorage() {
  // Settings, folders and the game's state belong to a runtime; one headless
  // runtime serves every input of the process.
  static eng::Runtime runtime([] {
    eng::RuntimeOptions opt;
    opt.documentsDir = documentsDir();
    opt.resourceDir = resourcesDir();
    return opt;
  }());
  static bool configured = [] {
    eng::loadConfig(std::string(QUORVANE_SOURCE_DIR) + "/assets/config.json");
    return true;
  }();
  (void)configured;
}

void useHeadlessRuntime() {
  static eng::Runtime* runtime = [] {
    eng::RuntimeOptions o;
    o.documentsDir = documentsDir();
    o.resourceDir = resourcesDir();
    return new eng::Runtime(o);  // never ended: the game's state may outlive any input
  }();
  (void)runtime;
  useScratchStorage();
}

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) fail("cannot write " + path);
}

void endOfInput() { eng::clearConsoleLines(); }

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  // An abort runs no static destructors, so the scratch folder stays behind after a failure.
  std::abort();
}

void useShippedAssetsInEnglish() {
  useHeadlessRuntime();
  eng::setStorageFolders(documentsDir(), sourceDir() + "/assets");
  frame::initStorage();
  frame::setEncryptedSaveData(false);
  frame::loadTranslations();
  frame::app().lang = "en";
}

}  // namespace fuzz
