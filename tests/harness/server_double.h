#pragma once
// A loopback stand-in for the game server, run in-process on an ephemeral
// port. It records every request as it arrived on the wire and answers with
// whatever the test switched on, faults included. Its handlers run on the
// server's own threads; everything here is safe to call from the test.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/harness.h"

namespace httplib {
class Server;
}

namespace harness {

struct RecordedRequest {
  std::string method;
  std::string path;   // raw, still percent-encoded
  std::string query;  // raw, without "?"; empty when none
  std::string body;   // raw bytes
  std::multimap<std::string, std::string> headers;  // as the client sent them
  // Header names as sent, sorted, each once.
  std::vector<std::string> headerNames() const;
  std::string header(const std::string& name) const;  // case-insensitive
};

struct Answer {
  int status = 200;
  std::string body = "OK";
  std::string contentType = "text/plain";
  int delayMs = 0;  // wall time before the reply; stopping the double cuts it short
  // When set, the body goes out chunked, trickleBytes at a time with
  // trickleEveryMs of wall time before each piece (a slow or hostile peer).
  size_t trickleBytes = 0;
  int trickleEveryMs = 0;

  static Answer text(std::string body, int status = 200);
  static Answer serverError();  // 500 with an HTML page, as a broken script gives
  static Answer delayed(int ms, Answer a);
  static Answer delayed(int ms) { return delayed(ms, Answer()); }
  static Answer trickle(std::string body, size_t bytes, int everyMs);
  static Answer notJson();      // 200 with a text that no JSON reader takes
  static Answer notFound();     // 404 with an HTML page
};

// A player as the score uploads left it.
struct PlayerEntry {
  std::string name, password;
  int country = 0;
  double prestige = 0, credits = 0, crystals = 0;
};

class ServerDouble {
public:
  ServerDouble();
  ~ServerDouble();
  ServerDouble(const ServerDouble&) = delete;
  ServerDouble& operator=(const ServerDouble&) = delete;

  int port() const { return port_; }
  std::string baseUrl() const;  // "http://127.0.0.1:<port>"

  // The game's endpoints answer as the server does: score uploads are kept
  // by name and password and the rank and list requests answered from them;
  // backup uploads are stored in one folder (names other than
  // "<name>~<password>.json" refused) and served back byte for byte under
  // "/playerbackups/", a missing one as a 404 page. A fault set with answer()
  // or answerAll() replaces that behaviour; every other path answers "OK".
  //
  // The answer for one raw path, instead of its own behaviour.
  void answer(const std::string& path, Answer a);
  void answerAll(Answer a);
  // Delays the game endpoints' own replies by ms of wall time.
  void delayReplies(const std::string& path, int ms);

  std::vector<PlayerEntry> players() const;
  void addPlayer(PlayerEntry p);
  // The stored bytes of a backup file name, or nothing.
  std::optional<std::string> backup(const std::string& fileName) const;
  void putBackup(const std::string& fileName, const std::string& bytes);
  std::vector<std::string> backupNames() const;
  // Fault: from now on connections are refused (the double stops listening).
  void refuseConnections();

  std::vector<RecordedRequest> requests() const;
  size_t requestCount() const;
  // Waits in wall time until n requests have arrived.
  bool waitForRequests(size_t n, int wallMs) const;

private:
  std::optional<Answer> faultFor(const std::string& path) const;
  Answer serve(const RecordedRequest& r);
  void stop();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  bool stopping_ = false;
  std::vector<RecordedRequest> requests_;
  std::map<std::string, Answer> answers_;
  std::optional<Answer> default_;
  std::map<std::string, int> delays_;
  std::vector<PlayerEntry> players_;
  std::string backupDir_;
};

// Form and query values as a server reads them: "+" is a space, %XX a byte.
std::string formDecode(const std::string& s);
// The pairs of a query or form body, decoded.
std::multimap<std::string, std::string> parseForm(const std::string& s);

// An address on loopback where nothing listens: connections are refused.
int closedPort();
std::string closedPortUrl();

// Sets a setting for one test (in-process, never through setenv, which is
// unsafe once other threads run), restoring what it replaced at the end of
// scope. It holds for the runtime current now and for every harness made
// while it lives, so a fixture may set it before making its harness.
class ScopedSetting {
public:
  ScopedSetting(const std::string& key, const std::string& value);
  ~ScopedSetting();
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
  std::string key_;
  std::optional<std::string> old_;
};

// runUntil for work that waits on the network: between frames it waits (up
// to a frame's time) for network activity, so virtual time keeps pace with
// the real replies instead of racing ahead. Fails the test with a dump when
// maxMs of virtual time or wallMs of wall time pass first.
bool runUntilNet(Harness& h, const std::function<bool()>& cond, const std::string& what,
                 double maxMs = 30000, double wallMs = 10000);

}  // namespace harness
