#pragma once
// A play scene whose entry cannot go on. What a play scene reads as it
// enters (its map and the map's tile sets, content tables, a saved game or
// sector) is outside input, and a loader that refuses it throws: that error
// ends the entry, never the process. The scene runs each step of its entry
// inside `guardPlayEntry`, which catches the error, logs it and starts the
// way back: the scene removed, the hub entered, a notice shown there.
//
// The way back waits for the engine: a scene cannot be removed from inside
// its own create step or scene change, so it is taken at the first frame with
// no scene change under way. Until then every guarded step of that scene is
// skipped, so nothing after the failure builds, plays or saves. The scene's
// destroy step runs when it is removed; it must cope with a session built
// part way and save nothing the entry had not saved already.
//
// Sector play ("startup") guards its load step, its create step and the
// restore of a saved game that its continue question starts. Galactic play
// ("gstartup") is meant to use it the same way:
//   - wrap the bodies of GstartupScene's constructor and create() in
//       frame::guardPlayEntry("gstartup", [&] { ... });
//     a create step after a failed load step is then skipped by its guard;
//   - where a check rather than an exception finds that the entry cannot go
//     on (the galaxy's tables did not load or validate), call
//       frame::leavePlayForHub("gstartup", <its own notice, translated>);
//     and return from the step without building or saving anything;
//   - wrap a later step that reads a saved sector the same way.
#include <functional>
#include <string>

namespace frame {

// Runs `step` of the entry of the play scene `scene`. An exception thrown
// inside is caught: the log names it and the way back starts with
// `damagedFileNotice()`. False then, and false without running `step` while
// the way back from that scene is pending.
bool guardPlayEntry(const std::string& scene, const std::function<void()>& step);

// Starts the way back from the play scene `scene` to the hub with `notice`;
// a second call while it is pending keeps the first notice.
void leavePlayForHub(const std::string& scene, const std::string& notice);

// True from leavePlayForHub until the way back has been taken.
bool leavingPlay(const std::string& scene);

// The hub's notice when a file a play scene needs did not load.
std::string damagedFileNotice();

}  // namespace frame
