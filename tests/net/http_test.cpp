// The HTTP client against the loopback server double: what goes on the wire,
// when and where listeners run, and how failures are told apart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/query.h"
#include "engine/storage.h"
#include "harness/harness.h"
#include "harness/server_double.h"

using namespace eng::net;
using harness::Answer;
using harness::Harness;
using harness::ServerDouble;

namespace {

using Strings = std::vector<std::string>;

// Collects the events of one request. The listener keeps a pointer to the recorder, so the
// recorder must neither move nor be destroyed while the request can still report.
struct Recorder {
  std::vector<HttpEvent> events;
  HttpListener listener() {
    return [this](const HttpEvent& e) { events.push_back(e); };
  }
  // Looks at the latest event only, so it is false before the first event and while progress is
  // still coming in.
  bool ended() const { return !events.empty() && events.back().phase == "ended"; }
  // Needs at least one event, so tests wait for the end before calling it.
  const HttpEvent& last() const { return events.back(); }
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, which never equals the contents expected here.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class UnitHttp : public ::testing::Test {
protected:
  std::string url(const std::string& pathAndQuery) const { return server.baseUrl() + pathAndQuery; }
  // Runs frames until each recorder has seen its end, and returns false if that does not happen in
  // time. wallMs limits the real time spent, and tests of a time limit pass a smaller value.
  bool waitEnded(const std::vector<Recorder*>& rs, double wallMs = 5000) {
    return harness::runUntilNet(
        h, [&] { return std::all_of(rs.begin(), rs.end(), [](Recorder* r) { return r->ended(); }); },
        "replies", 30000, wallMs);
  }

  ServerDouble server;  // outlives the runtime, so late transfers find it
  Harness h;
};

// The password holds an ampersand and an equals sign, which would split the query if sent bare.
// They travel as %26 and %3D, while the dot in the numbers stays.
TEST_F(UnitHttp, GetArrivesAsSentWithDefaultHeadersOnly) {
  server.answer("/leaderboard/leaderboardinsert.php", Answer::text("inserted"));
  std::string query = Query()
                          .add("country", "208")
                          .add("name", "Jo Ann")
                          .add("password", "p&ss=1")
                          .add("prestige", "12.5")
                          .add("credits", "7000")
                          .add("crystals", "18.12")
                          .str();
  Recorder r;
  get(url("/leaderboard/leaderboardinsert.php?" + query), r.listener());
  ASSERT_TRUE(waitEnded({&r}));

  ASSERT_EQ(server.requestCount(), 1u);
  auto req = server.requests()[0];
  EXPECT_EQ(req.method, "GET");
  EXPECT_EQ(req.path, "/leaderboard/leaderboardinsert.php");
  EXPECT_EQ(req.query, "country=208&name=Jo+Ann&password=p%26ss%3D1&prestige=12.5&credits=7000&crystals=18.12");
  EXPECT_EQ(req.body, "");
  // The list is compared whole, so any header that the client adds by itself, such as a user
  // agent, fails the test.
  EXPECT_EQ(req.headerNames(), (Strings{"Accept", "Host"}));
  EXPECT_EQ(req.header("Host"), "127.0.0.1:" + std::to_string(server.port()));

  ASSERT_EQ(r.events.size(), 1u) << "no progress asked for: only the end";
  EXPECT_FALSE(r.last().isError);
  EXPECT_EQ(r.last().status, 200);
  EXPECT_EQ(r.last().response, "inserted");
}

TEST_F(UnitHttp, PostArrivesAsSentWithoutExpectContinue) {
  // libcurl asks for 100-continue on large bodies unless told not to; a
  // backup with many ships is large.
  for (size_t size : {size_t(300), size_t(1536 * 1024)}) {
    // The repeated piece is 12 characters long and contains +, / and =, all of which have to be
    // escaped in a form body. Both sizes are multiples of 12, so the text comes out at exactly 300
    // and 1572864 characters before encoding.
    std::string b64;
    while (b64.size() < size) b64 += "QmFja3Vw+/w=";
    std::string body =
        Query(Encoding::Unreserved).add("image_file", b64).add("image_filename", "Jo Ann~pw.json").str();
    // The server keeps its count across both rounds, so each round compares with the number before
    // it.
    size_t before = server.requestCount();
    Recorder r;
    post(url("/leaderboard/backupupload.php"), body, r.listener());
    ASSERT_TRUE(waitEnded({&r}));

    ASSERT_EQ(server.requestCount(), before + 1);
    auto req = server.requests().back();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/leaderboard/backupupload.php");
    EXPECT_EQ(req.query, "");
    // Compared inside EXPECT_TRUE so that a mismatch reports the size and does not print megabytes
    // of body.
    EXPECT_TRUE(req.body == body) << "body of " << body.size() << " bytes arrived altered";
    // An Expect header would show up in this list. It is checked at both sizes because the small
    // body alone would not bring it out.
    EXPECT_EQ(req.headerNames(), (Strings{"Accept", "Content-Length", "Content-Type", "Host"})) << size;
    EXPECT_EQ(req.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.header("Content-Length"), std::to_string(body.size()));
    EXPECT_FALSE(r.last().isError);
  }
}

TEST_F(UnitHttp, ListenersRunOnlyDuringFramesOnTheGameThread) {
  // One request succeeds and one is refused at once. The refusal is the harder case, because the
  // client knows of it early and could be tempted to report it inside the call.
  Recorder ok, refused;
  auto gameThread = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  // Wraps a recorder so that the thread of each event is noted too. Both are held by reference and
  // outlive the requests.
  auto both = [&](Recorder& r) {
    return [&](const HttpEvent& e) {
      threads.push_back(std::this_thread::get_id());
      r.events.push_back(e);
    };
  };
  get(url("/leaderboard/getleaderboard.php"), both(ok));
  get(harness::closedPortUrl() + "/x", both(refused));
  EXPECT_TRUE(threads.empty()) << "a listener ran inside the call, even for an immediate failure";

  // The reply can arrive and the refusal happen while no frame runs; neither
  // listener may run until the next frame polls.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) waitForActivity(20);
  // The loop above only waits for network activity and steps no frame, so both outcomes are known
  // by now but still undelivered.
  EXPECT_TRUE(threads.empty());

  ASSERT_TRUE(waitEnded({&ok, &refused}));
  for (auto id : threads) EXPECT_EQ(id, gameThread);
}

// A reply with status 404 or 500 is still a completed exchange, so isError stays false and the
// page's body is handed over. Only the refused connection is an error, with status 0 and an empty
// response.
TEST_F(UnitHttp, OnlyATransportErrorIsAnError) {
  server.answer("/ok", Answer::text("12"));
  server.answer("/missing", Answer::text("<html>Not Found</html>", 404));
  server.answer("/broken", Answer::serverError());
  struct Case {
    std::string url;
    bool isError;
    int status;
    std::string response;
    Recorder r;
  } cases[] = {
      {url("/ok"), false, 200, "12", {}},
      {url("/missing"), false, 404, "<html>Not Found</html>", {}},
      {url("/broken"), false, 500, Answer::serverError().body, {}},
      {harness::closedPortUrl() + "/ok", true, 0, "", {}},
  };
  std::vector<Recorder*> all;
  for (auto& c : cases) {
    get(c.url, c.r.listener());
    // Pointers into the array stay valid because it is of fixed size. A vector that grew would
    // move the recorders away from their listeners.
    all.push_back(&c.r);
  }
  ASSERT_TRUE(waitEnded(all));
  for (auto& c : cases) {
    SCOPED_TRACE(c.url.substr(c.url.rfind('/')));
    ASSERT_EQ(c.r.events.size(), 1u);
    EXPECT_EQ(c.r.last().isError, c.isError);
    EXPECT_EQ(c.r.last().status, c.status);
    EXPECT_EQ(c.r.last().response, c.response);
  }
}

// The requests are sent slowest first, with delays of 400, 150 and 0 ms. Delivery in sending order
// would give rank, list, ping, the exact reverse of what is expected.
TEST_F(UnitHttp, RepliesAreDeliveredInTheOrderTheyArrive) {
  server.answer("/rank", Answer::delayed(400, Answer::text("12")));
  server.answer("/list", Answer::delayed(150, Answer::text("[]")));
  server.answer("/ping", Answer::text("pong"));
  std::vector<std::string> order;
  // The tag is copied into the listener because the parameter is gone by the time a reply comes.
  // The shared order list is held by reference.
  auto note = [&](std::string tag) {
    return [&order, tag](const HttpEvent& e) { order.push_back(tag + ":" + e.response); };
  };
  get(url("/rank"), note("rank"));
  get(url("/list"), note("list"));
  get(url("/ping"), note("ping"));
  ASSERT_TRUE(harness::runUntilNet(h, [&] { return order.size() == 3; }, "three replies"));
  EXPECT_EQ(order, (Strings{"ping:pong", "list:[]", "rank:12"}));
}

// Covers both ways of losing a listener: by its request handle, and by the end of the lifetime it
// was tied to. The 150 ms delay keeps both requests open at that moment.
TEST_F(UnitHttp, DroppedListenerNeverRunsButItsRequestStillCompletes) {
  server.answer("/leaderboard/leaderboardinsert.php", Answer::delayed(150));
  server.answer("/last", Answer::delayed(300));
  int dropped = 0, ownerGone = 0;
  RequestHandle byHandle = get(url("/leaderboard/leaderboardinsert.php?n=1"), [&](const HttpEvent&) { ++dropped; });
  auto scene = eng::Lifetime::make();
  // The option asks for progress events, so this listener would have more than the final event to
  // hear if it were still attached.
  post(url("/leaderboard/leaderboardinsert.php?n=2"), "a=1", [&](const HttpEvent&) { ++ownerGone; },
       RequestOptions{true}, scene);
  Recorder last;
  get(url("/last"), last.listener());

  h.step();  // transfers start before their listeners go
  dropListener(byHandle);
  scene->end();
  dropped = ownerGone = 0;  // "began" was due before the drop

  // The /last reply comes after 300 ms, later than the other two, so frames have been running
  // while their replies came in. The second wait then confirms that no transfer is left.
  ASSERT_TRUE(waitEnded({&last}));
  ASSERT_TRUE(harness::runUntilNet(h, [] { return transfersInFlight() == 0; }, "all transfers"));
  EXPECT_EQ(server.requestCount(), 3u) << "dropping a listener aborted its request";
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(ownerGone, 0);
}

// The server would answer after 8 seconds, yet the test waits at most 4, so only the one second
// limit can end the request in time.
TEST_F(UnitHttp, StallLimitEndsASilentRequestAsTransportError) {
  harness::ScopedSetting stall("httpStallLimitSeconds", "1");
  server.answer("/silent", Answer::delayed(8000));
  Recorder r;
  auto start = std::chrono::steady_clock::now();
  get(url("/silent"), r.listener());
  ASSERT_TRUE(waitEnded({&r}, 4000));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r.last().isError);
  // The bound is a little under the limit to allow for timer differences. It still shows that the
  // request did not fail at once for another reason.
  EXPECT_GE(took, std::chrono::milliseconds(900)) << "ended before the stall limit";
}

// Each target already holds old bytes. A completed transfer replaces them, even with an error
// page, while a refused one leaves them untouched.
TEST_F(UnitHttp, DownloadReplacesItsTargetOnlyWhenTheTransferCompletes) {
  server.answer("/playerbackups/new.json", Answer::text("new bytes"));
  server.answer("/playerbackups/page.json", Answer::serverError());
  struct Case {
    std::string url, file;
    bool isError;
    std::string after;
    Recorder r;
  } cases[] = {
      {url("/playerbackups/new.json"), "a.json", false, "new bytes", {}},
      // A completed download lands whatever its status: the restore decides.
      {url("/playerbackups/page.json"), "b.json", false, Answer::serverError().body, {}},
      {harness::closedPortUrl() + "/playerbackups/new.json", "c.json", true, "old bytes", {}},
  };
  std::vector<Recorder*> all;
  for (auto& c : cases) {
    ASSERT_TRUE(eng::writeFileAtomic(eng::documentPath(c.file), "old bytes"));
    download(c.url, c.file, c.r.listener(), RequestOptions{true});
    all.push_back(&c.r);
  }
  ASSERT_TRUE(waitEnded(all));
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.r.last().isError, c.isError);
    EXPECT_EQ(slurp(eng::documentPath(c.file)), c.after);
    // With progress asked for, a request reports at least its beginning and its end, even when the
    // connection is refused.
    ASSERT_GE(c.r.events.size(), 2u);
    EXPECT_EQ(c.r.events.front().phase, "began");
    // Checks just the events between first and last. Writing i + 1 < size avoids subtracting from
    // an unsigned size, and with two events the loop does not run.
    for (size_t i = 1; i + 1 < c.r.events.size(); ++i) EXPECT_EQ(c.r.events[i].phase, "progress");
  }
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(h.documents())) left.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (Strings{"a.json", "b.json", "c.json"})) << "a temporary file was left behind";
}

// Not a fixture test, because it needs two runtimes one after the other. The server and the
// counter are declared outside the block so that they outlive the first.
TEST(UnitHttpRuntime, EndedRuntimeTakesItsTransfersAlongAndTheNextStartsClean) {
  ServerDouble server;
  server.answer("/slow", Answer::delayed(2000));
  int oldHeard = 0;
  {
    Harness first;
    get(server.baseUrl() + "/slow", [&](const HttpEvent&) { ++oldHeard; });
    first.step();
    // Makes sure that the slow transfer, with its 2 second delay, is really open when the runtime
    // ends. Without it the later check for 0 would prove nothing.
    EXPECT_EQ(transfersInFlight(), 1u);
  }
  oldHeard = 0;  // "began" may have been due while the first runtime ran
  Harness next;
  EXPECT_EQ(transfersInFlight(), 0u) << "a transfer of the ended runtime is still counted";
  // A full request on the new runtime gives a listener left over from the old one the chance to
  // run before the counter is checked.
  Recorder r;
  get(server.baseUrl() + "/quick", r.listener());
  ASSERT_TRUE(harness::runUntilNet(next, [&] { return r.ended(); }, "the new runtime's reply"));
  EXPECT_FALSE(r.last().isError);
  EXPECT_EQ(oldHeard, 0) << "a listener of the ended runtime ran";
}

// The bound itself is allowed: 1000 bytes pass and 1001 fail. A reply that goes over is dropped
// whole, so its response is empty and not cut off at the bound.
TEST_F(UnitHttp, ReplyOverItsBoundIsATransportError) {
  harness::ScopedSetting limit("httpReplyLimitBytes", "1000");
  server.answer("/at-bound", Answer::text(std::string(1000, 'a')));
  server.answer("/declared-over", Answer::text(std::string(1001, 'b')));
  // Chunked, so no length warns the client: 4 s of wall time if read to the end.
  server.answer("/undeclared-over", Answer::trickle(std::string(20000, 'c'), 100, 20));
  struct Case {
    std::string path;
    bool isError;
    size_t replySize;
    Recorder r;
  } cases[] = {{"/at-bound", false, 1000, {}}, {"/declared-over", true, 0, {}}, {"/undeclared-over", true, 0, {}}};
  std::vector<Recorder*> all;
  auto start = std::chrono::steady_clock::now();
  for (auto& c : cases) {
    get(url(c.path), c.r.listener());
    all.push_back(&c.r);
  }
  ASSERT_TRUE(waitEnded(all));
  // The chunked reply passes 1000 bytes with its eleventh piece, after roughly 0.2 seconds.
  // Reading all 200 pieces would take 4, so 2.5 separates stopping early from reading on.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500))
      << "the client kept receiving past the bound";
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.r.last().isError, c.isError);
    EXPECT_EQ(c.r.last().response.size(), c.replySize);
  }
}

// Fifty pieces at 100 ms each would take about 5 seconds, longer than the 4 the test waits. Only
// the overall limit of one second can end the request in time.
TEST_F(UnitHttp, TricklingReplyEndsAtTheOverallLimit) {
  harness::ScopedSetting overall("httpRequestLimitSeconds", "1");
  // Two bytes every 100 ms: the stall limit sees progress throughout.
  server.answer("/trickle", Answer::trickle(std::string(100, 't'), 2, 100));
  Recorder r;
  auto start = std::chrono::steady_clock::now();
  get(url("/trickle"), r.listener());
  ASSERT_TRUE(waitEnded({&r}, 4000));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r.last().isError);
  // The server had already begun to answer, but a request cut off by the limit reports status 0
  // like any other transport error.
  EXPECT_EQ(r.last().status, 0);
  EXPECT_GE(took, std::chrono::milliseconds(900)) << "ended before the overall limit";
}

// The two limits are set apart on purpose: 50 bytes exceed the 10 for replies in memory but fit
// the 100 for downloads. If downloads used the wrong limit, the first case would fail.
TEST_F(UnitHttp, DownloadHasItsOwnBoundAndKeepsTheOldFileWhenOverIt) {
  harness::ScopedSetting reply("httpReplyLimitBytes", "10");
  harness::ScopedSetting file("httpDownloadLimitBytes", "100");
  server.answer("/playerbackups/small.json", Answer::text(std::string(50, 's')));
  server.answer("/playerbackups/large.json", Answer::text(std::string(500, 'L')));
  server.answer("/playerbackups/chunked.json", Answer::trickle(std::string(500, 'C'), 50, 0));
  struct Case {
    std::string path, file;
    bool isError;
    std::string after;
    Recorder r;
  } cases[] = {
      // Over the in-memory bound yet within the download's own.
      {"/playerbackups/small.json", "a.json", false, std::string(50, 's'), {}},
      {"/playerbackups/large.json", "b.json", true, "old bytes", {}},
      {"/playerbackups/chunked.json", "c.json", true, "old bytes", {}},
  };
  std::vector<Recorder*> all;
  for (auto& c : cases) {
    ASSERT_TRUE(eng::writeFileAtomic(eng::documentPath(c.file), "old bytes"));
    // No progress is asked for here, so the checks look at the outcome and the file, not at the
    // sequence of events.
    download(url(c.path), c.file, c.r.listener());
    all.push_back(&c.r);
  }
  ASSERT_TRUE(waitEnded(all));
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.r.last().isError, c.isError);
    EXPECT_EQ(slurp(eng::documentPath(c.file)), c.after);
  }
  // A transfer stopped partway has already received some bytes, so the folder is checked for
  // leftovers beside the three targets.
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(h.documents())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (Strings{"a.json", "b.json", "c.json"})) << "a temporary file was left behind";
}
