/*
 * Answers whether some address of a host accepts a TCP connection in time. One deadline is
 * computed at the start and handed down: the name lookup on a helper thread spends from it first,
 * then the addresses are tried in turn with what remains. The first connection that succeeds ends
 * the search, and its socket is closed at once.
 */
#include "engine/net/probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/config.h"

namespace eng::net {

namespace {

using Clock = std::chrono::steady_clock;

// Held by both the waiting caller and the helper thread through a shared_ptr, so it lasts until
// the later of the two lets go. The three vectors run in parallel: index i in each describes one
// address.
struct Resolved {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::vector<sockaddr_storage> addrs;
  std::vector<socklen_t> lens;
  std::vector<int> families;
};

// getaddrinfo cannot be given a deadline, so it runs on a helper thread that
// is abandoned (and finishes on its own) when the deadline passes first.
std::shared_ptr<Resolved> resolve(const std::string& host, int port, Clock::time_point deadline) {
  auto r = std::make_shared<Resolved>();
  std::thread([r, host, port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    // Taken only after the lookup, since a waiter whose deadline passes must get the mutex back
    // before it can return.
    std::lock_guard lock(r->m);
    if (rc == 0) {
      for (addrinfo* a = list; a; a = a->ai_next) {
        sockaddr_storage s{};
        std::memcpy(&s, a->ai_addr, a->ai_addrlen);
        r->addrs.push_back(s);
        r->lens.push_back(a->ai_addrlen);
        r->families.push_back(a->ai_family);
      }
      freeaddrinfo(list);
    }
    // Set after a failed lookup too, so the caller gets an empty list at once instead of waiting
    // out the deadline.
    r->done = true;
    r->cv.notify_all();
  }).detach();
  std::unique_lock lock(r->m);
  if (!r->cv.wait_until(lock, deadline, [&] { return r->done; })) return nullptr;
  return r;
}

bool connectBefore(const sockaddr_storage& addr, socklen_t len, int family, Clock::time_point deadline) {
  int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = false;
  int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len);
  if (rc == 0) {
    ok = true;
  } else if (errno == EINPROGRESS) {
    for (;;) {
      // Recomputed on each pass, so signals that interrupt poll can't stretch the wait.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd, POLLOUT, 0};
      int n = ::poll(&p, 1, int(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // A refused connection also ends the poll; SO_ERROR tells it from one that was made.
      int err = 0;
      socklen_t el = sizeof err;
      ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) == 0 && err == 0;
      break;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool isReachable(const std::string& host, int port, int timeoutMs) {
  if (host.empty() || port <= 0 || port > 65535 || timeoutMs <= 0) return false;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto r = resolve(host, port, deadline);
  if (!r) return false;
  for (size_t i = 0; i < r->addrs.size(); ++i) {
    if (Clock::now() >= deadline) break;
    if (connectBefore(r->addrs[i], r->lens[i], r->families[i], deadline)) return true;
  }
  return false;
}

bool probeReachability(int timeoutMs) {
  int port = int(settingNumber("reachabilityPort", 80, 1, 65535));
  return isReachable(setting("reachabilityHost"), port, timeoutMs);
}

}  // namespace eng::net
