#pragma once
// The steps of the frame loop that keep the sector alive: the half-rate
// ones (training clock, liberation, hull-critical voice) and the every-frame
// ones (mining, contacts with pursuit, encounters, pirate launches, traffic,
// travelling pirates, the escorted ship). The frame loop calls them in its
// own order.
namespace galactic {

void trainingClockStep();
void liberationStep();
void hullCriticalStep();
void miningStep();
void contactsStep();
// One pursuit step of an enemy chasing the escorted ship (row: 1-based position in contacts).
void accelerateEnemytoTarget(int row, double offsetX, double offsetY);
// threatIcon: the console's threat icon of this frame (65 none).
void encountersStep(int threatIcon);
void pirateLaunchStep();
void trafficStep();
void travellingPiratesStep();
void escortStep();

}  // namespace galactic
