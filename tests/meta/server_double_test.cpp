// The loopback game server's own rules for backups, which the backup tests
// lean on: only "<name>~<password>.json" is stored, and what is stored comes
// back byte for byte.
#include <gtest/gtest.h>
#include <httplib.h>

#include "harness/server_double.h"
#include "meta/backup_rules.h"

TEST(ScenarioMetaServerDouble, StoresOnlyBackupNamesAndServesThemBackExactly) {
  harness::ServerDouble server;
  httplib::Client c("127.0.0.1", server.port());
  std::string bytes("\x00\xff+/=~ a", 8);
  auto post = [&](const std::string& name) {
    auto r = c.Post("/leaderboard/backupupload.php", meta::backupUploadBody(bytes, name),
                    "application/x-www-form-urlencoded");
    return r ? r->status : -1;
  };
  EXPECT_EQ(post("Jo Ann~pw 1.json"), 200);
  for (const char* bad : {"../Jo~pw.json", "Jo~pw.php", "Jo.json", "Jo~p/w.json"}) EXPECT_EQ(post(bad), 400) << bad;
  EXPECT_EQ(server.backupNames(), std::vector<std::string>{"Jo Ann~pw 1.json"});

  auto got = c.Get("/playerbackups/Jo%20Ann~pw%201.json");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, bytes);
  auto missing = c.Get("/playerbackups/No~one.json");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_NE(missing->body.find("<html>"), std::string::npos);
}
