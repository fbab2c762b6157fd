#pragma once
// The diplomacy window over the planet window, with its purchase of favoured status.
namespace galactic {

void showWindowDiplomacy();
void showDiplomaticResponse(double cost);
void DiplomacyPayOff(double cost);
void closeWindowDiplomacy();

}  // namespace galactic
