#pragma once
// The shared state of sector play: the values the play scene, the sector
// universe and the sector windows read and change by name. The state belongs
// to the run (one per runtime); the play scene's load step gives it the start
// values of a new mission (`startValues`), the set-up or the restore then
// writes the mission's real values. Values the load step leaves alone
// (`theend`, the alternation value, the object lists) keep what the last
// mission left until the set-up sets them.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.h"
#include "engine/lifetime.h"
#include "engine/timer.h"
#include "frame/geometry.h"
#include "sector/world/kinds.h"

namespace sector {

// The lists a map picture can stand in.
enum class ListId { None, Enemy, Starbases, Planets, Suns, Mines, Cargoes, Torpedoes, Explosions };

// One object of the sector map. The sprite carries the picture and the map
// position; the object keeps the game's fields. A destroyed or removed object
// keeps its slot in its list and has no position from then on.
struct SectorObject {
  eng::SpritePtr sprite;
  ListId list = ListId::None;
  int index = 0;  // slot in its list, from 1
  Kind kind = Kind::None;
  double strength = 0, originalstrength = 0, shields = 0, firepower = 0;
  bool isdead = false;
  bool supernova = false;
  int crystals = 0;
  std::string cls;  // `class`: planet "M", boss "B"
  int planetid = 0;
  int baseid = 0;
  eng::RectPtr healthBar1;
  eng::TimerHandle timer = 0;  // the enemy's pending shot
  bool damaged = false;

  // The map position, or nothing once the object is gone.
  std::optional<eng::Vec2> pos() const;
  bool alive() const { return pos().has_value(); }
};
using ObjPtr = std::shared_ptr<SectorObject>;
using ObjList = std::vector<ObjPtr>;  // slot i is element i - 1

// What a picture on the map stands for: its kind and its slot (from 1) in
// its list. The object holds its picture; the session holds this way back.
struct PictureTag {
  Kind kind = Kind::None;
  ListId list = ListId::None;
  int slot = 0;
};

// One timed mission event: "tractor" or "starbaseunderattack".
struct SectorEventRow {
  std::string name;
  double timefromnow = 0;  // the epoch at which the row is due
  int counter = 0;
};

// A torpedo in flight. Spent entries stay in the list, marked "done".
struct TorpedoRow {
  eng::DisplayPtr obj;
  Kind kind = Kind::Torpedo;  // Torpedo, EnemyTorpedo or SpentTorpedo
  int ttl = 0;
  int enemyid = 0;  // the guided torpedo's target slot in `enemy`, 0 none
};

// An enemy in pursuit of the ship: its slot and where the contact began.
struct ContactRow {
  int enemy = 0;
  double x = 0, y = 0;
};

struct SectorState {
  // Mission clock, position and counters.
  double epoch = 2260;
  double timeleft = 2;
  int qx = 1, qy = 1;
  std::array<std::array<int, 8>, 8> chart{};  // chart[column][row], 1 = charted
  int oldx = 0, oldy = 0;
  double secondspassed = 0;
  int docktime = 0;
  int battlerecharge = 0;

  // The ship.
  double energy = 0;
  double shields = 0;
  bool shieldsup = false;
  int torpedoes = 0;
  int weapons = 1;  // 1 torpedoes, 2 lances
  std::array<double, 10> damage{};
  bool docked = false;
  bool orbiting = false;
  int planet = 0;
  bool planettapped = false;
  bool warpdrive = false;
  bool tractor = false;
  bool holecollision = false;
  int usedcargospace = 0;

  // The ship's figures.
  double shootDelay = 5;    // ms
  double playerRange = 400; // map units
  double playerImpulse = 2;
  double playerWarp = 3;
  double maxbattletime = 5;
  double battletime = 5;
  double maxenergy = 0, maxshields = 0;

  // Controls and input.
  bool joystickActive = false;
  double xChange = 0, yChange = 0;
  std::optional<eng::TimerHandle> shootTapTimer;
  bool tapfirst = false;

  // Battle computer, targets and pursuit.
  bool battleComputer = false;
  std::vector<int> autoarray;
  std::vector<ContactRow> contacts;
  int enemywithfocus = 0;
  double offsetX = 0, offsetY = 0;

  // Enemies, boss and events.
  bool thebehemoth = false;
  int starbasesUnderAttack = 0;
  int starbasesAttackingEnemy = 0;
  std::optional<int> raiderspoke;
  bool deathrays = false;
  bool deathbyray = false;
  bool sunCollision = false;

  // Counts kept for the mission result.
  int raidersleft = 0;
  int totalenemy = 0;
  int raidersdestroyed = 0, commandersdestroyed = 0, fleetcommandersdestroyed = 0, wraithsdestroyed = 0,
      corsairsdestroyed = 0;
  int casualties = 0;
  int callsforhelp = 0;
  int starbasesdestroyed = 0;
  int starsdestroyed = 0;
  int torpedoesfired = 0, lancesfired = 0;
  int itemsfound = 0;
  int starbasesSaved = 0;

  // Play state, windows and effects.
  bool pausemap = true;
  bool smessage = false;
  bool guardedNotice = false;  // the open "WIN_MESSAGE" clears `smessage` when answered
  bool showchart = false;
  bool showcommands = false;
  int navPoint = 0;
  bool exploded = false;
  bool theygotme = false;
  bool fairyqueen = false;
  eng::DisplayPtr helper;
  bool helpership = false;
  std::vector<eng::DisplayPtr> eTable;

  // Sounds, timers and channels of play (0 = none).
  eng::TimerHandle updatetimer = 0;  // the pending clear of the status line
  eng::TimerHandle shootTimer = 0, novadamagetimer = 0, helperTimer = 0;
  int rechargedSound = 0, sbsound = 0, startgamemusic = 0, radfun = 0, playFireball = 0;

  // Not reset by the load step: the set-up and the restore set these.
  bool theend = false;
  bool heavyTick = false;  // the frame loop's alternation value; the first frame of a run is light
  ObjList enemy, starbases, planets, suns, mines, cargoes;
  std::vector<TorpedoRow> torpedotable;
  std::vector<SectorEventRow> events;
  int raiders = 0, commanders = 0, fleetcommanders = 0, wraiths = 0;
  int warp = 5;
  int gamelength = 10;
  bool death = false;
  bool starcollision = false;
  int targetSelect = 0;
  std::optional<double> playerx, playery;  // the restored ship position of a continued mission
  eng::SpritePtr player;
  eng::ImagePtr playershield;
  std::vector<frame::Point> orbit;
  int int_ = 1;  // the orbit path's current point (`int` in the rules' words)
  int orbitcounter = 0;
  int heavyTicks = 0;  // heavy halves run so far this run, for the schedule's tests

  // ---- services ----
  eng::TimerHandle battleTimer = 0;  // the battle computer's volley timer
  int comptones = 0;                 // channel of its looping tones
  int chooseweapon = 0;              // weapon of the current volley, 1 torpedoes, 2 lances
  int orbitsound = 0;                // channel of the orbit drone
  int warpx = 0, warpy = 0;          // chosen warp quadrant; map units once a warp starts
  eng::SpritePtr dr;                 // the death ray's flash while a ray is under way

  // ---- combat ----
  bool fireAiming = false;    // shots aim along the fire button's knob
  int64_t joystickTouch = -1;  // the touch the joystick knob holds, -1 none
  int64_t fireTouch = -1;      // the touch the fire button's knob holds
  int holeSound = 0;           // channel of the black-hole sound while it plays
  bool win = false;            // play ended with no enemy left; kept for the result scene
  bool handedOver = false;     // the end of play has gone to gotoEnding (a win waits on its sound)

  // ---- pictures ----
  int helperTorpedoes = 0;                 // torpedoes left on the helper ship
  std::optional<float> placedScale;        // the ship's scale when it was placed
  // Picture to tag. The weak pointer keeps the entry honest: a destroyed
  // picture's entry reads as untagged, and its address cannot be taken by a
  // new picture while the entry lives. Kept by the load step with the lists.
  struct PictureEntry {
    std::weak_ptr<const eng::DisplayObject> who;
    PictureTag tag;
  };
  std::unordered_map<const eng::DisplayObject*, PictureEntry> pictures;
  size_t picturesSwept = 0;  // size after the last sweep of gone pictures
};

// Every value the load step sets takes its start value; `theend`, the
// alternation value and the set-up's values are kept.
void startValues(SectorState& s);

// The sector state of this run.
SectorState& sectorState();


// The list of a given id; null for ListId::None and ListId::Explosions.
ObjList* listOf(SectorState& s, ListId id);
// The list id of a list word ("enemy", "suns", "torpedotable", ...).
ListId listIdOf(const std::string& word);

// Tags a picture of the map; a later tag replaces an earlier one.
void tagPicture(const eng::DisplayPtr& picture, Kind kind, ListId list = ListId::None, int slot = 0);
// A picture's tag; an untagged or removed picture reads as Kind::None, slot 0.
PictureTag tagOf(const eng::DisplayObject& o);
inline Kind pictureKind(const eng::DisplayObject& o) { return tagOf(o).kind; }
inline int slotOf(const eng::DisplayObject& o) { return tagOf(o).slot; }
// Changes the kind of a tagged picture (a torpedo that has hit is spent).
void retagPicture(const eng::DisplayObject& o, Kind kind);
// The map object a picture stands for; null for anything else.
ObjPtr objectOf(const eng::DisplayObject* picture);

// The entry in a slot, or null when the slot is outside the list.
inline ObjPtr entry(ObjList& list, int slot) {
  return slot >= 1 && size_t(slot) <= list.size() ? list[size_t(slot - 1)] : nullptr;
}
}  // namespace sector
