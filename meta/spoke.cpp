/*
 * Cuts typed ship names, shows the one-button notice box and starts guarded scene changes.
 */
#include "meta/spoke.h"

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/spoke_header.h"
#include "frame/translations.h"

namespace meta {

std::string storedShipName(const std::string& typed) { return typed.substr(0, SHIP_NAME_MAX); }

void showSpokeMessage(const std::string& text, const std::string& ok, const eng::SoundPtr& beep) {
  if (beep) eng::playSound(beep, {}, eng::Owners(eng::rt().appOwner()));
  gui::ConfirmOptions o;
  o.width = "65%";
  o.scale = float(frame::app().GUIScale);
  o.titleIcon = 14;
  o.title = frame::tr("Notification");
  o.text = text;
  o.buttons = {{ok, 15}};
  gui::newConfirmBox("WIN_MESSAGE", o);
}

bool leaveOnce(bool& leaving, const std::string& from, const std::string& to) {
  // A refusal leaves the flag unset, so a later tap can try again.
  if (leaving || eng::rt().scenes().changing() || !eng::rt().scenes().isRegistered(to)) return false;
  // Set before leaveScene, because the flag may live in the scene object that the call removes.
  leaving = true;
  frame::leaveScene(from, to);
  return true;
}

}  // namespace meta
