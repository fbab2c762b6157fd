// The reachability probe: yes for a listener, no for a refusal, and no by
// its time-out when a connection can neither complete nor fail.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/net/probe.h"
#include "harness/harness.h"
#include "harness/server_double.h"

using eng::net::isReachable;
using Clock = std::chrono::steady_clock;

namespace {

long msSince(Clock::time_point t) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// A loopback listener that never accepts, its queue filled: the kernel drops
// further handshakes, so a connect neither completes nor fails.
class FullBacklog {
public:
  FullBacklog() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 0);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    for (int i = 0; i < 4; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers_.push_back(fd);
    }
  }
  ~FullBacklog() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
  }
  int port() const { return port_; }

private:
  int listener_ = -1, port_ = 0;
  std::vector<int> fillers_;
};

}  // namespace

TEST(UnitProbe, ListeningPortIsReachableAndTheSettingsSayWhere) {
  harness::Harness h;
  harness::ServerDouble server;
  EXPECT_TRUE(isReachable("127.0.0.1", server.port(), 2000));
  EXPECT_TRUE(isReachable("localhost", server.port(), 2000));

  harness::ScopedSetting host("reachabilityHost", "127.0.0.1");
  {
    harness::ScopedSetting port("reachabilityPort", std::to_string(server.port()));
    EXPECT_TRUE(eng::net::probeReachability());
  }
  harness::ScopedSetting port("reachabilityPort", std::to_string(harness::closedPort()));
  EXPECT_FALSE(eng::net::probeReachability());
  EXPECT_EQ(server.requestCount(), 0u) << "the probe must send nothing";
}

TEST(UnitProbe, RefusedConnectionAnswersNoAtOnce) {
  auto t = Clock::now();
  EXPECT_FALSE(isReachable("127.0.0.1", harness::closedPort(), 2000));
  EXPECT_LT(msSince(t), 1500);
}

TEST(UnitProbe, ConnectionThatCannotCompleteAnswersNoWithinTheTimeOut) {
  const int timeout = 300;
  FullBacklog stuck;
  for (std::string host : {"127.0.0.1", "localhost"}) {
    auto t = Clock::now();
    EXPECT_FALSE(isReachable(host, stuck.port(), timeout)) << host;
    EXPECT_GE(msSince(t), timeout - 20) << host << ": answered before the time-out";
    EXPECT_LT(msSince(t), timeout + 1500) << host;
  }
}

// The cases below ask the host's own resolver and routes, so what they meet
// depends on the machine's network; they carry the "network" label and are
// left out of the normal run (see CMakeLists.txt).
TEST(NetworkProbe, NameThatNeverResolvesIsBoundedByTheTimeOut) {
  const int timeout = 300;
  auto t = Clock::now();
  EXPECT_FALSE(isReachable("quorvane-probe.invalid", 80, timeout));
  EXPECT_LT(msSince(t), timeout + 1500) << "the resolver got longer than the connect";
}

TEST(NetworkProbe, UnroutableAddressIsBoundedByTheTimeOut) {
  // Off loopback the answer is the network's: a route may fail at once, a
  // black hole runs into the time-out (no), and a sandbox proxy may even
  // accept. Only the bound is the probe's own.
  auto t = Clock::now();
  bool yes = isReachable("10.255.255.1", 80, 300);
  EXPECT_LT(msSince(t), 2000) << "answered " << yes;
}
