// The process the kill test kills: it saves every file of saved_versions.h,
// version after version from the one it is given, for ever, and after each
// save writes "<file place> <version>" as one line to its standard output
// (one write each, so a line is never torn by the kill).
//   quorvane_save_loop DOCUMENTS RESOURCES FIRST_VERSION
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/runtime.h"
#include "kill/saved_versions.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: quorvane_save_loop DOCUMENTS RESOURCES FIRST_VERSION\n");
    return 2;
  }
  eng::RuntimeOptions o;
  o.headless = true;
  o.documentsDir = argv[1];
  o.resourceDir = argv[2];
  eng::Runtime rt(o);
  frame::initStorage();
  const auto& files = killtest::savedFiles();
  for (int64_t v = std::atoll(argv[3]);; ++v)
    for (size_t i = 0; i < files.size(); ++i) {
      if (!killtest::saveVersion(files[i], v)) {
        std::fprintf(stderr, "saving %s failed\n", files[i].c_str());
        return 1;
      }
      std::string line = std::to_string(i) + " " + std::to_string(v) + "\n";
      if (::write(1, line.data(), line.size()) != ssize_t(line.size())) return 1;
    }
}
