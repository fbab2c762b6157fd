#pragma once
// Asynchronous HTTP for the game server: GET, form POST and downloads into
// the documents folder, on libcurl's multi interface.
//
// Threading: nothing runs in the background. The runtime polls the network
// once per frame (a system hook), so every listener runs on the game thread
// between frames, never inside the call that started the request — not even
// when the request fails at once. Several requests may be in flight; their
// listeners run in the order the transfers finish.
//
// Ownership: a listener belongs to the default owner at the time of the call
// (or to the owners given) and never runs once one of them has ended.
// Dropping a listener, by handle or by its owner ending, never aborts the
// transfer: a score upload sent as its scene closes still reaches the server.
//
// Requests send libcurl's default headers only (Host, Accept, and a POST's
// form Content-Type), never "Expect: 100-continue". TLS peers are verified
// against the system's CA store. URLs, queries and bodies carry the player's
// password, so nothing here ever logs them.
//
// The game asks for no time-out, but a transfer that makes no progress for
// the setting httpStallLimitSeconds (default 60), or that is still running
// after httpRequestLimitSeconds (default 300), ends as a transport error, so
// no spinner turns for ever. A reply body over httpReplyLimitBytes (default
// 4 MiB; a download's over httpDownloadLimitBytes, default 64 MiB) stops
// being received and ends as a transport error too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/lifetime.h"

namespace eng::net {

struct HttpEvent {
  // A transport failure: no connection, a reset, the stall limit. A reply of
  // any status, 500 included, is a completed request.
  bool isError = false;
  std::string phase;     // "began", "progress", "ended"
  int status = 0;        // the reply's status code ("ended" only; 0 on error)
  std::string response;  // the reply text ("ended" of a GET or POST only)
};

using HttpListener = std::function<void(const HttpEvent&)>;
using RequestHandle = uint64_t;

struct RequestOptions {
  // Also deliver "began" when the transfer starts and "progress" on frames
  // where bytes moved; otherwise the listener sees only "ended".
  bool progress = false;
};

RequestHandle get(const std::string& url, HttpListener fn, RequestOptions opt = {});
RequestHandle get(const std::string& url, HttpListener fn, RequestOptions opt, Owners owners);

// Sends body as is with the form Content-Type; build it with net::Query.
RequestHandle post(const std::string& url, std::string body, HttpListener fn, RequestOptions opt = {});
RequestHandle post(const std::string& url, std::string body, HttpListener fn, RequestOptions opt,
                   Owners owners);

// GETs url into the documents folder under fileName. The reply goes to a
// temporary file there and replaces fileName once the transfer completes,
// whatever its status (the caller judges the content); a transport error
// leaves the old file untouched. The event's response is empty.
RequestHandle download(const std::string& url, const std::string& fileName, HttpListener fn,
                       RequestOptions opt = {});
RequestHandle download(const std::string& url, const std::string& fileName, HttpListener fn,
                       RequestOptions opt, Owners owners);

// The listener of h never runs again; the transfer goes on.
void dropListener(RequestHandle h);

// Transfers started and not yet finished, listeners dropped or not.
size_t transfersInFlight();

// Blocks for up to maxMs of wall time until a transfer has something to do;
// returns at once when none is in flight. For the headless harness, which
// would otherwise race its virtual clock ahead of the real network; the game
// itself never blocks on the network.
void waitForActivity(int maxMs);

}  // namespace eng::net
