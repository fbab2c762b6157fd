/*
 * Supplies the translated text for a purchase that couldn't be saved.
 */
#include "galactic/windows/saving.h"

#include "frame/translations.h"

namespace galactic {

std::string purchaseNotSaved() { return frame::tr("The purchase could not be saved. Nothing was charged."); }

}  // namespace galactic
