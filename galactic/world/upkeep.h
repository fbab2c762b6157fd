#pragma once
// World upkeep steps that the frame loop runs in its fixed order. These are
// empty until the world-upkeep work fills them in; the frame loop only
// decides where each one runs.
namespace galactic::upkeep {

inline void trainingClock() {}
inline void liberation() {}
inline void hullCriticalVoice() {}
inline void mining() {}
inline void contacts() {}
inline void randomEncounters() {}
inline void pirateLaunches() {}
inline void civilianTraffic() {}
inline void escortedShip() {}

}  // namespace galactic::upkeep
