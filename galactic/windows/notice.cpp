#include "galactic/windows/notice.h"

#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "galactic/session.h"

namespace galactic {

void showMessage(const std::string& text) {
  auto& s = session();
  if (s.smessage) return;
  s.smessage = true;
  playNamed("commsbeep");
  gui::ConfirmOptions o;
  o.titleIcon = 14;
  o.title = frame::tr("Notification");
  o.text = text;
  o.buttons = {{"OK", 15}};
  o.onButton = [](int) {
    if (hasSession()) session().smessage = false;
  };
  gui::newConfirmBox("WIN_MESSAGE", o);
}

}  // namespace galactic
