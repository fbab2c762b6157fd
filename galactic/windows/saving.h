#pragma once
// What the docking windows say when a trade, purchase or sale could not be
// saved; the saving itself is frame's all-or-nothing save, which every
// caller of these texts uses.
#include <string>

#include "frame/saving.h"

namespace galactic {

// The texts of a purchase or a sale that could not be saved; the first as
// the hub's shops say it.
std::string purchaseNotSaved();
inline constexpr char SALE_NOT_SAVED[] = "The sale could not be saved. Nothing was changed.";

}  // namespace galactic
