#pragma once
// Start-up: the entry step that runs once per run of the app, then the
// splash scene. The device decisions are plain functions of DeviceInfo so
// every branch can be checked without a device.
#include <string>

#include "engine/device.h"

namespace frame {

// The Android system-bar mode for a platform version: the first three
// characters read as a decimal number, 4.4 and up immersive-sticky, below
// low-profile. A version that does not read as a number is taken as a
// current device: immersive-sticky.
std::string androidBarMode(const std::string& platformVersion);

struct ScreenClass {
  double deviceRatio = 0;  // long side over short side, in pixels
  bool isTablet = false;   // either side 1024 pixels or more
  double GUIScale = 1.5;
};
ScreenClass classifyScreen(int pixelWidth, int pixelHeight);

// The entry step, which ends by going to the splash; the game's scenes must
// be registered first (app::startGame does both).
void entryStep();
// The scenes of frame/ itself: splash, hub, mode choice and help.
void registerFrameScenes();

}  // namespace frame
