/*
 * Plays the game's server on a loopback port, with a real HTTP server in its own thread. A request
 * gets the answer set for its path, else the answer set for all paths, else one worked out by
 * serve() from the players in memory and the backup files in a temporary folder. m_ guards what
 * the test and server threads share, and cv_ announces new requests and the stop. The rest helps
 * tests around it: a port that refuses connections, settings held for a scope, and a wait that
 * lets both virtual and real time pass.
 */
#include "harness/server_double.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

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

// The set lists a repeated header once and in sorted order.
std::vector<std::string> RecordedRequest::headerNames() const {
  std::set<std::string> names;
  for (auto& [k, v] : headers) names.insert(k);
  return {names.begin(), names.end()};
}

// Returns the first match; a missing header and an empty one look the same.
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

// Sets the delay on a copy of another answer, so it combines with the rest, as in delayed(500,
// serverError()).
Answer Answer::delayed(int ms, Answer a) {
  a.delayMs = ms;
  return a;
}

Answer Answer::trickle(std::string body, size_t bytes, int everyMs) {
  Answer a = text(std::move(body));
  // At least 1, because the handler takes 0 to mean sending the body in one go.
  a.trickleBytes = std::max<size_t>(1, bytes);
  a.trickleEveryMs = everyMs;
  return a;
}

Answer Answer::notJson() { return text("<b>Warning</b>: mysql_connect(): Too many connections"); }

Answer Answer::notFound() {
  Answer a;
  a.status = 404;
  a.contentType = "text/html";
  a.body = "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>";
  return a;
}

std::string formDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      // Both digits must lie inside the string and be hex, or std::stoi could throw. "%41" becomes
      // "A", while a stray "%" as in "5%" stays as it is. The casts matter because std::isxdigit
      // must not be given a negative char.
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() + 0 && std::isxdigit((unsigned char)s[i + 1]) &&
               std::isxdigit((unsigned char)s[i + 2])) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::multimap<std::string, std::string> parseForm(const std::string& s) {
  std::multimap<std::string, std::string> out;
  size_t at = 0;
  // After a trailing "&" the position equals the size, which still gives a valid empty piece, and
  // the loop ends there.
  while (at <= s.size() && !s.empty()) {
    size_t amp = s.find('&', at);
    std::string pair = s.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    // Only the first "=" splits, so base64 padding stays in the value. Splitting comes before
    // decoding, so an encoded "%26" does not end a field. Empty pieces are skipped and a name
    // without "=" gets an empty value: "a=1&&b" gives a as "1" and b as "".
    size_t eq = pair.find('=');
    if (!pair.empty())
      out.emplace(formDecode(pair.substr(0, eq)), eq == std::string::npos ? "" : formDecode(pair.substr(eq + 1)));
    if (amp == std::string::npos) break;
    at = amp + 1;
  }
  return out;
}

namespace {
std::string field(const std::multimap<std::string, std::string>& f, const std::string& k) {
  auto it = f.find(k);
  return it == f.end() ? "" : it->second;
}
// The whole text must be a number: "12x" and an empty text both give 0, the same as a real zero.
double numberOf(const std::string& s) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty() ? v : 0;
}
// Writes 1250 as "1250", where std::to_string would add six decimals. Beyond 14 digits it turns to
// exponent form, so 1e14 becomes "1e+14".
std::string numberText(double v) {
  std::ostringstream o;
  o.precision(14);
  o << v;
  return o.str();
}
// A backup name as the game writes it: the name rule's characters, "~", ".json".
bool isBackupName(const std::string& n) {
  // The rule has no slash, so a matching name stays directly inside the backup folder. Being
  // static, the expression is built once.
  static const std::regex rule("[A-Za-z0-9 -]{1,30}~[A-Za-z0-9 -]{1,20}\\.json");
  return std::regex_match(n, rule);
}
std::optional<std::string> decodeBase64(const std::string& t) {
  // Base64 comes in groups of four characters; any other length is refused.
  if (t.size() % 4) return std::nullopt;
  std::string out(t.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(t.data()),
                          int(t.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off here: "TQ==" decodes
  // to 3 bytes, has 2 pads and leaves the single byte "M".
  size_t pad = (!t.empty() && t.back() == '=') + (t.size() > 1 && t[t.size() - 2] == '=');
  out.resize(size_t(n) - pad);
  return out;
}
}  // namespace

ServerDouble::ServerDouble() : server_(std::make_unique<httplib::Server>()) {
  // One request per connection, so stopping never waits out a keep-alive.
  server_->set_keep_alive_max_count(1);
  // The body is passed separately because the POST route collects it from a reader, while the GET
  // route takes it from the request.
  auto handle = [this](const httplib::Request& req, httplib::Response& res, std::string body) {
    RecordedRequest r;
    r.method = req.method;
    // The target is used as sent, so the path is still percent-encoded and has lost only its
    // query. Paths given to answer() and delayReplies() must be written in that form.
    auto q = req.target.find('?');
    r.path = req.target.substr(0, q);
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    r.body = std::move(body);
    for (auto& [k, v] : req.headers)
      if (!isPseudoHeader(k)) r.headers.emplace(k, v);
    // A set answer bypasses serve(), so it changes no players or backups and ignores
    // delayReplies(). Both calls take m_ themselves and so must come before the lock below.
    std::optional<Answer> fault = faultFor(r.path);
    Answer a = fault ? *fault : serve(r);
    {
      std::unique_lock lock(m_);
      // Recorded after the answer is worked out and before any delay. Once waitForRequests() sees
      // a request, its effect on players or backups is already in place, though the reply may
      // still be pending.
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
    // The provider runs after this handler has returned, so it holds its own copy of the answer.
    res.set_chunked_content_provider(a.contentType, [this, a](size_t offset, httplib::DataSink& sink) {
      {
        std::unique_lock lock(m_);
        // Waits before every piece and once more before finishing: 10 bytes in pieces of 4 go out
        // as 4, 4 and 2, with four waits. Returning false on a stop breaks the transfer off.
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
  // Unlike ".", this class also matches line breaks, so no target slips past the handler.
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
  // mkdtemp writes the final name into its argument, hence a local array. If it fails, backupDir_
  // stays empty and the destructor removes nothing.
  char tmpl[] = "/tmp/quorvane-backups-XXXXXX";
  if (const char* d = ::mkdtemp(tmpl)) backupDir_ = d;
  // Binding happens here and not in the thread, so the port is known before the constructor
  // returns and baseUrl() can be used at once.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

ServerDouble::~ServerDouble() {
  // The server thread must have ended before the folder goes, or a late upload could still write
  // there.
  stop();
  std::error_code ec;
  if (!backupDir_.empty()) std::filesystem::remove_all(backupDir_, ec);
}

// The flag is set under the lock, so a handler about to wait cannot miss it, and before the join,
// which would otherwise sit out pending delays. A second call is harmless for the thread, which is
// no longer joinable, so refuseConnections() and the destructor can both come here.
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

// Holds for every later request to the path until replaced, not just for the next one.
void ServerDouble::answer(const std::string& path, Answer a) {
  std::lock_guard lock(m_);
  answers_[path] = std::move(a);
}

void ServerDouble::answerAll(Answer a) {
  std::lock_guard lock(m_);
  // Answers set earlier for single paths are dropped so the new one covers them too; later calls
  // to answer() take precedence again.
  answers_.clear();
  default_ = std::move(a);
}

void ServerDouble::delayReplies(const std::string& path, int ms) {
  std::lock_guard lock(m_);
  delays_[path] = ms;
}

std::vector<PlayerEntry> ServerDouble::players() const {
  std::lock_guard lock(m_);
  return players_;
}

void ServerDouble::addPlayer(PlayerEntry p) {
  std::lock_guard lock(m_);
  players_.push_back(std::move(p));
}

std::optional<std::string> ServerDouble::backup(const std::string& fileName) const {
  std::lock_guard lock(m_);
  if (!isBackupName(fileName)) return std::nullopt;
  std::ifstream in(backupDir_ + "/" + fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The name is not checked here, but backup() and the download path hand out only names that fit
// the rule.
void ServerDouble::putBackup(const std::string& fileName, const std::string& bytes) {
  std::lock_guard lock(m_);
  std::ofstream(backupDir_ + "/" + fileName, std::ios::binary) << bytes;
}

std::vector<std::string> ServerDouble::backupNames() const {
  std::lock_guard lock(m_);
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(backupDir_, ec)) out.push_back(e.path().filename().string());
  // Directory order is unspecified, so sorting gives tests a fixed list to compare.
  std::sort(out.begin(), out.end());
  return out;
}

Answer ServerDouble::serve(const RecordedRequest& r) {
  const std::string& p = r.path;
  auto q = parseForm(r.query);
  Answer a;
  std::lock_guard lock(m_);
  if (auto d = delays_.find(p); d != delays_.end()) a.delayMs = d->second;
  // An empty country means everyone. Countries are compared as text, so "5" matches 5 but "05"
  // does not. The stable sort keeps players of equal prestige in the order they were added.
  auto ranked = [&](const std::string& country) {
    std::vector<PlayerEntry> out;
    for (auto& pl : players_)
      if (country.empty() || numberText(pl.country) == country) out.push_back(pl);
    std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.prestige > y.prestige; });
    return out;
  };
  // The rank is one more than the number of players strictly above: among 900, 500 and 500, a
  // prestige of 500 ranks 2. The prestige comes from the query, so the asker need not be listed.
  auto rankOf = [&](const std::string& country) {
    double prestige = numberOf(field(q, "prestige"));
    int above = 0;
    for (auto& pl : ranked(country)) above += pl.prestige > prestige;
    a.body = std::to_string(above + 1);
  };
  auto list = [&](const std::string& country) {
    nlohmann::json arr = nlohmann::json::array();
    // As the server's database hands them out: every value a text.
    for (auto& pl : ranked(country))
      arr.push_back({{"name", pl.name}, {"country", numberText(pl.country)}, {"prestige", numberText(pl.prestige)}});
    a.contentType = "application/json";
    a.body = arr.dump();
  };
  if (p == "/leaderboard/leaderboardinsert.php") {
    PlayerEntry e{field(q, "name"), field(q, "password"), int(numberOf(field(q, "country"))),
                  numberOf(field(q, "prestige")), numberOf(field(q, "credits")), numberOf(field(q, "crystals"))};
    // Name and password together identify a player: the same pair replaces the whole entry, with
    // absent numbers becoming 0, while the same name with another password adds a second one.
    auto it = std::find_if(players_.begin(), players_.end(),
                           [&](auto& x) { return x.name == e.name && x.password == e.password; });
    if (it != players_.end()) *it = e;
    else players_.push_back(e);
  } else if (p == "/leaderboard/get_user_rank.php") {
    rankOf("");
  } else if (p == "/leaderboard/get_user_rank_country.php") {
    rankOf(field(q, "country"));
  } else if (p == "/leaderboard/getleaderboard.php") {
    list("");
  } else if (p == "/leaderboard/getcountryleaderboard.php") {
    list(field(q, "country"));
  } else if (p == "/leaderboard/backupupload.php") {
    auto form = parseForm(r.body);
    std::string name = field(form, "image_filename");
    auto bytes = decodeBase64(field(form, "image_file"));
    // A bad name or undecodable content writes nothing and gets a 400.
    if (!isBackupName(name) || !bytes) {
      a.status = 400;
      a.body = "refused";
    } else {
      std::ofstream(backupDir_ + "/" + name, std::ios::binary) << *bytes;
    }
  } else if (p.rfind("/playerbackups/", 0) == 0) {
    // The path is still encoded at this point, so a name with spaces must be decoded before it can
    // match the rule or a file.
    std::string name = formDecode(p.substr(std::string("/playerbackups/").size()));
    std::ifstream in(backupDir_ + "/" + name, std::ios::binary);
    if (!isBackupName(name) || !in) {
      Answer nf = Answer::notFound();
      // The 404 is a new answer, so the delay set for this path has to be carried over.
      nf.delayMs = a.delayMs;
      return nf;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    a.contentType = "application/octet-stream";
    a.body = ss.str();
  }
  // A path that matches no branch ends here with an Answer changed only by its delay.
  return a;
}

// Final for this object, since nothing starts the server again; the recorded requests can still be
// read.
void ServerDouble::refuseConnections() { stop(); }

// A path's own answer wins over the general one. An empty result sends the request on to serve().
std::optional<Answer> ServerDouble::faultFor(const std::string& path) const {
  std::lock_guard lock(m_);
  auto it = answers_.find(path);
  if (it != answers_.end()) return it->second;
  return default_;
}

std::vector<RecordedRequest> ServerDouble::requests() const {
  std::lock_guard lock(m_);
  return requests_;
}

size_t ServerDouble::requestCount() const {
  std::lock_guard lock(m_);
  return requests_.size();
}

// Counts requests since construction, so waiting for one more means passing requestCount() + 1.
// The limit is in real time, and false means it ran out.
bool ServerDouble::waitForRequests(size_t n, int wallMs) const {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::milliseconds(wallMs), [&] { return requests_.size() >= n; });
}

int closedPort() {
  // Bound and closed again without listening: the kernel refuses connections
  // to it until someone else takes the port, which loopback tests can bear.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at 0, which lets the kernel pick a free one; getsockname then tells which.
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

// Writes the value twice: into the held map for harnesses built later, and into the runtime if one
// exists now. The previous held value is kept, so scopes on the same key can nest as long as they
// end in reverse order.
ScopedSetting::ScopedSetting(const std::string& key, const std::string& value) : key_(key) {
  auto& held = heldSettings();
  if (auto it = held.find(key); it != held.end()) old_ = it->second;
  held[key] = value;
  if (eng::Runtime::exists()) eng::overrideSetting(key, value);
}

ScopedSetting::~ScopedSetting() {
  auto& held = heldSettings();
  // With nothing held before, the key is erased, not left with an empty value.
  if (old_) held[key_] = *old_;
  else held.erase(key_);
  if (eng::Runtime::exists()) eng::overrideSetting(key_, old_);
}

bool runUntilNet(Harness& h, const std::function<bool()>& cond, const std::string& what, double maxMs,
                 double wallMs) {
  using Clock = std::chrono::steady_clock;
  // Two limits are needed: frames advance virtual time, but replies arrive in real time, and
  // either clock may run out first.
  auto wallEnd = Clock::now() + std::chrono::milliseconds(long(wallMs));
  double end = h.rt().nowMs() + maxMs;
  while (!cond()) {
    if (h.rt().nowMs() >= end || Clock::now() >= wallEnd) {
      ADD_FAILURE() << "timed out waiting for " << what << " (" << maxMs << " ms virtual, " << wallMs
                    << " ms wall)\n"
                    << h.dump();
      return false;
    }
    // Waits in real time for up to about a frame before stepping. Without it the virtual frames
    // could use up maxMs before the server thread had a chance to reply.
    eng::net::waitForActivity(int(eng::FRAME_MS));
    h.step();
  }
  return true;
}

}  // namespace harness
