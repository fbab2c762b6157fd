// config.json as it might be edited by hand. Every setting reads as a text;
// every numeric setting reads within its range whatever the file says.
#include <cmath>

#include "engine/config.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useScratchStorage();
  const std::string path = fuzz::scratchDir() + "/config.json";
  fuzz::writeFile(path, fuzz::text(data, size));
  eng::loadConfig(path);
  for (const char* key : {"gameServerUrl", "reachabilityHost", "storeReviewUrl", "savedTablePassPhrase"})
    (void)eng::setting(key);
  struct Numeric {
    const char* key;
    double fallback, lo, hi;
  } numerics[] = {
      {"reachabilityPort", 80, 1, 65535},
      {"httpStallLimitSeconds", 60, 0.001, 604800},
      {"httpRequestLimitSeconds", 300, 0.001, 604800},
      {"httpReplyLimitBytes", 4194304, 1, 1099511627776.0},
      {"httpDownloadLimitBytes", 67108864, 1, 1099511627776.0},
  };
  for (auto& n : numerics) {
    double v = eng::settingNumber(n.key, n.fallback, n.lo, n.hi);
    if (!std::isfinite(v) || ((v < n.lo || v > n.hi) && v != n.fallback)) fuzz::fail(std::string("out of range: ") + n.key);
  }
  eng::loadConfig(fuzz::scratchDir() + "/absent.json");
  fuzz::endOfInput();
  return 0;
}
