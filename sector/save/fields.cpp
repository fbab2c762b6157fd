/*
 * Moves sector state to and from keyed records through one table, which ties each key to a member
 * and to the uses it serves. Callers pass a use, and rows without it are skipped, so saving,
 * restoring and the mission result share the same loops. fieldsFit can refuse a record before
 * anything is changed, while readFields alone passes over bad entries one at a time.
 */
#include "sector/save/fields.h"

#include <cmath>
#include <limits>

#include <array>

#include "sector/state.h"

namespace sector {

namespace {
using S = SectorState;
constexpr unsigned KEPT = SAVED | RESTORED;

// The size must grow with each added row. Keys are the names in stored records and may differ from
// the member, as "fairy" does; renaming one means older records no longer fill that member.
const std::array<StateField, 29> FIELDS{{
    {"timeleft", &S::timeleft, KEPT},
    {"energy", &S::energy, KEPT},
    {"shields", &S::shields, KEPT},
    {"docked", &S::docked, KEPT},
    // A continued mission starts out of orbit.
    {"orbiting", &S::orbiting, SAVED},
    {"epoch", &S::epoch, KEPT | RESULT},
    // Counted again from the restored objects.
    {"raidersleft", &S::raidersleft, SAVED | RESULT},
    {"torpedoes", &S::torpedoes, KEPT},
    {"gamelength", &S::gamelength, KEPT},
    {"fairy", &S::fairyqueen, KEPT},
    {"battletime", &S::battletime, KEPT},
    {"totalenemy", &S::totalenemy, KEPT | RESULT},
    {"corsairsdestroyed", &S::corsairsdestroyed, KEPT | RESULT},
    {"raidersdestroyed", &S::raidersdestroyed, KEPT | RESULT},
    {"fleetcommandersdestroyed", &S::fleetcommandersdestroyed, KEPT | RESULT},
    {"commandersdestroyed", &S::commandersdestroyed, KEPT | RESULT},
    // Counts from 0 again in a continued mission.
    {"wraithsdestroyed", &S::wraithsdestroyed, SAVED},
    {"casualties", &S::casualties, KEPT | RESULT},
    {"callsforhelp", &S::callsforhelp, KEPT | RESULT},
    {"starbasesdestroyed", &S::starbasesdestroyed, KEPT | RESULT},
    {"starsdestroyed", &S::starsdestroyed, KEPT | RESULT},
    {"itemsfound", &S::itemsfound, KEPT | RESULT},
    {"starbasesSaved", &S::starbasesSaved, KEPT | RESULT},
    {"raiders", &S::raiders, RESULT},
    {"commanders", &S::commanders, RESULT},
    {"fleetcommanders", &S::fleetcommanders, RESULT},
    {"exploded", &S::exploded, RESULT},
    {"torpedoesfired", &S::torpedoesfired, RESULT},
    {"lancesfired", &S::lancesfired, RESULT},
}};
}  // namespace

std::span<const StateField> stateFields() { return FIELDS; }

void writeFields(const SectorState& s, frame::Table& t, FieldUse use) {
  for (const auto& f : FIELDS) {
    if (!(f.use & use)) continue;
    // The visit recovers each member's own type, so a bool is written as a bool and a number as a
    // number.
    std::visit([&](auto m) { t[f.key] = s.*m; }, f.member);
  }
}

namespace {
template <class T>
bool fitsIn(const frame::Table& v) {
  if (!v.is_number()) return true;  // not a number at all: the field keeps its value
  double d = v.get<double>();
  // Converting a double outside the target's range is undefined, so the range is tested first: a
  // 32-bit int refuses 3000000000. A fraction passes and is cut off when read.
  return std::isfinite(d) && d >= double(std::numeric_limits<T>::lowest()) && d <= double(std::numeric_limits<T>::max());
}
}  // namespace

bool fieldsFit(const frame::Table& t, FieldUse use) {
  for (const auto& f : FIELDS) {
    if (!(f.use & use)) continue;
    auto it = t.find(f.key);
    if (it == t.end()) continue;
    bool ok = std::visit(
        [&](auto m) {
          using T = std::remove_reference_t<decltype(std::declval<SectorState&>().*m)>;
          // Flags cannot overflow, so whatever is stored passes here.
          if constexpr (std::is_same_v<T, bool>) return true;
          else return fitsIn<T>(*it);
        },
        f.member);
    // One number out of range rejects the whole record; an absent key does not.
    if (!ok) return false;
  }
  return true;
}

void readFields(const frame::Table& t, SectorState& s, FieldUse use) {
  for (const auto& f : FIELDS) {
    if (!(f.use & use)) continue;
    auto it = t.find(f.key);
    if (it == t.end()) continue;
    std::visit(
        [&](auto m) {
          using T = std::remove_reference_t<decltype(s.*m)>;
          // A flag accepts only a true boolean: a stored 1 leaves it as it was.
          if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) s.*m = it->template get<bool>();
          } else if (it->is_number()) {
            // A number the member cannot hold is malformed: the value stays.
            double v = it->template get<double>();
            if (std::isfinite(v) && v >= double(std::numeric_limits<T>::lowest()) &&
                v <= double(std::numeric_limits<T>::max()))
              s.*m = it->template get<T>();
          }
        },
        f.member);
  }
}

}  // namespace sector
