#include "frame/app_state.h"

namespace frame {

namespace {
AppState g_app;
}

std::function<void(const std::string&, double)> themeLoader;

AppState& app() { return g_app; }
void resetApp() { g_app = AppState{}; }

}  // namespace frame
