// Saves killed at random moments. A helper process saves the player's
// records, a galactic sector and the cargo hold in a loop, reporting each
// finished save; the test kills it with SIGKILL at a random moment, then
// every file must load as the version it held before or the one being
// written, never missing, half written or anything else. The normal run
// kills it QUORVANE_KILL_ROUNDS times (default below); a longer count goes
// through the same variable.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "harness/harness.h"
#include "kill/saved_versions.h"

extern char** environ;

namespace {

constexpr int DEFAULT_ROUNDS = 300;

int rounds() {
  const char* n = std::getenv("QUORVANE_KILL_ROUNDS");
  return n && *n ? std::max(1, std::atoi(n)) : DEFAULT_ROUNDS;
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // the read end of its standard output
};

Child spawnSaver(const std::string& docs, int64_t first) {
  Child c;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return c;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  std::string exe = std::string(QUORVANE_BINARY_DIR) + "/quorvane_save_loop";
  std::string res = std::string(QUORVANE_BINARY_DIR) + "/assets";
  std::string v = std::to_string(first);
  char* argv[] = {exe.data(), const_cast<char*>(docs.c_str()), res.data(), v.data(), nullptr};
  if (posix_spawn(&c.pid, exe.c_str(), &fa, nullptr, argv, environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  c.out = fds[0];
  return c;
}

std::string readAll(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
  return s;
}

}  // namespace

TEST(UnitSaveKill, EveryFileLoadsAsItsOldOrNewVersionAfterAKill) {
  harness::Harness h;
  ASSERT_TRUE(std::filesystem::exists(std::string(QUORVANE_BINARY_DIR) + "/quorvane_save_loop"));
  const auto& files = killtest::savedFiles();
  std::vector<std::optional<int64_t>> known(files.size());  // what each file held after the last kill
  std::mt19937 rng(20261227);
  const int total = rounds();
  long saves = 0, newKept = 0, tempsLeft = 0;
  for (int round = 0; round < total; ++round) {
    // Each round's versions start afresh, within what a record's number field holds (1e9).
    const int64_t first = int64_t(round) * 10000 + 1;
    Child c = spawnSaver(h.documents(), first);
    ASSERT_GT(c.pid, 0) << "cannot start the saving process";
    // The first report means the loop is saving; the kill lands somewhere in
    // the next few saves, across every file and every step of a save.
    char one = 0;
    std::string reports;
    if (::read(c.out, &one, 1) == 1) reports += one;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(rng)));
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    reports += readAll(c.out);
    ::close(c.out);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself in round " << round;

    std::vector<std::optional<int64_t>> reported(files.size());
    std::istringstream in(reports);
    for (size_t i; in >> i;) {
      int64_t v = 0;
      in >> v;
      ASSERT_LT(i, files.size());
      reported[i] = v;
      ++saves;
    }
    for (size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(files[i] + " in round " + std::to_string(round));
      tempsLeft += std::filesystem::exists(eng::documentPath(files[i]) + ".tmp");
      auto r = frame::loadTable2Status(files[i]);
      // A save not yet reported may or may not have finished its rename.
      std::optional<int64_t> old = reported[i] ? reported[i] : known[i];
      int64_t next = reported[i] ? *reported[i] + 1 : first;
      if (!r.table) {
        ASSERT_FALSE(old.has_value()) << "a saved file was lost (status " << int(r.status) << ")";
        continue;
      }
      auto v = killtest::versionIn(files[i], *r.table);
      ASSERT_TRUE(v.has_value()) << "the file holds no version that was ever saved";
      ASSERT_TRUE(v == old || *v == next) << "holds version " << *v << ", neither the old nor the new";
      newKept += *v == next;
      known[i] = v;
    }
  }
  std::printf("kill test: %d kills, %ld saves reported, %ld files held the save in flight, %ld kills left a temporary file\n",
              total, saves, newKept, tempsLeft);
  EXPECT_GT(tempsLeft, 0) << "no kill landed inside a save; the test proves nothing";
}
