/*
 * Builds a sector, puts the player's ship in it, saves it and takes it down again. setupgame
 * resets the session and loads the ship's figures, then loadSector spawns the content table's
 * objects, adds either the saved ships and asteroids or a fresh population, and places the ship
 * last. saveGameData writes the record that savedSector and restoreSector read on a later visit,
 * and clearSector empties the map and lists. They share the session, whose starbases slots serve
 * as home numbers, so the table's objects must be spawned before anything that refers to a home.
 * checkScreen turns touches into steering and undocks the ship.
 */
#include "galactic/world/lifecycle.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/shipselect.h"
#include "galactic/combat/contacts.h"
#include "galactic/combat/collisions.h"
#include "galactic/common.h"
#include "galactic/world/factory.h"
#include "galactic/save/sector_save.h"
#include "galactic/session.h"
#include "galactic/world/ship_figures.h"
#include "galactic/world/spawners.h"
#include "galactic/travel/warp.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

using frame::Table;

frame::SettingsKeys settings() { return frame::SettingsKeys(frame::app().mySettings); }

std::string sectorName(int sector) {
  auto& s = session();
  if (s.content)
    if (auto* row = s.content->sectorName(sector)) return row->name;
  return "Sector " + std::to_string(sector);
}

// Accepts a null pointer, which is what allows restoreSector to pass on the result of a slot
// lookup unchecked.
bool isHome(const GalacticObject* o) {
  return o && o->alive() &&
         (o->type == Kind::planet || o->type == Kind::base || o->type == Kind::shipyard || o->type == Kind::pirate ||
          o->type == Kind::funbase);
}

void openSectorMap(GalacticSession& s, int sector) {
  auto& map = *s.sector.tileMap;
  map.openMap("g_map.tmx");
  // Sector 40, the training sector, shares the background picture of sector 39.
  map.setTileSetImage("background", "images/" + std::to_string(sector == 40 ? 39 : sector) + ".jpg");
  map.pinParallaxLayer(1, "left", "top");
  // Behind the console on every visit and after every warp.
  if (map.mapGroup()->parent() != s.sector.MapGroup.get()) s.sector.MapGroup->insert(map.mapGroup());
  s.sector.MapGroup->toBack();
  map.allowPinchZoom(true);
  map.zoomMax = 1.4f;
  map.zoomMin = 0.3f;
  map.setView(0.75f, map.cellCentre(2, 2));
  map.fadeMapTo(1, 300);
}

// A file that is there but cannot be used is set aside as "<n>.json.bad"
// and the sector is built as if it had no record: nothing in a damaged file
// may free the sector, and the first save would write over it.
std::optional<SectorSave> savedSector(int sector) {
  // Sector 40 falls outside this range, so training is built afresh on each visit even if a record
  // for it was written.
  if (sector < 1 || sector > 39) return std::nullopt;
  std::string name = sectorFileName(sector);
  auto loaded = frame::loadTable2Status(name);
  if (loaded.status == frame::LoadStatus::missing || loaded.status == frame::LoadStatus::empty) return std::nullopt;
  std::string why = "it does not decode";
  if (loaded.table) {
    auto read = readSectorRecord(*loaded.table);
    if (read.save) return read.save;
    // Reached only when the table decoded but its contents were rejected; otherwise the text set
    // above stands.
    why = read.damage;
  }
  bool kept = frame::setAsideAsBad(name);
  eng::logLine("galactic: the saved sector " + name + " is damaged (" + why + "); " +
               (kept ? "kept as " + name + ".bad" : "it could not be set aside") + ", the sector is built afresh");
  return std::nullopt;
}

// Rebuilds the saved ships, platforms, turrets and asteroids through the factory, so they get new
// bodies and handlers. It needs the starbases list already filled, because each saved home is a
// slot in it. The stored enemy total is not read here: spawnEnemy counts the ships again as they
// are built.
void restoreSector(GalacticSession& s, const SectorSave& save) {
  // Copies only as many slots as both lists have, so a shorter saved list leaves the remaining
  // damage as it was.
  for (size_t i = 0; i < s.ship.damage.size() && i < save.damage.size(); ++i) s.ship.damage[i] = save.damage[i];
  for (auto& g : save.enemy) {
    // A home slot counts only when it holds a planet or base of this sector.
    int home = isHome(at(s.sector.starbases, g.planetID)) ? g.planetID : 0;
    const Kind kind = kindOf(g.kind);
    if (kind == Kind::enemy) {
      EnemyRecord r;
      r.itemx = g.x;
      r.itemy = g.y;
      r.strength = g.strength;
      r.shields = g.shields;
      r.firepower = g.firepower;
      r.image = g.frame;
      r.rotation = g.rotation;
      r.missionStatus = g.inMission;
      r.xp = g.xp;
      r.reward = g.reward;
      r.agression = agressionOf(g.agression);
      r.friendly = g.friendly;
      r.planetID = home;
      auto& o = spawnEnemy(r);
      // A restored ship starts at rest, since saveGameData records no velocity.
      o.velX = o.velY = 0;
    } else {
      SpawnRecord r;
      r.type = kind;
      r.itemx = g.x;
      r.itemy = g.y;
      r.strength = g.strength;
      r.shields = g.shields;
      r.firepower = g.firepower;
      r.image = g.frame;
      r.friendly = g.friendly;
      r.homePlanet = home;
      // Without this the platform or turret would go to starbases, the record's default list, and
      // take up a slot there.
      r.objTable = ListId::enemy;
      spawn(r);
    }
  }
  s.sector.asteroids.clear();
  for (auto& a : save.asteroids) {
    SpawnRecord r;
    r.type = Kind::asteroid;
    r.itemx = a.x;
    r.itemy = a.y;
    r.image = a.frame;
    r.strength = a.strength;
    r.name = a.name;
    r.metalPercent = a.metalPercent;
    // The saved asteroid carries no commodity number, so it is worked out again from the ore's
    // name.
    r.commodity = oreCommodity(a.name);
    r.objTable = ListId::asteroids;
    spawn(r);
  }
}

// Fills a sector that has no usable record: trainers in sector 40, random enemies where the sector
// is not yet unlocked, and the asteroid fields in either case. Platforms are not made here,
// because loadSector has already spawned them with their homes.
void populateFresh(GalacticSession& s, int sector) {
  if (sector == 40) {
    s.mission.traningComplete = false;
    for (auto [d, n] : {std::pair{5000, 8}, std::pair{7000, 12}, std::pair{9000, 18}})
      spawnEnemyTrainers({32000, 32000, double(d), n});
    // The navigation target is a slot in starbases, not an id, so the object with id 1 is looked
    // up to get its index.
    for (auto& o : s.sector.starbases)
      if (o && o->id == 1) s.play.navPoint = o->index;
  }
  const SectorNameRow* row = s.content ? s.content->sectorName(sector) : nullptr;
  if (row && !settings().perObjectFlag("unlockedSystems", sector)) {
    double factor = byDifficulty(0.3, 0.6, 1);
    static const Agression AGG[3] = {Agression::chicken, Agression::normal, Agression::agressive};
    for (int k = 0; k < 6; ++k) {
      // The six counts belong to consecutive classes: with firstEnemyClass 7, enemyCounts[0] is
      // for class 7 and enemyCounts[5] for class 12. A class missing from the content is skipped.
      const EnemyClassRow* c = s.content->enemyClass(row->firstEnemyClass + k);
      if (!c) continue;
      for (int i = 0; i < row->enemyCounts[size_t(k)]; ++i) {
        auto p = generatemapcoords(Kind::enemy);
        EnemyRecord r = enemyOfClass(*c, p.x, p.y, factor);
        // rnd gives 1 to 3, and taking one off makes it a slot 0 to 2 of AGG.
        r.agression = AGG[size_t(rnd(1, 3)) - 1];
        spawnEnemy(r);
      }
    }
  }
  if (s.content)
    for (auto* f : s.content->asteroidFields(sector)) {
      AsteroidField a;
      a.tempX = f->x;
      a.tempY = f->y;
      a.radius = f->radius;
      a.tempX2 = f->x2;
      a.tempY2 = f->y2;
      a.fieldType = fieldShapeOf(f->shape);
      a.degreesStart = f->startAngle;
      a.degreesEnd = f->endAngle;
      a.numPoints = f->points;
      a.numAsteroidsPerPoint = f->perPoint;
      a.width = f->scatter;
      a.type = fieldContentOf(f->content);
      spawnAsteroids(a);
    }
}

// makeShipPicture must come first, because the scaling and bringPlayerAboard work on the sprite it
// creates. The two reticles and the shield picture are then placed at the same point, hidden until
// they are needed.
void placeShip(GalacticSession& s, eng::Vec2 at) {
  makeShipPicture(at);
  s.ship.player->setScale(0.75f, 0.75f);
  bringPlayerAboard();

  auto reticle = [&](const char* path, const char* name, float alpha) {
    auto img = eng::newImageRect(s.sector.MapGroup.get(), path, 170, 170);
    eng::PlaceOptions o;
    o.name = name;
    s.sector.tileMap->placeOnMap(img, levelLayer(1), at.x, at.y, 170, 170, o);
    img->alpha = alpha;
    img->isVisible = false;
    return img;
  };
  s.ship.recticle = reticle("images/recticle.png", "recticle", 1);
  s.ship.redRecticle = reticle("images/redRecticle.png", "redRecticle", 0.7f);
  s.ship.playershield = reticle("images/playershield.png", "playershield", 1);
}

void trainingWelcome(GalacticSession& s) {
  s.play.welcome = "sounds/training.mp3";
  showCharacterWindow(1,
                      "Welcome to Dezeduvuvir Training.||Learn to control and navigate your starfighter and get "
                      "familiar with your weapons.   Dock at a planet and mine asteroids.  When you are finished, "
                      "head to the Zeta jumpgate to begin your adventure.",
                      s.play.welcome, 14000);
  // Waits 15000 ms, one second longer than the 14000 given to the first window, so the second
  // message follows the first.
  afterInSector(15000, [](const eng::TimerEvent&) {
    auto& ss = session();
    ss.play.welcome = "sounds/training2.mp3";
    std::string text =
        "Press the radar circle to show the Map. If you are up for a challenge see how quickly you can destroy all "
        "the enemies.";
    // A missing or unusable best time reads as 0, which leaves the sentence about it out.
    double best = frame::checkedNumber(frame::app().mySettings, "bestTrainingTime", 0, 0, 1e12);
    if (best > 0) text += " Your best time is: " + eng::formatNumber(best);
    showCharacterWindow(1, text, ss.play.welcome, 14000);
    // The training clock starts with this second message, not on entry; loadSector has set it to 0
    // until then.
    ss.play.startTime = eng::rt().systemTimeSeconds();
  });
}

}  // namespace

// The first choice that is set wins. A jump therefore arrives beside its gate even when the record
// holds an older position, and randomPoint is called only when nothing else is known, which spares
// the search for a free point.
eng::Vec2 startPosition(const StartChoices& c, const std::function<eng::Vec2()>& randomPoint) {
  if (c.training) return {32000, 32000};
  if (c.besideGate) return *c.besideGate;
  if (c.saved) return *c.saved;
  if (c.playerRow) return *c.playerRow;
  return randomPoint();
}

// Needs the ship's sprite to exist and to be on the map. Without a physics world the ship gets no
// body or collision listener, but it is still shown and followed by the view.
void bringPlayerAboard() {
  auto& s = session();
  tagPicture(s.ship.player, Kind::player);
  s.ship.playerVelX = s.ship.playerVelY = 0;
  if (s.sector.world) {
    eng::physics::BodyDef def;
    def.fixtures = {eng::physics::FixtureDef::circle(60, 0.3f, 0.1f, 0.3f)};
    s.sector.world->addBody(s.ship.player, def);
    s.sector.world->setCollisionListener(s.ship.player, [](const eng::physics::CollisionEvent& e) {
      // The listener holds no session of its own, so it checks that one still exists before
      // passing the collision on.
      if (hasSession()) onPlayerCollision(e);
    });
  }
  s.ship.player->isVisible = true;
  s.sector.tileMap->followWithView(s.ship.player);
}

// Starts play from a reset session. The ship's figures are loaded before loadSector, which places
// the ship and releases the pause set here.
void setupgame() {
  auto& s = session();
  auto rec = frame::records();
  // A fleet record that fails to reload, is not an array or has fewer than 20 rows goes to
  // loadOrCreate, which is given a maker of 29 default rows.
  if (!rec.reload(frame::Record::galacticFleet) || !frame::app().myGShips.is_array() ||
      frame::app().myGShips.size() < 20)
    rec.loadOrCreate(frame::Record::galacticFleet, [] {
      Table t = Table::array();
      for (int i = 1; i <= 29; ++i) t.push_back(frame::defaultGalacticRow(i));
      return t;
    });
  s.sector.enemy.clear();
  s.sector.starbases.clear();
  s.sector.traffic.clear();
  s.sector.torpedotable.clear();
  s.sector.mines.clear();
  s.sector.cargoes.clear();
  s.sector.asteroids.clear();
  // Must come before loadSector: restoreSector copies saved damage only into slots that already
  // exist.
  s.ship.damage.assign(10, 0);
  s.ship.docked = false;
  s.ship.orbiting = false;
  s.play.pausemap = true;
  s.play.theend = false;
  loadShipSettings();
  loadSector();
}

void makeShipPicture(eng::Vec2 at) {
  auto& s = session();
  std::string fleet = frame::fleetSheetPath(frame::textKey(frame::app().mySettings, "fleet"));
  s.sector.playerSheet = eng::newImageSheet(fleet, 128, 128, 160);
  eng::SpriteSequence ship;
  ship.name = "ship";
  // Each ship has eight frames in the sheet and uses the first four: ship 1 starts at frame 1,
  // ship 2 at 9 and ship 20 at 153, which still fits the 160 frames.
  ship.start = 8 * currentShipIndex() - 7;
  ship.count = 4;
  ship.time = 2500;
  s.sector.playerSequence = {ship};
  s.ship.player = eng::newSprite(s.sector.MapGroup.get(), s.sector.playerSheet, s.sector.playerSequence);
  eng::PlaceOptions opt;
  opt.name = "player";
  opt.keepPhysicsOffscreen = true;
  opt.keepInsideMap = eng::MapSides::all();
  s.sector.tileMap->placeOnMap(s.ship.player, levelLayer(2), at.x, at.y, 128, 128, opt);
  s.ship.player->setSequence("ship");
  s.ship.player->play();
}

// Works out the current ship's figures from its fleet row, beam and missile, adjusted by
// difficulty and rank. Ship numbers count from 1, so ship 3 reads row 2. If the row is missing an
// empty one is used, and its beam and missile default to number 1.
void loadShipSettings() {
  auto& s = session();
  auto& a = frame::app();
  int ship = currentShipIndex();
  Table row = a.myGShips.is_array() && a.myGShips.size() >= size_t(ship) ? a.myGShips[size_t(ship - 1)] : Table();
  const BeamRow* beam = s.content ? s.content->beam(int(frame::numField(row, frame::gship::BEAM, 1))) : nullptr;
  const MissileRow* missile =
      s.content ? s.content->missile(int(frame::numField(row, frame::gship::MISSILE, 1))) : nullptr;
  ShipFigures f = shipFigures(row, ship, beam, missile, difficulty(), rank());
  takeShipFigures(s.ship, f, FigureSet::all);
  updateCargo();
  s.ship.usedcargospace = cargoInUse(a.myCargo);
}

// The order matters. The table's objects come first, so that homes have their slots; then the
// saved or fresh population; then mines and holes; and the ship last, so that a random start point
// can keep clear of what is already placed. Possible start points are gathered in `start` along
// the way and weighed at the end.
void loadSector() {
  auto& s = session();
  int sector = currentSector();
  // An unusable stored sector is replaced by the one played.
  auto& settingsTable = frame::app().mySettings;
  if (settingsTable.is_object() && (!settingsTable.contains("sector") || !settingsTable["sector"].is_number() ||
                                    settingsTable["sector"].get<double>() != sector))
    settingsTable["sector"] = sector;
  gui::setCaption("cmd2", "");
  s.play.startTime = 0;
  openSectorMap(s, sector);
  s.sector.contacts.clear();
  std::optional<SectorSave> save = savedSector(sector);
  // Both totals are counted again while the sector is built, so they must be zero before the first
  // spawn.
  s.sector.totalenemy = 0;
  s.sector.hostilePlanets = 0;
  s.sector.starbases.clear();
  StartChoices start;
  start.training = sector == 40;
  auto keys = settings();
  if (s.content)
    for (const MapObjectRow* row : s.content->sectorObjects(sector)) {
      // The player's row gives only a start position; nothing is spawned for it.
      if (row->isPlayer()) {
        start.playerRow = eng::Vec2{float(row->mapX()), float(row->mapY())};
        continue;
      }
      SpawnRecord r;
      r.type = namedKindOf(row->kindWord);
      r.itemx = row->mapX();
      r.itemy = row->mapY();
      r.strength = 10000;
      r.firepower = 100;
      r.image = row->frame;
      r.index = row->id;
      r.name = row->name;
      r.platforms = row->platforms;
      r.friendly = row->attitude;
      r.defenders = row->defenders;
      spawn(r);
      // The record keeps its default list, starbases, so the object just built is the last entry
      // there.
      GalacticObject& o = *s.sector.starbases.back();
      const Kind t = o.type.kind;
      if (t != Kind::planet && t != Kind::base && t != Kind::shipyard && t != Kind::pirate) continue;
      // An attitude is a whole 1 to 4; anything else leaves the table's own.
      double stored = keys.perObject("hostilityLevel", row->id);
      int level = stored >= 1 && stored <= 4 && stored == std::floor(stored) ? int(stored) : 0;
      // A stored attitude replaces the table's, except for a shipyard. Pirate bases are set to 3
      // below whatever is stored, and are left out of the hostile planet count.
      if (level > 0 && t != Kind::shipyard) o.friendly = level;
      if (o.friendly == 3 && t != Kind::pirate && t != Kind::shipyard) ++s.sector.hostilePlanets;
      if (t == Kind::pirate) o.friendly = 3;
      // A stored 0 counts as not yet set. The first count is the table's plus the player's rank,
      // at most 10: 4 defenders at rank 3 give 7, and 9 at rank 3 give 10.
      if (keys.perObject("defenders", row->id) == 0)
        keys.setPerObject("defenders", row->id, std::min(10, row->defenders + rank()));
      if (keys.perObject("platforms", row->id) == 0) keys.setPerObject("platforms", row->id, row->platforms);
      // With a record the platforms come back in its enemy list, so spawning them here as well
      // would double them.
      if (o.platforms > 0 && !save) spawnPlatforms(r.itemx, r.itemy, o.index, o.friendly, o.platforms);
    }
  if (save) {
    if (save->playerx) start.saved = eng::Vec2{float(*save->playerx), float(*save->playery)};
    restoreSector(s, *save);
  } else {
    populateFresh(s, sector);
  }
  // Mines and holes are not part of the record, so they are scattered anew on each load, restored
  // or not. Training has none.
  if (sector != 40) {
    int mines = s.content && s.content->sectorName(sector) ? s.content->sectorName(sector)->mines : 0;
    for (int i = 0; i < mines; ++i) {
      auto p = generatemapcoords(Kind::mine);
      SpawnRecord r;
      r.type = Kind::mine;
      r.itemx = p.x;
      r.itemy = p.y;
      r.objTable = ListId::mines;
      spawn(r);
    }
    for (int i = 0; i < 12; ++i) {
      auto p = generatemapcoords(Kind::hole);
      SpawnRecord r;
      r.type = Kind::hole;
      r.itemx = p.x;
      r.itemy = p.y;
      // Holes join starbases after the table's objects, so they do not shift the slots that saved
      // homes refer to.
      spawn(r);
    }
  }
  // After a jump the ship arrives near the wormhole whose id is the number of the sector it left,
  // up to 300 away on each axis. If no such wormhole is alive, the other start choices apply.
  if (s.sector.jumpedFrom > 0)
    for (auto& o : s.sector.starbases)
      if (o && o->type == Kind::wormhole && o->id == s.sector.jumpedFrom && o->alive()) {
        auto g = *o->pos();
        start.besideGate = eng::Vec2{float(g.x + rnd(-300, 300)), float(g.y + rnd(-300, 300))};
        break;
      }
  auto at = startPosition(start, [] { return generatemapcoords(Kind::player); });
  placeShip(s, at);
  s.play.pausemap = false;
  s.ship.docked = false;
  updateStatus("Entering " + sectorName(sector) + " Sector");

  eng::fadeOutSound(24, 5000);
  // Decoded with the sector rather than in the frame of play the music starts in.
  if (!s.sector.space) s.sector.space = eng::loadSound("sounds/bg1.mp3");
  // Matches the 5000 ms fade above: once the old music has faded, channel 24 is put back to full
  // volume and the new loop starts.
  after(5000, [] {
    auto& ss = session();
    eng::rt().audio().setVolume(1, 24);
    // The same file every sector: one handle per visit, disposed by the destroy step.
    if (!ss.sector.space) ss.sector.space = eng::loadSound("sounds/bg1.mp3");
    if (musicOn()) loopMusic(ss.sector.space);
  });
  // Stores the sector number and the defender and platform counts that were written into the
  // settings above.
  after(50, [] {
    if (!frame::records().save(frame::Record::settings)) updateStatus("Your records could not be saved.");
  });
  // The counterpart of populateFresh: an unlocked sector gets traffic where a locked one gets
  // random enemies.
  if (keys.perObjectFlag("unlockedSystems", sector)) {
    afterInSector(600, [](const eng::TimerEvent&) { createTraffic(6); });
    afterInSector(1000, [](const eng::TimerEvent&) { createPirateTraffic(6); });
  }
  createWrecks(3);
  // Brings the ship in front again after the objects that were added since it was placed.
  s.ship.player->toFront();
  s.sector.enemywithfocus = 0;
  s.play.critical = 0;
  if (sector == 40) trainingWelcome(s);
}

// Timed work is ended before the objects it might touch are removed, and a new owner is made at
// once for the next sector. Contacts are dropped before the ships they refer to.
void clearSector() {
  auto& s = session();
  // Waves, launches and growths of this sector end with it.
  s.sector.sectorOwner->end();
  s.sector.sectorOwner = eng::Lifetime::make();
  s.play.spawnEnemyTimer = 0;
  s.sector.contacts.clear();
  for (auto it = s.sector.enemy.rbegin(); it != s.sector.enemy.rend(); ++it)
    if (*it) removeObject(**it);
  s.sector.enemy.clear();
  for (ObjList* l : {&s.sector.traffic, &s.sector.starbases, &s.sector.mines, &s.sector.cargoes, &s.sector.asteroids}) {
    for (auto& o : *l)
      if (o) removeObject(*o);
    l->clear();
  }
  for (auto& p : s.sector.torpedotable)
    if (p.obj) p.obj->removeSelf();
  s.sector.torpedotable.clear();
  // Takes off the map sprites that none of the lists above held.
  if (s.sector.tileMap && s.sector.tileMap->isOpen())
    for (auto& d : s.sector.tileMap->listMapSprites()) s.sector.tileMap->removeFromMap(d, true);
  s.sector.enemywithfocus = 0;
  // Both are slots in lists that are now empty, so they go back to 0, meaning none.
  s.play.navPoint = 0;
}

// Saves the settings and then the sector, and returns true only if both succeed. A requested jump
// goes ahead even after a failed save; the player has then been told through the status line.
bool saveGameData(std::optional<int> jumpTo) {
  auto& s = session();
  bool ok = frame::records().save(frame::Record::settings);
  SectorSave save;
  save.totalenemy = s.sector.totalenemy;
  save.energy = s.ship.energy;
  save.shields = s.ship.shields;
  save.shiphull = s.ship.shiphull;
  // Without a position the coordinates stay unset, and loadSector falls back to its other start
  // choices.
  if (s.ship.player && s.ship.player->position()) {
    save.playerx = s.ship.player->x;
    save.playery = s.ship.player->y;
  }
  save.damage = s.ship.damage;
  for (auto& o : s.sector.enemy) {
    // Every live ship of the sector's own population and waves, hit or not;
    // pirates merely passing through are not part of it.
    if (!o || o->isdead || !o->alive() || o->pirateLaunch) continue;
    // These three are the kinds restoreSector is given to rebuild; other things in the enemy list
    // are dropped.
    if (o->type != Kind::enemy && o->type != Kind::platform && o->type != Kind::turret) continue;
    SavedShip g;
    g.kind = wordOf(o->type);
    g.x = o->sprite->x;
    g.y = o->sprite->y;
    g.frame = std::max(1, o->sprite->frame());
    g.rotation = o->sprite->rotation;
    // A defender's unset mission status is written as 0, so it comes back as a set 0.
    g.inMission = o->inMission.value_or(0);
    g.strength = o->strength;
    g.shields = o->shields;
    g.firepower = o->firepower;
    g.agression = wordOf(o->agression);
    g.xp = o->xp;
    g.reward = o->reward;
    g.friendly = o->friendly;
    g.planetID = o->planetID;
    save.enemy.push_back(g);
  }
  for (auto& o : s.sector.asteroids) {
    if (!o || !o->alive() || o->sprite->frame() < 1) continue;
    SavedAsteroid a;
    a.x = o->sprite->x;
    a.y = o->sprite->y;
    a.frame = o->sprite->frame();
    a.rotation = o->sprite->rotation;
    a.metalPercent = o->metalPercent;
    a.strength = o->strength;
    a.width = o->mapSize;
    a.name = o->realname.empty() ? "asteroid" : o->realname;
    save.asteroids.push_back(a);
  }
  // The sector is written first in this expression; with `ok` in front, a failed settings save
  // would skip it.
  ok = frame::saveTable2(toTable(save), sectorFileName(currentSector())) && ok;
  if (!ok) {
    eng::logLine("galactic: the sector or the settings could not be saved");
    updateStatus(SAVING_FAILED);
  }
  if (jumpTo) {
    int to = *jumpTo;
    // The target is captured by value, because the timer runs after this call has returned.
    after(100, [to] { warpToNewSector(to); });
  }
  return ok;
}

// While a finger is down the ship steers toward it: px and py are the touch's map point less the
// ship's, so a touch at (32100, 31950) with the ship at (32000, 32000) gives 100 and -50. Other
// phases stop thrust and turning.
bool checkScreen(const eng::TouchEvent& e) {
  auto& s = session();
  if (e.phase == eng::TouchPhase::Began || e.phase == eng::TouchPhase::Moved) {
    s.ship.acceleration = s.ship.shipAcceleration;
    if (s.ship.player && s.ship.player->position() && s.sector.tileMap) {
      auto p = s.sector.tileMap->screenToMap(e.x, e.y, levelLayer(1));
      s.ship.px = p.x - s.ship.player->x;
      s.ship.py = p.y - s.ship.player->y;
    }
    s.ship.steering = true;
    // The first touch while docked undocks. The flag is cleared at once, so later moves of the
    // same drag do not save again or restart the music.
    if (s.ship.docked) {
      s.ship.docked = false;
      saveGameData();
      setNewEnemyFocus();
      if (s.ship.player) {
        eng::TransitionParams t;
        // Brings the ship back to the 0.75 scale that placeShip gave it.
        t.xScale = t.yScale = 0.75f;
        t.time = 1500;
        eng::transitionTo(s.ship.player, t, eng::Owners(s.visit));
      }
      if (s.play.startgamemusic) eng::stopSound(24);
      loopMusic(musicOn() ? s.sector.space : s.sector.sounds["commandSound"]);
    }
  } else {
    s.ship.acceleration = 0;
    s.ship.px = s.ship.py = 0;
    s.ship.steering = false;
    s.ship.angularVelocity = 0;
  }
  return true;
}

}  // namespace galactic
