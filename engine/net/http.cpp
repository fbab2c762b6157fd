#include "engine/net/http.h"

#include <curl/curl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"

namespace eng::net {

namespace {

// Defaults of the network limits; config.json sets them too. A reply is held
// in memory, so its bound is small; a download streams to a file and may be
// larger. The overall limit is the client's own (the game server sets none)
// and generous: it only ends a peer that trickles for ever.
constexpr double DEFAULT_STALL_SECONDS = 60;
constexpr double DEFAULT_REQUEST_SECONDS = 300;
constexpr double DEFAULT_REPLY_BYTES = 4 * 1024 * 1024;
constexpr double DEFAULT_DOWNLOAD_BYTES = 64 * 1024 * 1024;
constexpr double MAX_SECONDS = 7 * 24 * 3600;
constexpr double MAX_BYTES = double(1LL << 40);

double stallLimitSeconds() { return settingNumber("httpStallLimitSeconds", DEFAULT_STALL_SECONDS, 0.001, MAX_SECONDS); }
double requestLimitSeconds() {
  return settingNumber("httpRequestLimitSeconds", DEFAULT_REQUEST_SECONDS, 0.001, MAX_SECONDS);
}
curl_off_t replyLimitBytes() { return curl_off_t(settingNumber("httpReplyLimitBytes", DEFAULT_REPLY_BYTES, 1, MAX_BYTES)); }
curl_off_t downloadLimitBytes() {
  return curl_off_t(settingNumber("httpDownloadLimitBytes", DEFAULT_DOWNLOAD_BYTES, 1, MAX_BYTES));
}

// A listener and its owners; kept apart from the transfer so that dropping
// one while events are being delivered is safe.
struct Slot {
  HttpListener fn;
  Owners owners;
  bool dropped = false;
  bool live() const { return !dropped && fn && owners.alive(); }
};

struct Transfer {
  RequestHandle handle = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::shared_ptr<Slot> slot;
  bool progress = false;
  bool began = false;
  bool startFailed = false;  // reported as a transport error on the next poll
  curl_off_t lastBytes = 0;
  curl_off_t limitBytes = 0;  // of the reply body, in memory or in the file
  curl_off_t received = 0;
  bool overLimit = false;
  std::string reply;
  std::string target, temp;  // downloads only
  FILE* file = nullptr;
};

// False (and the transfer marked) once the body would pass its bound; the
// write callbacks then return short, which makes libcurl stop receiving.
bool withinLimit(Transfer& t, size_t bytes) {
  if (t.overLimit || curl_off_t(bytes) > t.limitBytes - t.received) {
    t.overLimit = true;
    return false;
  }
  t.received += curl_off_t(bytes);
  return true;
}

size_t collectReply(char* data, size_t size, size_t n, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  if (!withinLimit(t, size * n)) return 0;
  t.reply.append(data, size * n);
  return size * n;
}

size_t writeToFile(char* data, size_t size, size_t n, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  if (!withinLimit(t, size * n)) return 0;
  return std::fwrite(data, size, n, t.file) * size;
}

enum class Kind { Get, Post, Download };

class Client {
public:
  Client() {
    // curl's global set-up is process-wide by nature and must run once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
  }

  ~Client() {
    for (auto& [h, t] : transfers_) release(*t, false);
    curl_multi_cleanup(multi_);
  }

  RequestHandle start(Kind kind, const std::string& url, std::string body, const std::string& fileName,
                      HttpListener fn, RequestOptions opt, Owners owners) {
    auto t = std::make_unique<Transfer>();
    t->handle = next_++;
    t->slot = std::make_shared<Slot>(Slot{std::move(fn), std::move(owners)});
    t->progress = opt.progress;
    t->easy = curl_easy_init();
    if (!t->easy) t->startFailed = true;
    if (kind == Kind::Download && !t->startFailed) {
      t->target = documentPath(fileName);
      t->temp = documentPath("." + fileName + "." + std::to_string(t->handle) + ".part");
      t->file = std::fopen(t->temp.c_str(), "wb");
      if (!t->file) t->startFailed = true;
    }
    if (!t->startFailed) {
      configure(*t, kind, url, std::move(body));
      if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) t->startFailed = true;
    }
    RequestHandle h = t->handle;
    transfers_[h] = std::move(t);
    return h;
  }

  void drop(RequestHandle h) {
    auto it = transfers_.find(h);
    if (it != transfers_.end()) it->second->slot->dropped = true;
  }

  size_t inFlight() const { return transfers_.size(); }

  void wait(int maxMs) {
    if (transfers_.empty()) return;
    for (auto& [h, t] : transfers_)
      if (t->startFailed) return;
    curl_multi_poll(multi_, nullptr, 0, maxMs, nullptr);
  }

  // Runs once per frame on the game thread.
  void poll() {
    int running = 0;
    curl_multi_perform(multi_, &running);

    std::map<RequestHandle, CURLcode> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      char* priv = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
      done[RequestHandle(reinterpret_cast<uintptr_t>(priv))] = m->data.result;
    }

    struct Delivery {
      std::shared_ptr<Slot> slot;
      HttpEvent ev;
    };
    std::vector<Delivery> out;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      Transfer& t = *it->second;
      if (!t.slot->live()) t.slot->fn = nullptr;  // free what the listener holds
      auto d = done.find(t.handle);
      bool finished = t.startFailed || d != done.end();
      if (t.progress && !t.began) {
        t.began = true;
        out.push_back({t.slot, HttpEvent{false, "began", 0, ""}});
      }
      if (!finished) {
        if (t.progress) {
          curl_off_t down = 0, up = 0;
          curl_easy_getinfo(t.easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
          curl_easy_getinfo(t.easy, CURLINFO_SIZE_UPLOAD_T, &up);
          if (down + up != t.lastBytes) {
            t.lastBytes = down + up;
            out.push_back({t.slot, HttpEvent{false, "progress", 0, ""}});
          }
        }
        ++it;
        continue;
      }
      out.push_back({t.slot, finish(t, t.startFailed ? CURLE_FAILED_INIT : d->second)});
      it = transfers_.erase(it);
    }

    // Listeners may start or drop requests; the map is not touched below.
    for (auto& d : out) {
      if (!d.slot->live()) continue;
      Runtime::OwnerScope scope(rt(), d.slot->owners.refs.empty() ? rt().appOwner() : d.slot->owners.refs.front());
      HttpListener fn = d.slot->fn;  // a listener that drops itself stays alive while it runs
      fn(d.ev);
    }
  }

private:
  void configure(Transfer& t, Kind kind, const std::string& url, std::string body) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(uintptr_t(t.handle)));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // The stall limit covers the connection as well as the transfer.
    double stall = stallLimitSeconds();
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(stall * 1000));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, long(std::ceil(stall))));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(requestLimitSeconds() * 1000));
    // A declared length over the bound is refused before any body arrives;
    // the write callbacks hold the bound for replies that declare none.
    t.limitBytes = kind == Kind::Download ? downloadLimitBytes() : replyLimitBytes();
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, t.limitBytes);
    if (kind == Kind::Download) {
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeToFile);
    } else {
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collectReply);
    }
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    if (kind == Kind::Post) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
      // An empty Expect stops libcurl asking for 100-continue on large bodies.
      t.headers = curl_slist_append(nullptr, "Expect:");
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
  }

  HttpEvent finish(Transfer& t, CURLcode code) {
    HttpEvent ev;
    ev.phase = "ended";
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      ev.status = int(status);
      if (t.file) ev.response.clear();
      else ev.response = std::move(t.reply);
    } else {
      ev.isError = true;
      // The code's text only: curl's error buffer would name the address.
      if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) logLine("http: transfer failed: the reply is over its size limit");
      else logLine(std::string("http: transfer failed: ") + curl_easy_strerror(code));
    }
    if (!release(t, !ev.isError)) {
      ev = HttpEvent{true, "ended", 0, ""};
      logLine("http: download could not replace its file");
    }
    return ev;
  }

  // Frees the transfer; a download's file replaces its target when keep is
  // set and is removed otherwise. False when keeping failed.
  bool release(Transfer& t, bool keep) {
    bool ok = true;
    if (t.easy) {
      curl_multi_remove_handle(multi_, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
    if (t.file) {
      ok = std::fclose(t.file) == 0;
      t.file = nullptr;
      std::error_code ec;
      if (keep && ok) std::filesystem::rename(t.temp, t.target, ec);
      if (!keep || !ok || ec) {
        ok = ok && !ec;
        std::filesystem::remove(t.temp, ec);
      }
    }
    return ok || !keep;
  }

  CURLM* multi_ = nullptr;
  std::map<RequestHandle, std::unique_ptr<Transfer>> transfers_;
  RequestHandle next_ = 1;
};

// One client per runtime, made on first use: a service the runtime owns and
// drops with its other services, aborting what is still in flight, and
// polled by a hook the runtime owns. A new runtime (each test makes one)
// starts with no client.
const char* const CLIENT_SERVICE = "net.http";

Client* currentClient() {
  if (!Runtime::exists()) return nullptr;
  return static_cast<Client*>(rt().service(CLIENT_SERVICE).get());
}

Client& client() {
  if (Client* c = currentClient()) return *c;
  auto made = std::make_shared<Client>();
  std::weak_ptr<Client> weak = made;
  rt().service(CLIENT_SERVICE) = made;
  rt().addSystemHook([weak] { if (auto c = weak.lock()) c->poll(); }, rt().appOwner());
  return *made;
}

}  // namespace

RequestHandle get(const std::string& url, HttpListener fn, RequestOptions opt) {
  return get(url, std::move(fn), opt, rt().defaultOwner());
}
RequestHandle get(const std::string& url, HttpListener fn, RequestOptions opt, Owners owners) {
  return client().start(Kind::Get, url, "", "", std::move(fn), opt, std::move(owners));
}

RequestHandle post(const std::string& url, std::string body, HttpListener fn, RequestOptions opt) {
  return post(url, std::move(body), std::move(fn), opt, rt().defaultOwner());
}
RequestHandle post(const std::string& url, std::string body, HttpListener fn, RequestOptions opt,
                   Owners owners) {
  return client().start(Kind::Post, url, std::move(body), "", std::move(fn), opt, std::move(owners));
}

RequestHandle download(const std::string& url, const std::string& fileName, HttpListener fn,
                       RequestOptions opt) {
  return download(url, fileName, std::move(fn), opt, rt().defaultOwner());
}
RequestHandle download(const std::string& url, const std::string& fileName, HttpListener fn,
                       RequestOptions opt, Owners owners) {
  return client().start(Kind::Download, url, "", fileName, std::move(fn), opt, std::move(owners));
}

void dropListener(RequestHandle h) {
  if (Client* c = currentClient()) c->drop(h);
}

size_t transfersInFlight() {
  Client* c = currentClient();
  return c ? c->inFlight() : 0;
}

void waitForActivity(int maxMs) {
  if (Client* c = currentClient()) c->wait(maxMs);
}

}  // namespace eng::net
