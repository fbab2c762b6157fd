/*
 * Shows a one-button notice and keeps to one at a time through the session's smessage flag. The
 * flag is set when the box opens and cleared by its button.
 */
#include "galactic/windows/notice.h"

#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "galactic/session.h"
#include "galactic/windows/docking.h"

namespace galactic {

namespace {
void notice(const std::string& text, void (*afterOk)()) {
  auto& s = session();
  if (s.windows.smessage) return;
  s.windows.smessage = true;
  playNamed("commsbeep");
  gui::ConfirmOptions o;
  o.titleIcon = 14;
  o.title = frame::tr("Notification");
  o.text = text;
  o.buttons = {{"OK", 15}};
  o.onButton = [afterOk](int) {
    if (!hasSession()) return;
    // Cleared before the follow-up runs, so that call can raise a notice of its own.
    session().windows.smessage = false;
    if (afterOk) afterOk();
  };
  gui::newConfirmBox("WIN_MESSAGE", o);
}
}  // namespace

void showMessage(const std::string& text) { notice(text, nullptr); }
void showRepairMessage(const std::string& text) { notice(text, setRepairWindow); }

}  // namespace galactic
