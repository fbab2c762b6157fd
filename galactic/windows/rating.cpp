/*
 * Leaves the counting of starts and the rating prompt to frame.
 */
#include "galactic/windows/rating.h"

#include "frame/rating.h"

namespace galactic {

void rateThis() { frame::countStartAndAskRating(4, "galacticStoreReviewUrl"); }

}  // namespace galactic
