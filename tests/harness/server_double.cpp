#include "harness/server_double.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

#include "engine/config.h"
#include "engine/net/http.h"

namespace harness {

namespace {
bool equalsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// httplib files the peer's addresses among the headers; they were never sent.
bool isPseudoHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}
}  // namespace

std::vector<std::string> RecordedRequest::headerNames() const {
  std::set<std::string> names;
  for (auto& [k, v] : headers) names.insert(k);
  return {names.begin(), names.end()};
}

std::string RecordedRequest::header(const std::string& name) const {
  for (auto& [k, v] : headers)
    if (equalsIgnoreCase(k, name)) return v;
  return "";
}

Answer Answer::text(std::string body, int status) {
  Answer a;
  a.body = std::move(body);
  a.status = status;
  return a;
}

Answer Answer::serverError() {
  Answer a;
  a.status = 500;
  a.contentType = "text/html";
  a.body = "<html><head><title>500 Internal Server Error</title></head>"
           "<body><h1>Internal Server Error</h1></body></html>";
  return a;
}

Answer Answer::delayed(int ms, Answer a) {
  a.delayMs = ms;
  return a;
}

Answer Answer::trickle(std::string body, size_t bytes, int everyMs) {
  Answer a = text(std::move(body));
  a.trickleBytes = std::max<size_t>(1, bytes);
  a.trickleEveryMs = everyMs;
  return a;
}

ServerDouble::ServerDouble() : server_(std::make_unique<httplib::Server>()) {
  // One request per connection, so stopping never waits out a keep-alive.
  server_->set_keep_alive_max_count(1);
  auto handle = [this](const httplib::Request& req, httplib::Response& res, std::string body) {
    RecordedRequest r;
    r.method = req.method;
    auto q = req.target.find('?');
    r.path = req.target.substr(0, q);
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    r.body = std::move(body);
    for (auto& [k, v] : req.headers)
      if (!isPseudoHeader(k)) r.headers.emplace(k, v);
    Answer a = answerFor(r.path);
    {
      std::unique_lock lock(m_);
      requests_.push_back(std::move(r));
      cv_.notify_all();
      if (a.delayMs > 0)
        cv_.wait_for(lock, std::chrono::milliseconds(a.delayMs), [this] { return stopping_; });
    }
    res.status = a.status;
    if (a.trickleBytes == 0) {
      res.set_content(a.body, a.contentType.c_str());
      return;
    }
    res.set_chunked_content_provider(a.contentType, [this, a](size_t offset, httplib::DataSink& sink) {
      {
        std::unique_lock lock(m_);
        if (cv_.wait_for(lock, std::chrono::milliseconds(a.trickleEveryMs), [this] { return stopping_; })) return false;
      }
      if (offset >= a.body.size()) {
        sink.done();
        return true;
      }
      size_t n = std::min(a.trickleBytes, a.body.size() - offset);
      return sink.write(a.body.data() + offset, n);
    });
  };
  const char* any = "[\\s\\S]*";
  server_->Get(any, [handle](const httplib::Request& req, httplib::Response& res) { handle(req, res, req.body); });
  // Bodies are read through a content reader: httplib's own form parsing
  // turns away form bodies over 8 KB, and a backup is larger.
  server_->Post(any, [handle](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    std::string body;
    read([&](const char* data, size_t n) {
      body.append(data, n);
      return true;
    });
    handle(req, res, std::move(body));
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

ServerDouble::~ServerDouble() { stop(); }

void ServerDouble::stop() {
  {
    std::lock_guard lock(m_);
    stopping_ = true;
    cv_.notify_all();
  }
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string ServerDouble::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void ServerDouble::answer(const std::string& path, Answer a) {
  std::lock_guard lock(m_);
  answers_[path] = std::move(a);
}

void ServerDouble::answerAll(Answer a) {
  std::lock_guard lock(m_);
  answers_.clear();
  default_ = std::move(a);
}

void ServerDouble::refuseConnections() { stop(); }

Answer ServerDouble::answerFor(const std::string& path) const {
  std::lock_guard lock(m_);
  auto it = answers_.find(path);
  return it != answers_.end() ? it->second : default_;
}

std::vector<RecordedRequest> ServerDouble::requests() const {
  std::lock_guard lock(m_);
  return requests_;
}

size_t ServerDouble::requestCount() const {
  std::lock_guard lock(m_);
  return requests_.size();
}

bool ServerDouble::waitForRequests(size_t n, int wallMs) const {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::milliseconds(wallMs), [&] { return requests_.size() >= n; });
}

int closedPort() {
  // Bound and closed again without listening: the kernel refuses connections
  // to it until someone else takes the port, which loopback tests can bear.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

std::string closedPortUrl() { return "http://127.0.0.1:" + std::to_string(closedPort()); }

ScopedSetting::ScopedSetting(const std::string& key, const std::string& value)
    : key_(key), old_(eng::overrideSetting(key, value)) {}

ScopedSetting::~ScopedSetting() { eng::overrideSetting(key_, old_); }

bool runUntilNet(Harness& h, const std::function<bool()>& cond, const std::string& what, double maxMs,
                 double wallMs) {
  using Clock = std::chrono::steady_clock;
  auto wallEnd = Clock::now() + std::chrono::milliseconds(long(wallMs));
  double end = h.rt().nowMs() + maxMs;
  while (!cond()) {
    if (h.rt().nowMs() >= end || Clock::now() >= wallEnd) {
      ADD_FAILURE() << "timed out waiting for " << what << " (" << maxMs << " ms virtual, " << wallMs
                    << " ms wall)\n"
                    << h.dump();
      return false;
    }
    eng::net::waitForActivity(int(eng::FRAME_MS));
    h.step();
  }
  return true;
}

}  // namespace harness
