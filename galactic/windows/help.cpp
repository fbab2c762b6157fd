/*
 * Shows the help picture in its own window, with a tick box that stores whether help is to appear
 * at startup. The tick is read from the settings when the window is built and is written back and
 * saved at each press.
 */
#include "galactic/windows/help.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "galactic/session.h"

namespace galactic {

void showWindowHelp() {
  gui::destroy("WIN_HELP");
  gui::WindowOptions w;
  w.width = "98%";
  w.height = "98%";
  w.opacity = 0.95f;
  w.caption = "Getting Started";
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { gui::destroy("WIN_HELP"); };
  gui::newWindow("WIN_HELP", {}, w);
  auto& d = eng::rt().device();
  // The long side over the short one, so turning the device changes nothing; the inner max avoids
  // a division by zero. 1920 by 1080 gives 1.78, which takes 98% both ways.
  double r = double(std::max(d.pixelWidth, d.pixelHeight)) / std::max(1, std::min(d.pixelWidth, d.pixelHeight));
  gui::ImageOptions img;
  img.picture = "images/help.jpg";
  img.y = "0%";
  img.width = r < 1.5 ? "98%" : r > 2.1 ? "90%" : "98%";
  img.height = r < 1.5 ? "80%" : "98%";
  img.onPress = [](const gui::Event&) {
    if (hasSession()) closeWindowHelp();
  };
  gui::newImage("stars", "WIN_HELP", img);
  gui::CheckBoxOptions c;
  c.caption = "Show at startup";
  c.x = "5%";
  c.y = "25%";
  c.width = "40%";
  {
    const auto& set = frame::app().mySettings;
    auto it = set.find("showHelp");
    // The stored value may be a boolean or a number, where anything but 0 counts as ticked; a
    // missing key leaves the box clear.
    c.ticked = it != set.end() && ((it->is_boolean() && it->get<bool>()) || (it->is_number() && it->get<double>() != 0));
  }
  c.onPress = [](const gui::Event& e) {
    frame::app().mySettings["showHelp"] = e.on;
    frame::PlayerRecords(frame::app()).save(frame::Record::settings);
  };
  gui::newCheckBox("CHK_1", "WIN_HELP", c);
}

void closeWindowHelp() {
  gui::destroy("WIN_HELP");
  if (hasSession()) session().play.pausemap = false;
}

}  // namespace galactic
