#pragma once
// The operations of sector play that the scene, the set-up and the frame
// loop call but that belong to the flight, weapons, collision, enemy,
// explosion, docking, quadrant, saved-game, death-ray and window modules.
// Each is defined in the file named beside it.
#include <string>

#include "engine/input.h"
#include "engine/physics/world.h"
#include "sector/combat/kills.h"

namespace sector {

// ---- flight controls and radar (game_flight.cpp) ----
// Every frame: the ship's move; keeps the shield picture on the ship.
void movePlayer();
bool joystickTouched(const eng::TouchEvent& e);
bool fireButtonTouched(const eng::TouchEvent& e);
// Every heavy tick: the radar's blips.
void updateRadar();

// ---- HUD actions and battle computer (game_hud.cpp) ----
bool chartButtonTouched(const eng::TouchEvent& e);
void swapshields();
void swapAmmo();
void swapBattleComp();
void callforHelpButton();
void battlecomputerOff();
// One step of the battle computer's clock (time and crystal drain).
void battleComputerClockStep();

// ---- explosions, death and the mission's end (game_explode.cpp) ----
void explodePlayer();
void theendding();
void gotoEnding(bool win);
void explodeStarbase(int slot);
void tinyexplosion(double x, double y);

// ---- collisions and hits (createuniverse_collide.cpp, createuniverse_hits.cpp) ----
void onplayerCollision(const eng::physics::CollisionEvent& e);
void onstarCollision(const eng::physics::CollisionEvent& e);
void onmineCollision(const eng::physics::CollisionEvent& e);
void onStarbaseCollision(const eng::physics::CollisionEvent& e);
void onenemyCollision(const eng::physics::CollisionEvent& e);

// ---- enemy approach and the player's tap attacks (createuniverse_enemy.cpp) ----
bool onTapEnemy(const eng::TouchEvent& e);
void accelerateEnemy(int slot, double offsetX, double offsetY);
void accelerateBehemoth(int slot);
// Drops the contact row at place i (from 1).
void removeEnemyContact(int place);

// ---- docking and orbit approach (createuniverse_dock.cpp) ----
bool onTapStar(const eng::TouchEvent& e);
bool onTapMine(const eng::TouchEvent& e);
bool onTapPlanet(const eng::TouchEvent& e);

// ---- quadrants, tap-to-move and warp (createuniverse_quadrant.cpp) ----
void setquadrant();
bool mapTapMove(const eng::TapEvent& e);

// ---- sector saved game (createuniverse_save.cpp) ----
void loadGame(const std::string& fileName);
void saveGameData();

// ---- death ray (createuniverse_deathray.cpp) ----
void deathRayGui();

// ---- bridge and chart windows (sgui_bridge.cpp, sgui_chart.cpp) ----
bool showWindowCommands();
void closeWindowCommand();
void showWindowChart();
void closeWindowChart();

// ---- services ----
// Docking, orbit, repairs and the helper ship (createuniverse_dock.cpp,
// createuniverse_repair.cpp).
void letsDock();
void letsOrbit(double x, double y);
void callforHelp();
void repairDamage(const std::string& question);
void letsRepairDamge();
// Battle computer volleys, helper fire and shots at stars and mines (game_hud.cpp).
void autofire();
void helperfire();
void shootstar(const eng::TouchEvent& e);
void shootmine(const eng::TouchEvent& e);
// Warp and chart contents (createuniverse_quadrant.cpp).
void setDestination(int c, int r);
void engageWarp();
void buildChart();
void buildChart2();
// The saved game: true when the file exists and decodes to a record that
// can be restored (createuniverse_save.cpp).
bool savedGameUsable(const std::string& fileName);
// Writes the saved game; false (after a notice) when the file could not be written.
bool saveGame();
// The death ray (createuniverse_deathray.cpp).
void deathray(double x, double y, bool quiet);
void deathrayComplete();
// The bridge's other windows (sgui_bridge.cpp, sgui_help.cpp, sgui_message.cpp).
void showGalacticMap();
void showWindowHelp();
void closeWindowHelp();
void showWindowSendMessage();
void sendMessage();
void closeWindowSendMessage();

// ---- combat ----
struct SectorObject;

// Flight (game_flight.cpp). Impulse times in ms by rating, before the 100
// every move adds; engine damage lengthens them.
void checkJoystick(float x, float y);
void rotatePlayer(float x, float y);
void checkFireButon(const eng::TouchEvent& e);
void shootTapListener();
double joystickGlideTime(int impulse, int engineDamage);
double tapMoveTime(int impulse, int engineDamage);

// Player fire (game_fire.cpp).
struct RayResult {
  double x = 0, y = 0;  // the hit point; x 0 means no hit
  eng::DisplayPtr object;
};
// The farthest fixture the segment crosses of the kinds a lance strikes.
RayResult shoot_ray(double x1, double y1, double x2, double y2);
void shootNow();
double lanceShotCost(const std::string& difficulty, int ship);
double lanceShotDamage(int ship, int morelances);

// Damage model (createuniverse_collide.cpp).
void addDamage(double amount);
void crewDamage();
void relocateplayer();
void blackholecomplete();
void shieldRaise();
double enemyTorpedoDamage(int mission, int ship, const std::string& difficulty);

// Hits and kills (createuniverse_hits.cpp).
void healthBarStep(SectorObject& e);
bool stillCloaked(const SectorObject& e);
double torpedoHitValue(int rank, int ship, int controlMode);
// Marks a torpedo spent and takes it off the map; false when it was spent already.
bool spendTorpedo(const eng::DisplayPtr& torpedo);

// Enemy approach and fire (createuniverse_enemy.cpp).
void sensorRingContact(int slot);
void sensorRingExit(int slot);
// Removes every contact row of an enemy slot (the kills' form; the frame
// loop drops rows by place with removeEnemyContact).
void removeEnemyContactsOf(int slot);
void repeatfire(int slot);
void raidershoot(int slot);
void shootraider(int slot);
struct ApproachLeg {
  bool stand = false;  // within 280: the enemy only turns
  double x = 0, y = 0, ms = 0;
};
// One leg of a regular enemy's approach; pass is the random 500..1000 of a
// pass beside the ship.
ApproachLeg approachLeg(double ex, double ey, double px, double py, double offX, double offY, int mission,
                        const std::string& difficulty, int pass);
double beamDamage(int mission, int ship, const std::string& difficulty);
double tapLanceCost(int rank, int ship, const std::string& difficulty);
double enemyFireRange(bool boss, int mission);
// Delay range in ms of an enemy's next shot.
std::pair<int, int> enemyFireDelay(bool boss, int mission, int rank);

// Explosions and the end of play (game_explode.cpp). Positions in map units.
eng::SpritePtr spawnexplosion(bool large);
void explosion(double x, double y);
void playerexplosion(double x, double y);
void explodeBehemoth(double x, double y);
void deathrayexplosion(int slot, double x, double y);
void supernova(int slot);
void relocatePlayerDeath(int slot);


}  // namespace sector
