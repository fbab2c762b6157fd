/*
 * Brings the app from launch to its first scene. The entry step prepares the screen and system
 * bars, seeds the random generator, copies the device's language, ratio and scale into app(), and
 * loads the GUI theme once the scale is set. Two helpers that depend only on their arguments make
 * the device decisions. Storage is opened last, just before the change to the splash, whose scene
 * must be registered by then.
 */
#include "frame/main.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/choose.h"
#include "frame/file.h"
#include "frame/help.h"
#include "frame/shipselect.h"
#include "frame/splash.h"
#include "frame/translations.h"

namespace frame {

namespace {
// Digits, optionally a point and more digits: what a version prefix may be.
bool readDecimal(const std::string& s, double& out) {
  size_t i = 0, digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  // No digits at all, as in a lone point, or anything left over, such as the x in "4.x", is
  // refused and leaves out untouched.
  if (digits == 0 || i != s.size()) return false;
  out = std::strtod(s.c_str(), nullptr);
  return true;
}

std::string formatRatio(double r) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", r);
  return buf;
}
}  // namespace

std::string androidBarMode(const std::string& platformVersion) {
  double v = 0;
  // Three characters turn "4.4.2" into 4.4 and "12.1" into "12.", which still reads as 12 because
  // digits after the point are optional.
  if (!readDecimal(platformVersion.substr(0, 3), v)) return "immersiveSticky";
  return v >= 4.4 ? "immersiveSticky" : "lowProfile";
}

ScreenClass classifyScreen(int pixelWidth, int pixelHeight) {
  ScreenClass c;
  // The game runs in landscape: the long side is the width.
  int w = std::max(pixelWidth, pixelHeight), h = std::min(pixelWidth, pixelHeight);
  // A zero short side gives ratio 0 instead of a division by zero. A 1024 by 768 screen has ratio
  // 1.33 and so scale 1.3; 1920 by 1080 has 1.78 and scale 1.25.
  c.deviceRatio = h > 0 ? double(w) / h : 0;
  c.isTablet = w >= 1024 || h >= 1024;
  c.GUIScale = 1.5;
  if (c.isTablet) c.GUIScale = c.deviceRatio < 1.5 ? 1.3 : 1.25;
  return c;
}

void registerFrameScenes() {
  registerSplashScene();
  registerShipselectScene();
  registerChooseScene();
  registerHelpScene();
}

void entryStep() {
  eng::Runtime& rt = eng::rt();
  const eng::DeviceInfo& dev = rt.device();
  AppState& a = app();

  // The app's life events only reach the console.
  rt.addAppEventListener([](const std::string& name) { eng::logLine(name); }, rt.appOwner());

  if (dev.platformName == "Win" && !dev.isSimulator()) rt.setFullscreen(true);
  rt.hideStatusBar();
  if (dev.platformName == "Android") rt.setSystemBars(androidBarMode(dev.platformVersion));
  rt.random().seed(uint64_t(rt.systemTimeSeconds()));

  loadTranslations();
  a.lang = dev.language;
  setRankTitles();

  rt.setIdleTimer(false);

  ScreenClass sc = classifyScreen(dev.pixelWidth, dev.pixelHeight);
  a.deviceRatio = sc.deviceRatio;
  a.isTablet = sc.isTablet;
  eng::logLine("DR: " + formatRatio(sc.deviceRatio));
  a.GUIScale = sc.GUIScale;
  a.GUIHeight = "100%";

  a.theme = "quorvane";
  gui::setGUIScale(float(a.GUIScale));
  gui::loadTheme("theme");

  a.screenWidth = rt.content().width;
  a.screenHeight = rt.content().height;
  a.xCoord50 = a.screenWidth / 2.0;
  a.yCoord50 = a.screenHeight / 2.0;

  initStorage();
  eng::gotoScene("splash", {"fade", 500});
}

}  // namespace frame
