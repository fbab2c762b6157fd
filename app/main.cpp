// The executable: builds the window runtime and enters the first scene.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <algorithm>

#include "app/app.h"
#include "engine/runtime.h"

// Arguments are checked before the runtime is built, so a bad command line exits with 2 and opens
// no window.
int main(int argc, char** argv) {
  eng::RuntimeOptions opt;
  opt.headless = false;
  int w = 1138, h = 640;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--window" && i + 1 < argc) {
      // The size is the next argument, so ++i consumes it; "800x" yields one number instead of two
      // and is refused, as is a side under 64. A trailing --window with no value falls through to
      // the usage message.
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
        std::fprintf(stderr, "--window takes WxH, for example 1280x720\n");
        return 2;
      }
    } else if (a == "--fullscreen") {
      opt.fullscreen = true;
    } else {
      std::fprintf(stderr, "usage: quorvane [--window WxH] [--fullscreen]\n");
      return 2;
    }
  }
  opt.device = eng::systemDeviceInfo(w, h);
  eng::Runtime runtime(opt);
  // For the window test: QUORVANE_AUTOSHOT="<frames>:<file.png>" saves a frame and quits.
  if (const char* shot = std::getenv("QUORVANE_AUTOSHOT")) {
    std::string request = shot;
    auto colon = request.find(':');
    // "120:out.png" gives frame 120 and out.png; without a colon the whole text is the file and
    // the count is 0, which the callback raises to 1.
    int frames = colon == std::string::npos ? 0 : std::atoi(request.substr(0, colon).c_str());
    std::string file = colon == std::string::npos ? request : request.substr(colon + 1);
    runtime.addEnterFrame([&runtime, frames, file] {
      if (runtime.frameCount() < std::max(1, frames)) return;
      runtime.screenshot(file);
      runtime.requestQuit();
    }, eng::Owners(runtime.appOwner()));
  }
  app::startGame();
  return runtime.runWindowed();
}
