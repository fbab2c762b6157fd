#include "frame/app_state.h"

namespace frame {

namespace {
AppState g_app;
}


AppState& app() { return g_app; }
void resetApp() { g_app = AppState{}; }

}  // namespace frame
