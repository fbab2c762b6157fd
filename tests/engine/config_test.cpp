// Numeric settings: a value that is not wholly a finite number within the
// setting's range reads as the default, so a typo never lifts a bound.
#include <gtest/gtest.h>

#include "engine/config.h"
#include "harness/harness.h"
#include "harness/server_double.h"

TEST(UnitConfig, NumericSettingFallsBackUnlessWhollyAFiniteNumberInRange) {
  harness::Harness h;
  struct Case {
    const char* value;
    double expected;
  } cases[] = {
      {"250", 250}, {" 1.5e2 ", 150}, {"0x10", 16}, {"1", 1}, {"1000", 1000},
      {"", 60},     {"abc", 60},      {"12abc", 60}, {"nan", 60}, {"inf", 60},
      {"1e400", 60}, {"0.5", 60},     {"1001", 60},  {"-5", 60},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.value);
    harness::ScopedSetting s("unitConfigNumber", c.value);
    EXPECT_EQ(eng::settingNumber("unitConfigNumber", 60, 1, 1000), c.expected);
  }
  EXPECT_EQ(eng::settingNumber("unitConfigUnset", 7, 1, 1000), 7);
}

TEST(UnitConfig, AnOverrideEndsWithItsRuntime) {
  {
    harness::Harness first;
    eng::overrideSetting("gameServerUrl", "http://127.0.0.1:9");
    EXPECT_EQ(eng::setting("gameServerUrl"), "http://127.0.0.1:9");
  }
  {
    harness::Harness next;
    EXPECT_NE(eng::setting("gameServerUrl"), "http://127.0.0.1:9") << "the last runtime's override leaked";
  }
  harness::ScopedSetting held("gameServerUrl", "http://127.0.0.1:8");
  harness::Harness made;  // a harness made inside the scope starts with what it holds
  EXPECT_EQ(eng::setting("gameServerUrl"), "http://127.0.0.1:8");
}
