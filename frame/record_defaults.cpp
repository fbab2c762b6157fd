// The default content of the player's records: the mission list, both
// fleets, the ship descriptions, the fresh settings record and the galactic
// keys of the version-2 step. Numbers are written as the files hold them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/records.h"

namespace frame {

namespace {

// The numeric columns of one mission. defaultMissionRow() turns them into fields 5 to 16 and 20,
// writing extra twice (13 and 14) and taking field 16 from firstWrittenFaction() instead of
// straight from faction. The table below is filled by position, so a member added in the middle
// would shift the values after it.
struct MissionStats {
  double starbases, planets, blackHoles, suns, enemies, commanders, fleetCommanders, cloaked, extra, flag, faction,
      eventRate;
};
// The figures of one sector ship, price to cargo, which fleetRow() writes as fields 4 to 14. Ship
// name and ownership are not here because they belong to the row being built, not to the stats.
struct FleetStats {
  const char* cls;
  double price, energy, shields, warp, torpedoes, laser, rateOfFire, battleComputer, impulse, range, cargo;
};
// Fields 1, 2 and 4 to 29 without field 3 (the name), 13 (always 0) and 22
// (always 1).
struct GalacticStats {
  double tier;
  const char* cls;
  const char* owned;
  // The members stand in field order, so f9, f20, f24 and f26 simply carry their field number.
  // defaultGalacticRow() puts the constants for 13 and 22 back in between.
  double price, energy, shields, hull, f9, turretMount, weaponClass, torpedoHold, maxSpeed, sensorRange, cargo,
      recharge, turnRate, acceleration, f20, shieldBatteries, fuelCells, f24, countermeasures, f26, impulseBoost, beam,
      missile;
};

// Row i of the mission list is element i - 1 here and in SECTOR_NAMES, so both must keep the same
// length and order. The faction column holds the value after the faction step, which for six rows
// is not what a new list starts with.
const MissionStats MISSION_STATS[76] = {
    {4, 15, 15, 30, 25, 2, 0, 0, 0, 0, 1, 0.12},
    {3, 20, 15, 30, 30, 4, 0, 0, 2, 0, 1, 0.12},
    {3, 20, 15, 30, 35, 8, 1, 2, 5, 0, 2, 0.12},
    {3, 20, 15, 30, 35, 9, 1, 2, 7, 1, 2, 0.12},
    {3, 20, 15, 30, 40, 10, 2, 4, 10, 1, 1, 0.12},
    {3, 20, 15, 30, 45, 12, 2, 5, 12, 1, 1, 0.12},
    {3, 20, 15, 30, 50, 13, 3, 8, 14, 1, 2, 0.12},
    {3, 20, 15, 30, 45, 14, 3, 14, 16, 1, 2, 0.12},
    {3, 20, 15, 30, 40, 15, 3, 16, 18, 1, 4, 0.12},
    {3, 20, 15, 30, 35, 16, 3, 18, 20, 1, 4, 0.12},
    {3, 20, 15, 30, 30, 17, 3, 20, 10, 1, 1, 0.12},
    {3, 20, 15, 30, 25, 18, 3, 22, 10, 1, 1, 0.12},
    {3, 20, 15, 30, 20, 18, 3, 24, 15, 1, 5, 0.12},
    {3, 20, 15, 30, 15, 19, 3, 26, 15, 1, 5, 0.12},
    {3, 20, 15, 30, 20, 19, 4, 28, 15, 1, 6, 0.12},
    {2, 20, 15, 30, 25, 21, 4, 30, 15, 1, 6, 0.12},
    {2, 20, 15, 30, 30, 22, 4, 32, 15, 1, 5, 0.12},
    {2, 20, 15, 30, 35, 23, 4, 34, 15, 1, 4, 0.12},
    {2, 20, 15, 30, 40, 24, 5, 36, 17, 1, 4, 0.12},
    {2, 20, 15, 30, 45, 25, 5, 38, 18, 1, 2, 0.12},
    {2, 20, 15, 30, 50, 26, 5, 20, 10, 1, 1, 0.12},
    {2, 20, 15, 30, 45, 27, 5, 20, 10, 1, 6, 0.12},
    {2, 20, 15, 30, 40, 28, 6, 20, 10, 1, 6, 0.12},
    {2, 20, 15, 30, 35, 29, 6, 20, 10, 1, 1, 0.12},
    {3, 20, 15, 30, 30, 30, 6, 5, 10, 1, 5, 0.12},
    {3, 20, 15, 30, 25, 31, 7, 5, 10, 1, 4, 0.12},
    {3, 20, 15, 30, 20, 32, 7, 5, 10, 1, 4, 0.12},
    {2, 15, 15, 30, 15, 33, 7, 5, 10, 1, 2, 0.12},
    {2, 15, 15, 30, 10, 34, 8, 5, 10, 1, 1, 0.12},
    {2, 10, 10, 30, 15, 35, 8, 5, 10, 1, 7, 0.12},
    {2, 10, 10, 30, 20, 36, 8, 4, 10, 1, 6, 0.12},
    {2, 11, 10, 31, 25, 37, 9, 4, 10, 1, 5, 0.12},
    {2, 12, 10, 32, 30, 38, 9, 4, 10, 1, 2, 0.12},
    {2, 12, 10, 33, 35, 39, 9, 6, 10, 1, 1, 0.12},
    {2, 12, 10, 34, 40, 40, 10, 6, 10, 1, 7, 0.12},
    {2, 11, 10, 35, 45, 39, 10, 6, 10, 1, 6, 0.12},
    {2, 11, 10, 36, 50, 38, 10, 7, 10, 1, 2, 0.12},
    {2, 10, 10, 37, 45, 37, 11, 7, 10, 1, 4, 0.12},
    {2, 9, 10, 38, 40, 36, 11, 7, 10, 1, 7, 0.12},
    {2, 8, 10, 37, 35, 35, 11, 0, 10, 1, 1, 0.12},
    {2, 8, 10, 36, 30, 34, 12, 0, 10, 1, 6, 0.12},
    {2, 9, 10, 35, 25, 33, 12, 0, 10, 1, 5, 0.12},
    {2, 9, 10, 34, 20, 32, 12, 0, 10, 1, 1, 0.12},
    {2, 10, 10, 33, 15, 31, 13, 8, 10, 1, 1, 0.12},
    {2, 10, 10, 32, 10, 30, 13, 8, 10, 1, 3, 0.12},
    {2, 11, 10, 34, 15, 29, 13, 8, 10, 1, 3, 0.12},
    {2, 11, 10, 35, 20, 28, 14, 9, 10, 1, 7, 0.12},
    {2, 12, 10, 36, 25, 27, 14, 9, 10, 1, 7, 0.12},
    {2, 12, 10, 37, 30, 26, 14, 9, 10, 1, 3, 0.12},
    {2, 11, 10, 38, 35, 25, 14, 8, 10, 1, 3, 0.12},
    {2, 10, 10, 39, 35, 24, 15, 10, 10, 1, 5, 0.12},
    {2, 9, 10, 40, 40, 23, 15, 15, 10, 1, 1, 0.12},
    {2, 10, 10, 20, 10, 16, 18, 6, 11, 1, 6, 0.14},
    {3, 11, 10, 19, 15, 17, 19, 7, 11, 1, 5, 0.12},
    {2, 12, 10, 18, 20, 18, 19, 8, 12, 1, 2, 0.15},
    {3, 12, 10, 17, 25, 19, 19, 9, 12, 1, 1, 0.1},
    {2, 12, 10, 16, 20, 10, 20, 10, 14, 1, 7, 0.16},
    {3, 13, 10, 15, 25, 19, 20, 11, 14, 1, 6, 0.17},
    {2, 14, 10, 14, 20, 18, 20, 12, 16, 1, 2, 0.18},
    {3, 15, 10, 12, 25, 17, 25, 13, 18, 1, 4, 0.19},
    {2, 7, 5, 15, 15, 16, 7, 6, 11, 1, 6, 0.12},
    {3, 8, 6, 14, 16, 17, 8, 7, 11, 1, 5, 0.12},
    {2, 9, 7, 13, 17, 18, 9, 8, 11, 1, 2, 0.12},
    {3, 10, 8, 12, 18, 19, 10, 9, 11, 1, 1, 0.12},
    {2, 11, 9, 11, 19, 20, 11, 10, 11, 1, 2, 0.12},
    {3, 12, 10, 10, 20, 21, 12, 6, 11, 1, 3, 0.12},
    {2, 11, 9, 11, 21, 22, 13, 7, 11, 1, 4, 0.12},
    {3, 10, 8, 12, 22, 23, 14, 8, 11, 1, 5, 0.12},
    {2, 9, 7, 13, 24, 24, 15, 9, 11, 1, 6, 0.12},
    {3, 8, 6, 14, 26, 25, 16, 10, 11, 1, 5, 0.12},
    {2, 7, 5, 15, 28, 26, 17, 6, 11, 1, 4, 0.12},
    {3, 8, 6, 14, 30, 27, 18, 7, 11, 1, 3, 0.12},
    {2, 9, 7, 13, 32, 28, 19, 8, 11, 1, 4, 0.12},
    {3, 10, 8, 12, 34, 29, 20, 9, 11, 1, 5, 0.12},
    {2, 11, 9, 11, 36, 30, 21, 10, 11, 1, 6, 0.12},
    {3, 12, 10, 10, 38, 31, 22, 11, 11, 1, 7, 0.12},
};

// The 20-ship list in its final order. Rows 5, 7, 18, 19 and 20 have no counterpart in the
// first-written fleet and reach a record through addedFleetRow(); the other fifteen are reached
// through FIRST_TO_FINAL. Moving a row here means changing both mappings.
const FleetStats FLEET_FINAL[20] = {
    {"Scout", 32000, 2500, 2000, 2, 35, 120, 1.2, 1, 1, 550, 2},  // first written as row 1
    {"Escort", 42000, 3000, 2500, 3, 40, 150, 1.3, 1, 2, 575, 2},  // first written as row 2
    {"Cruiser", 66000, 4000, 3000, 4, 45, 200, 1.4, 2, 2, 600, 3},  // first written as row 3
    {"Cruiser", 86000, 4500, 3500, 5, 50, 250, 1.5, 2, 3, 625, 3},  // first written as row 4
    {"Pioneer", 140000, 4500, 3500, 5, 50, 250, 1.5, 2, 4, 625, 3},  // inserted by the 20-ship step
    {"Meridian", 160000, 5000, 4000, 5, 55, 300, 1.6, 3, 3, 650, 4},  // first written as row 5 (class "Medium Escort")
    {"Zephyr", 220000, 6000, 5000, 8, 65, 400, 1.8, 4, 7, 700, 5},  // inserted by the 20-ship step
    {"Medium Cruiser", 280000, 5500, 4500, 7, 60, 350, 1.7, 3, 4, 675, 4},  // first written as row 6
    {"Medium Cruiser", 360000, 6000, 5000, 8, 65, 400, 1.8, 4, 4, 700, 5},  // first written as row 7
    {"Aquila", 540000, 6500, 5500, 9, 70, 450, 1.9, 4, 5, 725, 5},  // first written as row 8 (class "Heavy Cruiser")
    {"Heavy Cruiser", 920000, 7000, 6000, 9, 75, 500, 2, 4, 5, 750, 6},  // first written as row 9
    {"Pathfinder", 1600000, 7500, 6500, 10, 80, 550, 2.1, 5, 6, 775, 6},  // first written as row 10 (class "Star Cruiser")
    {"Monarch", 2100000, 8000, 7000, 10, 85, 600, 2.2, 5, 6, 800, 7},  // first written as row 11 (class "Star Cruiser")
    {"Nova", 3800000, 8500, 7500, 10, 90, 650, 2.3, 5, 7, 825, 8},  // first written as row 12
    {"Vanguard", 2900000, 9000, 8000, 10, 95, 700, 2.4, 6, 7, 850, 7},  // first written as row 13
    {"Experimental", 3800000, 9500, 8500, 10, 100, 750, 2.5, 7, 8, 875, 6},  // first written as row 14
    {"Battlecruiser", 4600000, 10000, 9000, 10, 110, 800, 2.6, 8, 8, 900, 5},  // first written as row 15 (class "Stealth")
    {"Nimbus", 1200000, 10000, 8000, 10, 110, 800, 2.6, 8, 8, 800, 5},  // appended by the 20-ship step
    {"Cruiser", 3200000, 10000, 8000, 10, 110, 800, 2.6, 8, 8, 800, 5},  // appended by the 20-ship step
    {"Nova B", 5600000, 12000, 10000, 10, 140, 900, 2.6, 8, 8, 800, 5},  // appended by the 20-ship step
};

// The position is the ship number, shared with GALACTIC_NAMES, SHIP_DESCRIPTIONS and the row
// ranges in galacticGains(). Rows 22 to 28 are the tier 0 freighters, and only row 1 starts as
// owned. Row 29 repeats the figures of row 17 except for tier, class and turret mount, so a change
// to one may be wanted in the other.
const GalacticStats GALACTIC[29] = {
    {1, "Scout", "yes", 10000, 1400, 1000, 750, 2, 0, 1, 4, 26, 500, 10, 0.9, 7, 0.3, 0.97, 2, 2, 5, 5, 5, 1, 1, 21},
    {1, "Scout", "no", 15000, 1700, 1200, 900, 2, 1, 1, 5, 26.5, 520, 11, 0.9, 7.25, 0.3, 0.97, 3, 3, 0, 5, 5, 1, 1, 21},
    {2, "Escort", "no", 25000, 2000, 1400, 1050, 2, 0, 2, 6, 27, 540, 12, 1, 7.5, 0.4, 0.97, 4, 4, 0, 6, 6, 2, 2, 22},
    {2, "Escort", "no", 57000, 2300, 1600, 1250, 2, 1, 2, 7, 27.5, 560, 13, 1, 7.75, 0.5, 0.96, 5, 5, 0, 6, 6, 2, 2, 22},
    {3, "Cruiser", "no", 83000, 2500, 1800, 1500, 2, 0, 3, 8, 28, 580, 14, 1, 8, 0.6, 0.96, 6, 6, 0, 7, 7, 2, 3, 23},
    {3, "Cruiser", "no", 130000, 2800, 2200, 1700, 2, 1, 3, 9, 28.5, 600, 15, 1.1, 8.25, 0.7, 0.96, 7, 7, 0, 7, 7, 3, 3, 23},
    {4, "Medium Escort", "no", 180000, 3100, 2400, 2000, 3, 0, 4, 10, 29, 620, 16, 1.1, 8.5, 0.8, 0.96, 8, 8, 0, 8, 8, 3, 4, 24},
    {4, "Medium Escort", "no", 220000, 4400, 2600, 2200, 3, 1, 4, 12, 29.5, 640, 17, 1.2, 8.75, 0.9, 0.95, 9, 9, 0, 8, 8, 3, 4, 24},
    {5, "Medium Cruiser", "no", 260000, 5000, 2800, 2500, 3, 0, 5, 14, 30, 660, 18, 1.2, 9, 1, 0.95, 10, 10, 0, 9, 9, 4, 5, 25},
    {5, "Medium Cruiser", "no", 329000, 5400, 3000, 2700, 3, 1, 5, 16, 30.5, 680, 19, 1.3, 9.25, 1.1, 0.95, 11, 11, 0, 9, 9, 4, 5, 25},
    {6, "Heavy Cruiser", "no", 430000, 6000, 3200, 3000, 4, 0, 6, 18, 31, 700, 20, 1.3, 9.5, 1.2, 0.94, 12, 12, 0, 10, 10, 4, 6, 26},
    {6, "Heavy Cruiser", "no", 515000, 6400, 3400, 3200, 4, 1, 6, 20, 31.5, 720, 21, 1.4, 9.75, 1.3, 0.94, 13, 13, 0, 10, 10, 5, 6, 26},
    {6, "Heavy Cruiser", "no", 591000, 7000, 3600, 3500, 4, 0, 7, 22, 32, 740, 22, 1.4, 10, 1.4, 0.94, 14, 14, 0, 11, 11, 5, 7, 27},
    {6, "Heavy Cruiser", "no", 655000, 7400, 3800, 3800, 4, 1, 7, 24, 32.5, 760, 23, 1.5, 10.25, 1.5, 0.95, 15, 15, 0, 11, 11, 5, 7, 27},
    {6, "Heavy Cruiser", "no", 725000, 8000, 4000, 4100, 5, 0, 8, 26, 33, 780, 24, 1.5, 10.5, 1.6, 0.94, 16, 16, 0, 12, 12, 6, 8, 28},
    {6, "Heavy Cruiser", "no", 845000, 8400, 4200, 4300, 5, 1, 8, 28, 33.5, 800, 25, 1.6, 10.75, 1.7, 0.94, 17, 17, 0, 12, 13, 6, 8, 29},
    {6, "Heavy Cruiser", "no", 960000, 9000, 4400, 4600, 5, 1, 9, 30, 34, 820, 26, 1.6, 11, 1.8, 0.94, 18, 18, 0, 13, 14, 6, 9, 28},
    {7, "Escort", "no", 1025000, 9400, 4600, 4900, 5, 1, 9, 35, 34.5, 840, 27, 1.7, 11.25, 1.9, 0.94, 19, 19, 0, 13, 15, 6, 9, 29},
    {8, "Battle Cruiser", "no", 1175000, 10000, 5000, 5200, 6, 1, 10, 40, 35, 860, 28, 1.7, 11.5, 2, 0.94, 20, 20, 0, 14, 16, 7, 10, 28},
    {9, "Experimental", "no", 1287000, 11000, 5500, 5500, 6, 1, 10, 34, 35.5, 880, 29, 1.8, 11.75, 2.1, 0.94, 21, 21, 0, 25, 17, 7, 10, 29},
    {10, "Stealth", "no", 38000, 2500, 1000, 800, 1, 1, 1, 5, 20, 400, 20, 0.6, 5, 0.1, 0.94, 2, 2, 0, 5, 5, 1, 1, 21},
    {0, "Freighter", "no", 76000, 3000, 2000, 900, 2, 1, 2, 7, 21, 450, 25, 0.65, 5.25, 0.15, 0.5, 2, 2, 0, 7, 7, 1, 3, 22},
    {0, "Freighter", "no", 142000, 3500, 3000, 1000, 2, 1, 3, 9, 22, 500, 30, 0.7, 5.5, 0.2, 0.5, 3, 3, 0, 9, 10, 1, 5, 23},
    {0, "Freighter", "no", 254000, 4000, 4000, 1100, 3, 2, 4, 11, 23, 550, 35, 0.75, 5.75, 0.25, 0.5, 3, 3, 0, 9, 10, 1, 5, 23},
    {0, "Freighter", "no", 366000, 4500, 5000, 1200, 3, 2, 5, 13, 24, 600, 40, 0.8, 6, 0.3, 0.5, 4, 4, 0, 9, 10, 1, 5, 23},
    {0, "Freighter", "no", 472000, 5000, 6000, 1300, 4, 2, 6, 15, 25, 650, 45, 0.85, 6.25, 0.35, 0.5, 4, 4, 0, 9, 10, 1, 5, 23},
    {0, "Freighter", "no", 620000, 5500, 7000, 1400, 4, 2, 7, 17, 26, 700, 50, 0.9, 6.7, 0.375, 0.5, 5, 5, 0, 9, 10, 1, 5, 23},
    {0, "Freighter", "no", 990000, 7000, 8000, 2000, 5, 3, 8, 20, 27, 750, 55, 0.95, 6.75, 0.4, 0.5, 5, 6, 0, 12, 15, 1, 7, 24},
    {8, "R7", "no", 960000, 9000, 4400, 4600, 5, 0, 9, 30, 34, 820, 26, 1.6, 11, 1.8, 0.94, 18, 18, 0, 13, 14, 6, 9, 28},
};

// The array takes its size from the list, so the compiler would not notice a name missing against
// the 76 rows of MISSION_STATS; defaultMissionRow() would then read past the end.
const char* const SECTOR_NAMES[] = {
    "Sol", "Vega", "Altair", "Rigel", "Deneb", "Sirius", "Procyon", "Antares", "Capella", "Arcturus", "Pollux",
    "Castor", "Regulus", "Spica", "Mira", "Algol", "Bellatrix", "Mintaka", "Alnitak", "Saiph", "Achernar", "Canopus",
    "Hadar", "Acrux", "Mimosa", "Shaula", "Nunki", "Kaus", "Rasalhague", "Sabik", "Bering", "Kodiak", "Yukon",
    "Juneau", "Sitka", "Nome", "Tahoe", "Sierra", "Mojave", "Sonora", "Tucson", "Santa Fe", "Taos", "Boulder",
    "Cheyenne", "Laramie", "Omaha", "Topeka", "Memphis", "Raleigh", "Boston", "New York", "Dyson", "Kepler",
    "Hubble", "Sagan", "Halley", "Herschel", "Galileo", "Ursae", "Alcor", "Mizar", "Dubhe", "Merak", "Phecda",
    "Megrez", "Alioth", "Alkaid", "Thuban", "Kochab", "Pherkad", "Errai", "Polaris", "Tarazed", "Sadr", "Ceberus",
};

// One name for each row of GALACTIC, in the same order. The longest of them also sets the limit
// that galacticShipName() cuts to.
const char* const GALACTIC_NAMES[] = {
    "Sparrow", "Finch", "Falcon", "Harrier", "Corsair", "Buccaneer", "Lancer", "Halberd", "Centurion", "Legionnaire",
    "Titan", "Colossus", "Leviathan", "Behemoth", "Juggernaut", "Dreadnought", "Warlord", "Phantom", "Ragnarok",
    "Chimera", "Gloamer", "Mule", "Packhorse", "Caravan", "Galleon", "Argosy", "Mammoth", "Atlas", "Revenant",
};

// Each text starts with a space or an apostrophe so that it reads on directly from a ship name:
// "Sparrow" plus the first entry, or "Phantom" plus "'s swift frame" for row 18. Several quote
// figures from GALACTIC, such as the forty torpedoes of row 19 and the thirty lots of row 23, and
// have to change with them.
const char* const SHIP_DESCRIPTIONS[] = {
    " is the first hull most captains ever command: light, forgiving and cheap to run, with just enough armour and torpedo space to learn the ropes of the frontier.",
    " trades a little of the first scout's thrift for a turret mount and sturdier plating, making it a favourite of couriers who travel the quieter lanes alone.",
    " brings the first real escort armament to a small frame; its reinforced hull and second-class weapons let a new captain stand beside a convoy with confidence.",
    " refines the escort pattern with a turret mount, heavier armour and a deeper torpedo hold, so a single pilot can hold a jump lane against a pirate pack.",
    " is a dependable line ship with third-class weapons and thick shields, built for long patrols where the nearest shipyard may be several sectors away.",
    " adds a turret to the proven cruiser frame and carries more cargo than any ship of its tier, so it pays its way between engagements as a fast trader.",
    " was designed for fleet screening duty; its broad shields and fourth-class weapon mounts make it a steady wingman in the thick of any sector battle.",
    " carries more reactor power than any escort before it, feeding its turret and shields through long firefights that would leave lesser hulls drifting.",
    " is the workhorse of the border fleets: heavy plating, fifth-class weapons and a spacious torpedo hold make it equally at home on patrol or on the attack.",
    " improves on the medium cruiser with a turret, higher top speed and better sensors, letting its captain choose the battle before the enemy even sees it.",
    " opens the heavy class with sixth-class weapons and a hull built to shrug off planetary fire; few pirates dare to linger once it drops out of warp.",
    " mounts a turret on the heavy cruiser frame and adds an impulse boost that surprises anyone who expects a big ship to be a slow and easy target.",
    " carries seventh-class weapons and the largest torpedo hold of its generation, built to break blockades and to free sectors held for years by the enemy.",
    " pairs seventh-class weapons with a turret and extra shield batteries, a ship admirals trust to hold a front line while reinforcements come through the gates.",
    " is a siege vessel in all but name: eighth-class weapons, four thousand points of shields and armour thick enough to face an enemy base head on.",
    " adds a turret to the siege frame and the finest sensors of the heavy class, so its captain can pick off defence platforms long before they fire back.",
    " is among the toughest ships of the line, with ninth-class weapons, a turret and a hull that has carried many a crew home through a sector-wide war.",
    "'s swift frame hides ninth-class weapons behind the lines of an escort; it is the ship of choice for captains who strike deep and are gone before dawn.",
    " is the pride of the fleet, with tenth-class weapons, a turret and forty torpedoes in its hold; a single one has been known to turn a hopeless battle.",
    " is a test bed for the yards' newest ideas: the fastest hull of the line, tenth-class weapons and countermeasures enough to laugh at a whole missile barrage.",
    " slips through hostile space with little armour but a large hold, a smuggler's dream that lets a daring captain reach markets no patrol would allow.",
    " is a humble cargo hauler with a turret for peace of mind; slow to turn, but it carries enough goods to make every trip between planets worth the fuel.",
    " hauls thirty lots of goods behind thick shields, the first freighter that can shrug off a pirate ambush long enough for its turret to drive them away.",
    " is a long-haul freighter with a double turret mount and deep shields, built for the dangerous runs between the outer colonies and the core worlds.",
    " carries forty lots in a hull shielded like a cruiser; traders who fly it often find that the profit of one good run pays for the whole refit.",
    " is a merchant prince's ship, hauling forty-five lots behind six thousand points of shields, with sixth-class weapons for those who will not pay a toll.",
    " is a giant of the trade lanes whose shields rival a battleship's; its hold of fifty lots and hardened hull make it the backbone of frontier commerce.",
    " is the largest freighter ever launched, with a triple turret mount, eight thousand points of shields and room for fifty-five lots in its vast holds.",
    " is a rare prototype cut from a heavy cruiser hull, carrying ninth-class weapons and thirty torpedoes; few were built and every one is a prize.",
};

// Field 16 of mission rows 17, 19, 22, 24, 39 and 41 as the list first wrote
// them; the faction step replaces them with the table values above.
int firstWrittenFaction(int row) {
  // Row 17, for example, starts as 4 here while its table value is 5, and row 39 starts as 4 while
  // the table has 7. Rows not named below start with their table value.
  switch (row) {
    case 17: return 4;
    case 19: return 2;
    case 22: return 1;
    case 24: return 6;
    case 39: return 4;
    case 41: return 5;
    default: return int(MISSION_STATS[row - 1].faction);
  }
}

// The first-written fleet: its row k becomes row FIRST_TO_FINAL[k] of the
// 20-ship list, with the class it had before the migrations renamed it.
const int FIRST_TO_FINAL[FLEET_FIRST_WRITTEN] = {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// Indexed by first-written row, not by final row. Five of these differ from the class in
// FLEET_FINAL: rows 5, 8, 10, 11 and 15, as in "Medium Escort" for what the final list calls
// "Meridian".
const char* const FIRST_CLASSES[FLEET_FIRST_WRITTEN] = {
    "Scout",         "Escort",        "Cruiser",      "Cruiser", "Medium Escort", "Medium Cruiser", "Medium Cruiser",
    "Heavy Cruiser", "Heavy Cruiser", "Star Cruiser", "Star Cruiser", "Nova",  "Vanguard",      "Experimental",
    "Stealth"};
// The names the first fifteen ships start with, also by first-written row. shipName() measures
// them, so a longer name here raises the length it allows.
const char* const FIRST_NAMES[FLEET_FIRST_WRITTEN] = {
    "Valiant", "Resolute", "Fearless", "Dauntless",  "Sentinel", "Venture",   "Horizon", "Stalwart",
    "Guardian", "Odyssey", "Starwright", "Nova Prime", "Bastion", "Prototype X", "Shadow"};

// Builds a sector fleet row for both defaultFleetRow() and addedFleetRow(). The class is passed in
// and s.cls is ignored, because a first-written ship needs its old class next to the final
// figures.
Table fleetRow(const FleetStats& s, const std::string& cls, const std::string& name, bool owned) {
  Table row = Table::array({cls, name, owned ? "yes" : "no"});
  // These eleven values land in fields 4 to 14 purely by the order of the pushes. numberValue()
  // keeps 32000 an integer and 1.2 a real number.
  for (double v : {s.price, s.energy, s.shields, s.warp, s.torpedoes, s.laser, s.rateOfFire, s.battleComputer,
                   s.impulse, s.range, s.cargo})
    row.push_back(numberValue(v));
  // Zeros fill the rest of the row, SPARE included. Fourteen fields stand before this loop, so the
  // zeros meet their own numbers only if BONUS_FIRST is 15.
  for (int f = ship::BONUS_FIRST; f <= ship::SPARE; ++f) row.push_back(0);
  return row;
}

// Gains (fields 43-52) and price factors (53-62) by galactic row.
std::vector<double> galacticGains(int row) {
  // The six gains that are the same for every ship, fields 46 to 51.
  const double tail[] = {2, 0.5, 0.1, 0.25, 0.1, 0.5};
  // Joins three leading gains, the shared six and a closing one into ten values, exactly the width
  // of fields 43 to 52. A different length would push the price factors that follow out of place.
  auto make = [&](double a, double b, double c, double last) {
    std::vector<double> v = {a, b, c};
    v.insert(v.end(), std::begin(tail), std::end(tail));
    v.push_back(last);
    return v;
  };
  // The tests run upwards and each relies on the earlier ones having returned: row 9 fails the
  // first test and stops at the second, getting 75, 50, 75.
  if (row <= 6) return make(50, 25, 50, 1);
  if (row <= 11) return make(75, 50, 75, 1);
  if (row <= 15) return make(100, 75, 100, 1);
  // Row 29 stands after the freighters in the list but gains like rows 16 to 19, so it has to be
  // picked out here; further down it would fall through to the last return.
  if (row <= 19 || row == 29) return make(150, 100, 150, 1);
  if (row == 20) return make(150, 125, 150, 1);
  if (row <= 26) return make(50, 25, 50, 2);
  if (row == 27) return make(75, 75, 50, 2);
  // Of the rows 1 to 29, only 28 gets this far.
  return make(75, 75, 75, 2);
}

// The factors equal the gains except in two places. Rows 1 to 6 start with 25 where the gain is
// 50, and row 27 has 50 and 75 as its second and third values where the gains are 75 and 50.
std::vector<double> galacticPriceFactors(int row) {
  if (row <= 6) return {25, 25, 50, 2, 0.5, 0.1, 0.25, 0.1, 0.5, 1};
  if (row == 27) return {75, 50, 75, 2, 0.5, 0.1, 0.25, 0.1, 0.5, 2};
  return galacticGains(row);
}

}  // namespace

// Builds mission row i as a new list first holds it, 20 fields in all. i must be 1 to 76, since
// nothing here checks it before the tables are read.
Table defaultMissionRow(int i) {
  const MissionStats& s = MISSION_STATS[i - 1];
  // Field 3 grows by 1000 a row: 7000 for row 1 and 82000 for row 76.
  Table row = Table::array({SECTOR_NAMES[i - 1], "Destroy all the enemy.", 6000 + 1000 * i, "no"});
  // Fields 5 to 15. extra is listed twice on purpose, because fields 13 and 14 start with the same
  // number; dropping one would move every later field down.
  for (double v : {s.starbases, s.planets, s.blackHoles, s.suns, s.enemies, s.commanders, s.fleetCommanders, s.cloaked,
                   s.extra, s.extra, s.flag})
    row.push_back(numberValue(v));
  // Field 16 gets the early value, not s.faction, so that a new row matches what the faction step
  // expects to replace.
  row.push_back(firstWrittenFaction(i));
  row.push_back("starbaseunderattack");
  row.push_back(0.06);
  row.push_back("tractor");
  row.push_back(numberValue(s.eventRate));
  return row;
}

// The counterpart to field 16 of defaultMissionRow(): for row 22 this gives 6 where the new row
// holds 1. For rows outside the six exceptions both agree.
int factionAfterStep7(int i) { return int(MISSION_STATS[i - 1].faction); }

// Row k of the first-written fleet, k from 1 to FLEET_FIRST_WRITTEN. For k = 5 the map gives final
// row 6, so the ship has that row's price of 160000 but the class "Medium Escort" and the name
// "Sentinel". Only ship 1 starts as owned.
Table defaultFleetRow(int k) {
  return fleetRow(FLEET_FINAL[FIRST_TO_FINAL[k - 1] - 1], FIRST_CLASSES[k - 1], FIRST_NAMES[k - 1], k == 1);
}

// Builds one of the five ships that the 20-ship step adds, looked up by class and not yet owned.
// "Cruiser" here means the one of final row 19, not the older cruisers of rows 3 and 4, so the
// class alone does not identify a ship across the whole fleet.
Table addedFleetRow(const std::string& cls) {
  struct Added {
    const char* cls;
    int statsRow;
    const char* name;
  };
  // statsRow counts from 1 like the row numbers in FLEET_FINAL, hence the - 1 at the lookup. The
  // class is repeated here as the search key and must match the row it points to.
  static const Added ADDED[] = {{"Zephyr", 7, "Kestrel"},   {"Pioneer", 5, "PX"},     {"Nimbus", 18, "Apollo"},
                                {"Cruiser", 19, "Durendal"}, {"Nova B", 20, "Tempest"}};
  for (auto& a : ADDED)
    if (cls == a.cls) return fleetRow(FLEET_FINAL[a.statsRow - 1], a.cls, a.name, false);
  // An unknown class gives an empty array, which a caller can tell from a real row by its size.
  return Table::array();
}

// Builds galactic row i, from 1 to 29, by appending the fields in order. No field number is
// checked along the way, so a push added or removed shifts everything after it, up to the price
// factors that end the row.
Table defaultGalacticRow(int i) {
  const GalacticStats& g = GALACTIC[i - 1];
  Table row = Table::array({numberValue(g.tier), g.cls, GALACTIC_NAMES[i - 1], g.owned});
  auto push = [&](double v) { row.push_back(numberValue(v)); };
  // Fields 5 to 12.
  for (double v : {g.price, g.energy, g.shields, g.hull, g.f9, g.turretMount, g.weaponClass, g.torpedoHold}) push(v);
  push(0);  // 13
  // Fields 14 to 21.
  for (double v : {g.maxSpeed, g.sensorRange, g.cargo, g.recharge, g.turnRate, g.acceleration, g.f20,
                   g.shieldBatteries})
    push(v);
  push(1);  // 22
  // Fields 23 to 29.
  for (double v : {g.fuelCells, g.f24, g.countermeasures, g.f26, g.impulseBoost, g.beam, g.missile}) push(v);
  // The ship's own turret and level fields start at zero. They have to fill 30 to 42 exactly for
  // the gains to begin at field 43.
  for (int f = gship::TURRET; f <= gship::levelField(10); ++f) push(0);
  for (double v : galacticGains(i)) push(v);
  for (double v : galacticPriceFactors(i)) push(v);
  return row;
}

// The list is copied from the array on the first call and then kept, so the returned reference
// stays valid for the rest of the run. The text for galactic ship i is element i - 1.
const std::vector<std::string>& shipDescriptions() {
  static const std::vector<std::string> list(std::begin(SHIP_DESCRIPTIONS), std::end(SHIP_DESCRIPTIONS));
  return list;
}

// Thirteen thresholds in rising order. The first is 0, so any prestige that is not negative has
// reached at least one of them.
std::vector<double> prestigeLevels() {
  // The eleventh is twenty times the tenth: the top ranks are meant to be far.
  return {0, 2500, 10000, 25000, 50000, 100000, 175000, 300000, 600000, 1200000, 24000000, 34000000, 44000000};
}

// The settings of a new player before the version-2 step. There is no "version" key yet;
// addVersion2Keys() supplies it with the galactic keys.
Table freshSettings() {
  // The list becomes an object only because every entry is a pair that starts with a string. A
  // single entry of another shape would turn the whole value into an array. "timesrun" starts at
  // 0, so the first start counted by countStartAndAskRating() makes it 1.
  Table s = {{"rank", 1},        {"sector", 1},      {"crystals", 10},   {"credits", 7000},   {"prestige", 0},
             {"currentship", 1}, {"playername", ""}, {"password", ""},   {"language", ""},    {"music", 1},
             {"timesrun", 0},    {"upgradelevel", 0}, {"morelances", 0}, {"battletime", 4},  {"sounds", 1},
             {"googleid", ""},   {"country", ""},    {"region", ""}};
  for (const char* k : {"moretorpedoes", "moreenergy", "moreshields", "moretime", "deathraynofail", "morebattletime",
                        "score", "globalrank", "regionalrank", "top100", "mission"})
    s[k] = 0;
  // "achievement1" to "achievement10" are booleans, unlike the zeros above. numKey() does not
  // accept a boolean as a number and would give its fallback for them.
  for (int i = 1; i <= 10; ++i) s["achievement" + std::to_string(i)] = false;
  return s;
}

// Adds the galactic keys to a settings record in place. Each key is assigned without looking for
// an earlier value, so running this on a record that already has them would reset the player's
// galactic progress.
void addVersion2Keys(Table& s) {
  // An array of n integer zeros. An entry for an id sits at index id - 1, as the gate loop below
  // shows.
  auto zeros = [](int n) { return Table(std::vector<int>(size_t(n), 0)); };
  s["version"] = 2;
  s["welcome"] = false;
  // Kept beside the "sector" key of freshSettings(), which this step leaves as it is.
  s["gsector"] = 1;
  s["missionComplete"] = zeros(MAP_OBJECT_IDS);
  s["unlockedSystems"] = zeros(SECTOR_IDS);
  s["hostilityLevel"] = zeros(MAP_OBJECT_IDS);
  s["defenders"] = zeros(MAP_OBJECT_IDS);
  s["platforms"] = zeros(MAP_OBJECT_IDS);
  // A jumpgate's id is the sector it leads to (1..40): every gate starts lit,
  // so the training sector and every sector can be reached.
  Table gates = zeros(MAP_OBJECT_IDS);
  // Gate 1 is index 0 and gate 40 is index 39. Ids above 40 keep their 0.
  for (int id = 1; id <= 40; ++id) gates[size_t(id - 1)] = 1;
  s["unlockedJumpgates"] = gates;
  s["wrecks"] = zeros(SECTOR_IDS);
  s["shieldrepairs"] = 1;
  s["hullrepairs"] = 1;
  s["countermeasures"] = 100;
  // Copied by hand from the first row of GALACTIC, so a change to that torpedo hold has to be
  // repeated here.
  s["missiles"] = 4;  // galactic ship 1's torpedo hold
  s["reputation"] = 50;
  s["bestTrainingTime"] = 0;
  s["currentmission"] = 0;
  s["showHelp"] = true;
  // Running totals, all starting at 0. Keys are matched letter for letter, capitals included, so a
  // spelling changed here would start a separate counter and leave the one in saved records
  // behind.
  for (const char* k : {"asteroidsMined", "deaths", "enemiesKilled", "EnemiesMade", "enemybasesDestroyed", "itemsFound",
                        "missilesFired", "missilesHit", "missionsCompleted", "missionsFailed", "PlanetsDefeated",
                        "sectorsUnlocked", "shotsFired", "shotsHit", "shotsMissed", "tradesMade", "TreatiesNegotiated",
                        "capitalShipsDestroyed", "jumgatesUnlocked"})
    s[k] = 0;
}

// ---- field access ----

const Table& rowAt(const Table& list, int i) {
  // Static because the function returns a reference, which must outlive the call. Being an empty
  // array, it makes numField() and textField() give their fallbacks, so callers need no check of
  // their own for a missing row.
  static const Table EMPTY = Table::array();
  // Rows count from 1. The i < 1 test is what stops 0, which would pass the size test and then
  // index with -1.
  if (!list.is_array() || i < 1 || size_t(i) > list.size()) return EMPTY;
  return list[size_t(i - 1)];
}

namespace {
// Settles which ship is flown when the saved choice may no longer hold. The ownership test is
// passed in because the two fleets keep that field in different places: field 3 in a sector row,
// field 4 in a galactic one.
template <class Owned>
int flownShip(int chosen, const Table& fleet, Owned owned) {
  // The range test comes first, so a damaged choice such as 0 or -3 goes straight to the search.
  if (chosen >= 1 && chosen <= FLEET_COUNT && owned(rowAt(fleet, chosen))) return chosen;
  // The lowest owned row wins: if 5 was chosen but only 3 and 8 are owned, the result is 3.
  for (int r = 1; r <= FLEET_COUNT; ++r)
    if (owned(rowAt(fleet, r))) return r;
  // With nothing owned the answer is still a usable row number, so callers need not handle a "no
  // ship" result.
  return 1;
}
}  // namespace

int flownSectorShip(int chosen, const Table& sectorFleet) { return flownShip(chosen, sectorFleet, shipOwned); }
int flownGalacticShip(int chosen, const Table& galacticFleet) {
  return flownShip(chosen, galacticFleet, galacticShipOwned);
}

// Reads a field, counted from 1, as a number. A row that is no array, a field outside it, a value
// of another type and one that is not finite or is larger in size than ROW_NUMBER_LIMIT all give
// the fallback. The fallback itself is returned unchecked, which intField() relies on.
double numField(const Table& row, int field, double fallback) {
  // Testing field < 1 before the cast keeps 0 from passing as an index in range.
  if (!row.is_array() || field < 1 || size_t(field) > row.size()) return fallback;
  const Table& v = row[size_t(field - 1)];
  if (!v.is_number()) return fallback;
  double d = v.get<double>();
  return std::isfinite(d) && std::fabs(d) <= ROW_NUMBER_LIMIT ? d : fallback;
}

// Reads a whole number between lo and hi, both included. Anything else gives the fallback, which
// is not itself held to that range.
int intField(const Table& row, int field, int fallback, int lo, int hi) {
  // NAN serves as a marker for "no usable number", because no stored value can come back from
  // numField() as NaN.
  double d = numField(row, field, NAN);
  // NaN fails both comparisons, so an absent or malformed field lands here too.
  return d >= lo && d <= hi ? int(d) : fallback;
}

// Only a real string counts; a number in the field is not turned into text but gives the fallback.
std::string textField(const Table& row, int field, const std::string& fallback) {
  if (!row.is_array() || field < 1 || size_t(field) > row.size()) return fallback;
  const Table& v = row[size_t(field - 1)];
  return v.is_string() ? v.get<std::string>() : fallback;
}

namespace {

// The text's first `max` bytes, short of a character the cut would split.
std::string cutToWhole(std::string s, size_t max) {
  // Returning early for short text also guarantees that s[max] exists for the loop below.
  if (s.size() <= max) return s;
  // s[end] is the first byte to be dropped. In UTF-8 a byte of the form 10xxxxxx continues a
  // character, so the loop steps back until the cut falls before a lead byte. With max 11 and a
  // two-byte character at bytes 10 and 11, end moves to 10 and the whole character goes.
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xc0) == 0x80) --end;
  s.resize(end);
  return s;
}

}  // namespace

// The ship's name from its row, cut to a bounded length whatever the record holds. A missing name
// gives textField()'s default.
std::string shipName(const Table& row) {
  // Worked out once, on the first call, since it builds every first-written row and the result
  // cannot change.
  static const size_t longest = [] {
    size_t m = TYPED_SHIP_NAME_MAX;
    // The limit is the greater of the typed maximum and the longest default name, such as the 11
    // bytes of "Prototype X", so a default is never cut even when the typed maximum is smaller.
    for (int k = 1; k <= FLEET_FIRST_WRITTEN; ++k) m = std::max(m, textField(defaultFleetRow(k), ship::NAME).size());
    return m;
  }();
  return cutToWhole(textField(row, ship::NAME), longest);
}

// The same for a galactic row, with the limit taken from the default names alone; no typed maximum
// enters into it.
std::string galacticShipName(const Table& row) {
  static const size_t longest = [] {
    size_t m = 0;
    for (int i = 1; i <= GALACTIC_COUNT; ++i) m = std::max(m, textField(defaultGalacticRow(i), gship::NAME).size());
    return m;
  }();
  return cutToWhole(textField(row, gship::NAME), longest);
}

// Writes a field counted from 1, lengthening the row when needed. Setting field 6 of a three-field
// row leaves 4 and 5 as null, which the readers above treat as absent. field must be at least 1.
void setField(Table& row, int field, Table value) {
  // A value of another type is thrown away and replaced by an empty row.
  if (!row.is_array()) row = Table::array();
  while (row.size() < size_t(field)) row.push_back(nullptr);
  row[size_t(field - 1)] = std::move(value);
}

// Stores a whole number as an integer so that it is written as 6000 and not 6000.0, and leaves any
// other value a double.
Table numberValue(double v) {
  // The limit of 9.0e15 lies just under 2 to the 53rd, up to which a double holds every whole
  // number exactly, and it keeps the cast well inside int64_t. The finite test comes first so that
  // infinity never reaches the cast.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15) return Table(int64_t(v));
  return Table(v);
}

// The counterpart of numField() for records with named keys. It refuses values that are not finite
// but, unlike numField(), sets no limit on their size.
double numKey(const Table& rec, const std::string& key, double fallback) {
  if (!rec.is_object()) return fallback;
  // find() is used because the record is const: indexing it with an absent key is not allowed,
  // while find() just returns end().
  auto it = rec.find(key);
  return it != rec.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : fallback;
}

// An empty string that is present is returned as it is; the fallback is only for an absent key, a
// value that is not text or a record that is no object.
std::string textKey(const Table& rec, const std::string& key, const std::string& fallback) {
  if (!rec.is_object()) return fallback;
  auto it = rec.find(key);
  return it != rec.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Tells only that the key is there, whatever its value, so a key holding null counts too.
bool hasKey(const Table& rec, const std::string& key) { return rec.is_object() && rec.contains(key); }

}  // namespace frame
