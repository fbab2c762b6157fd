#pragma once
// What the game may ask of the device. The SDL backend fills it from the
// system; tests fill it by hand to reach every device branch.
#include <string>
#include <vector>

namespace eng {

struct DeviceInfo {
  std::string platformName = "Linux";  // "Linux", "Win", "Android", "iPhone OS", "Mac OS X"
  std::string platformVersion;
  std::string environment = "device";  // "device" or "simulator"
  int pixelWidth = 1138, pixelHeight = 640;
  std::string language = "en";  // user-interface language as reported, may be longer ("en-US")
  std::string country = "US";   // two letters, upper case
  bool isSimulator() const { return environment == "simulator"; }
};

// Fills from the running system (locale from SDL or LANG).
DeviceInfo systemDeviceInfo(int pixelWidth, int pixelHeight);

// Calls on the device that a desktop has no use for. The desktop backend
// does what makes sense; every call is recorded for tests as "name" or
// "name:argument".
class DeviceCalls {
public:
  void record(const std::string& call) { calls_.push_back(call); }
  const std::vector<std::string>& calls() const { return calls_; }
  bool called(const std::string& call) const;
  void clear() { calls_.clear(); }

private:
  std::vector<std::string> calls_;
};

}  // namespace eng
