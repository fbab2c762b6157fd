// The send-message window. It pauses play while open; SEND posts one GET to
// the game server and the window closes with a notice when it completes or
// fails. The reply's listener belongs to the play session: once play is left
// it never runs.
#include "sector/windows/sendmessage.h"

#include <cctype>
#include <memory>

#include "engine/config.h"
#include "engine/net/http.h"
#include "engine/net/query.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "sector/services/common.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/notices.h"

namespace sector {

namespace {
// Letters, digits, space and hyphen only; both fields share this set.
const char* const ALLOWED = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";

gui::LabelOptions rowLabel(const std::string& caption, const char* y) {
  gui::LabelOptions l;
  l.x = "3%";
  l.y = y;
  l.width = "25%";
  l.fontSize = 23;
  l.caption = caption;
  return l;
}

gui::TextInputOptions input(const std::string& text, const char* width, const char* y, const std::string& placeholder) {
  gui::TextInputOptions o;
  o.x = "30%";
  o.y = y;
  o.width = width;
  o.text = text;
  o.allowed = ALLOWED;
  o.notEmpty = true;
  o.keyboardHeight = "50%";
  o.keyboardFontSize = 20;
  // The first tap empties a field that still holds its preset text, such as StarCommand in SendTo.
  // Other text typed earlier stays when the field gets the focus again.
  o.onFocus = [placeholder](const gui::Event& e) {
    if (e.text == placeholder || (e.name == "SendTo" && e.text == "StarCommand")) gui::setText(e.name, "");
  };
  return o;
}

// opening is the window's count when SEND was pressed. If the message left at opening 3 and the
// player has since closed and reopened the window, the count is 4, so the reply shows its notice
// but leaves the new window alone.
void networkListenerSend(const eng::net::HttpEvent& e, uint64_t opening) {
  auto& s = sectorState();
  bool windowOpen = opening == session().sendMessage.openings && gui::exists("WIN_SENDMESSAGE");
  // An error page is no delivery: only a 2xx reply means the server took it.
  bool failed = e.isError || e.status < 200 || e.status > 299;
  std::string text = failed ? frame::tr("Not Connected") + "!" : frame::tr("Message Sent") + "!";
  if (!failed) playNamed("commsbeep");
  if (windowOpen) {
    showGUIMessage(text);
    closeWindowSendMessage();
    return;
  }
  // A late reply: the player reads it, but play's flags stay as they are.
  bool pause = s.pausemap, tap = s.tapfirst;
  showGUIMessage(text);
  // showGUIMessage has just set tapfirst, so the values read before the call are put back after
  // it.
  s.pausemap = pause;
  s.tapfirst = tap;
}
}  // namespace

// Only the first two characters count: "USA" gives "us", and an empty text passes through as
// empty. The cast is needed because tolower is undefined for negative char values.
std::string messageCountry(const std::string& deviceCountry) {
  std::string code;
  for (char c : deviceCountry.substr(0, 2)) code += char(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

// Encoding each value keeps an & or = inside a password from splitting the query. serverUrl must
// come without a trailing slash, since the path adds its own.
std::string sendMessageUrl(const std::string& serverUrl, const std::string& name, const std::string& password,
                           const std::string& country, const std::string& message, const std::string& sendto) {
  eng::net::Query q(eng::net::Encoding::Form);
  q.add("name", name).add("password", password).add("country", country).add("message", message).add("sendto", sendto);
  return serverUrl + "/leaderboard/sendmessage.php?" + q.str();
}

void showWindowSendMessage() {
  auto& s = sectorState();
  s.pausemap = true;
  s.tapfirst = true;
  // Raised before the window exists, so replies to messages from earlier openings no longer match.
  ++session().sendMessage.openings;
  gui::WindowOptions w;
  w.x = "center";
  w.y = "center";
  w.width = "80%";
  w.height = "80%";
  w.caption = frame::tr("Send Message");
  w.fadeIn = 500;
  w.shadow = true;
  w.closeButton = false;
  w.draggable = false;
  gui::newWindow("WIN_SENDMESSAGE", {}, w);
  gui::newLabel("lblMessageTo", "WIN_SENDMESSAGE", rowLabel(frame::tr("Send to") + " :", "8%"));
  gui::newTextInput("SendTo", "WIN_SENDMESSAGE", input("StarCommand", "30%", "8%", "SendTo"));
  gui::newLabel("lblMessage", "WIN_SENDMESSAGE", rowLabel(frame::tr("Message") + " :", "30%"));
  gui::newTextInput("Message", "WIN_SENDMESSAGE", input("", "65%", "30%", "Message"));
  gui::ButtonOptions send;
  send.caption = frame::tr("SEND");
  send.x = "left";
  send.y = "bottom";
  send.width = "25%";
  send.height = "25%";
  send.onRelease = [](const gui::Event&) {
    if (res()) sendMessage();
  };
  gui::newButton("CMD_SENDNOW", "WIN_SENDMESSAGE", send);
  // A copy of the SEND button: size and vertical place carry over, while caption, side and action
  // must be replaced.
  gui::ButtonOptions close = send;
  close.caption = frame::tr("CLOSE");
  close.x = "right";
  close.onRelease = [](const gui::Event&) {
    if (res()) closeWindowSendMessage();
  };
  gui::newButton("CMD_SENDW", "WIN_SENDMESSAGE", close);
  playNamed("commsbeep");
}

// Checks the settings and both fields, then starts the request and returns. The window stays open
// and play stays paused until networkListenerSend gets the result or the player closes it.
void sendMessage() {
  auto& a = frame::app();
  SectorRes& r = session();
  std::string name = frame::SettingsView(a.mySettings).playerName();
  std::string password = frame::SettingsView(a.mySettings).password();
  if (name.empty() || password.empty()) {
    closeWindowSendMessage();
    showGUIMessage(frame::tr("To send a message, enter a name and a password in Settings"));
    return;
  }
  std::string to = gui::text("SendTo"), message = gui::text("Message");
  // Fewer than two bytes in either field sends nothing and gives no notice; the window stays open
  // for more typing.
  if (message.size() < 2 || to.size() < 2) return;
  std::string url = sendMessageUrl(eng::setting("gameServerUrl"), name, password,
                                   messageCountry(eng::rt().device().country), message, to);
  // Copied now, because the count may have moved on by the time the reply comes.
  uint64_t opening = session().sendMessage.openings;
  eng::net::get(url, [opening](const eng::net::HttpEvent& e) { networkListenerSend(e, opening); }, {},
                eng::Owners(r.session));
}

void closeWindowSendMessage() {
  sectorState().pausemap = false;
  // The keyboard is closed while its field still exists, and only when the focus is in one of this
  // window's two fields.
  if (gui::focusedInput() == "SendTo" || gui::focusedInput() == "Message") gui::closeKeyboard();
  gui::destroy("WIN_SENDMESSAGE");
  services::clearTapfirstLater(500);
}

}  // namespace sector
