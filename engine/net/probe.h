#pragma once
// The reachability probe: can a TCP connection to host:port be made within a
// time-out? Nothing is sent over it. The caller waits for the answer (the
// ship-pack window asks before it goes on), so this blocks the calling
// thread for at most timeoutMs, name resolution included.
#include <string>

namespace eng::net {

bool isReachable(const std::string& host, int port, int timeoutMs);

// The probe the game runs: the settings reachabilityHost and reachabilityPort
// (80 when unset); false when no host is set.
bool probeReachability(int timeoutMs = 2000);

}  // namespace eng::net
