#pragma once
// Play input on and off: the controls of the control mode, the key
// listener, the radar touch and the frame handler.
#include "galactic/play/frame_loop.h"

namespace galactic {

void startListeners();
void stopListeners();

}  // namespace galactic
