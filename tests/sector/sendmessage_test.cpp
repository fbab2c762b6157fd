// Send message against the loopback game server: the exact query, the two
// replies, and a reply that comes after the window or the scene is gone.
#include "sector/sector_fixture.h"

#include "engine/net/http.h"
#include "harness/server_double.h"
#include "harness/widget_harness.h"
#include "sector/windows/bridge.h"
#include "sector/windows/sendmessage.h"

using harness::Answer;
using sectortest::SectorFixture;

// Exercises the message window from typing to reply, with real HTTP requests going to a local
// server. The fixture points the game server address at that server and fills in a name and
// password; compose opens the window over running play and sets the text. Requests finish in real
// time, so the tests wait with runUntilNet and then look at the notice, the window and the pause
// flag. The later tests close the window or the whole scene while a request is still open.
TEST(UnitSectorServicesSendMessage, CountryIsTheDevicesTwoLetterCodeInLowerCase) {
  EXPECT_EQ(sector::messageCountry("US"), "us");
  EXPECT_EQ(sector::messageCountry("gb"), "gb");
  EXPECT_EQ(sector::messageCountry(""), "");
}

class ScenarioSectorServicesSendMessage : public SectorFixture {
protected:
  void SetUp() override {
    // The base set-up comes first because it creates the harness and loads the hub's records; the
    // settings are written on top of that.
    SectorFixture::SetUp();
    auto& m = frame::app().mySettings;
    // The spaces in the name and password let the query check show that they are encoded as plus
    // signs.
    m["playername"] = "Jo Ann";
    m["password"] = "s3cret pw";
  }
  // Opens the window from the bridge and types the message.
  void compose(const std::string& message) {
    sector::showWindowCommands();
    harness::tapWidget(*h, "CMD_MSG");
    h->advance(600);
    gui::setText("Message", message);
  }
  // The server must be declared before the setting below, since members are built in order and the
  // setting needs its address. They are destroyed in reverse, so the server outlives the setting.
  harness::ServerDouble server;
  harness::ScopedSetting url{"gameServerUrl", server.baseUrl()};
};

TEST_F(ScenarioSectorServicesSendMessage, SendGoesOutAsTheServerReadsItAndACompletedReplyCloses) {
  play(1);
  compose("hello world");
  EXPECT_EQ(gui::text("SendTo"), "StarCommand");
  EXPECT_TRUE(st().pausemap);
  harness::tapWidget(*h, "CMD_SENDNOW");
  ASSERT_TRUE(harness::runUntilNet(*h, [&] { return !gui::exists("WIN_SENDMESSAGE"); }, "the reply"));
  auto reqs = server.requests();
  // ASSERT stops the test here if nothing arrived, so reqs[0] is not read from an empty list.
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "GET");
  EXPECT_EQ(reqs[0].path, "/leaderboard/sendmessage.php");
  EXPECT_EQ(reqs[0].query, "name=Jo+Ann&password=s3cret+pw&country=us&message=hello+world&sendto=StarCommand");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Message Sent!");
  EXPECT_FALSE(st().pausemap);
}

TEST_F(ScenarioSectorServicesSendMessage, AnErrorPageIsNotADelivery) {
  server.answer("/leaderboard/sendmessage.php", Answer::serverError());
  play(1);
  compose("hello world");
  harness::tapWidget(*h, "CMD_SENDNOW");
  // An error status is still a completed exchange: the window closes as it does on success, and
  // only the notice differs.
  ASSERT_TRUE(harness::runUntilNet(*h, [&] { return !gui::exists("WIN_SENDMESSAGE"); }, "the reply"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Not Connected!");
}

TEST_F(ScenarioSectorServicesSendMessage, TransportErrorSaysNotConnected) {
  // Overrides the fixture's address for this test alone, with a port where nothing listens.
  harness::ScopedSetting closed{"gameServerUrl", harness::closedPortUrl()};
  play(1);
  compose("hi there");
  harness::tapWidget(*h, "CMD_SENDNOW");
  ASSERT_TRUE(harness::runUntilNet(*h, [&] { return !gui::exists("WIN_SENDMESSAGE"); }, "the error"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Not Connected!");
}

TEST_F(ScenarioSectorServicesSendMessage, ShortTextsSendNothingAndNoNameClosesWithItsReason) {
  play(1);
  compose("x");
  harness::tapWidget(*h, "CMD_SENDNOW");
  h->advance(200);
  EXPECT_TRUE(gui::exists("WIN_SENDMESSAGE"));
  EXPECT_EQ(server.requestCount(), 0u);
  // The text is still the single character, yet the window now closes with the notice, so a
  // missing password outranks a text that is too short.
  frame::app().mySettings["password"] = "";
  harness::tapWidget(*h, "CMD_SENDNOW");
  EXPECT_FALSE(gui::exists("WIN_SENDMESSAGE"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "To send a message, enter a name and a password in Settings");
  EXPECT_FALSE(st().pausemap);
}

TEST_F(ScenarioSectorServicesSendMessage, ALateReplyShowsItsNoticeButChangesNoFlag) {
  server.answer("/leaderboard/sendmessage.php", Answer::delayed(400));
  play(1);
  compose("late one");
  harness::tapWidget(*h, "CMD_SENDNOW");
  // Closes the window during the 400 ms delay, which lifts the pause without waiting for the
  // reply.
  harness::tapWidget(*h, "CMD_SENDW");
  EXPECT_FALSE(gui::exists("WIN_SENDMESSAGE"));
  EXPECT_FALSE(st().pausemap);
  h->advance(550);
  EXPECT_FALSE(st().tapfirst);
  // Paused by something else meanwhile: the reply leaves it so.
  st().pausemap = true;
  ASSERT_TRUE(harness::runUntilNet(*h, [&] { return gui::exists("WIN_MESSAGE"); }, "the late reply"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Message Sent!");
  // The pause now belongs to something else. A reply that cleared it, as one does with the window
  // open, would restart play too early.
  EXPECT_TRUE(st().pausemap);
  EXPECT_FALSE(st().tapfirst);
}

TEST_F(ScenarioSectorServicesSendMessage, AReplyAfterTheSceneIsGoneDoesNothing) {
  server.answer("/leaderboard/sendmessage.php", Answer::delayed(300));
  play(1);
  compose("gone soon");
  harness::tapWidget(*h, "CMD_SENDNOW");
  sector::removeScene();
  // Proves that a request really went out; otherwise the missing notice below would say nothing
  // about late replies.
  ASSERT_TRUE(harness::runUntilNet(*h, [&] { return server.requestCount() == 1; }, "the request to go out"));
  harness::runUntilNet(*h, [] { return eng::net::transfersInFlight() == 0; }, "the transfer to end");
  // Gives the finished transfer's callback time to run before its lack of effect is checked.
  h->advance(200);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  EXPECT_EQ(h->currentScene(), "shipselect");
}
