#pragma once
// The one table of record key to sector state member, shared by the saved
// game (written and restored) and the mission result record (written). Keys
// and value types are the stored format: a change here changes the files.
#include <span>
#include <variant>

#include "frame/file.h"

namespace sector {

struct SectorState;

enum FieldUse : unsigned {
  SAVED = 1,     // written into the saved game
  RESTORED = 2,  // read back from the saved game when present
  RESULT = 4,    // written into the result record
};

struct StateField {
  const char* key;
  std::variant<int SectorState::*, double SectorState::*, bool SectorState::*> member;
  unsigned use;
};

std::span<const StateField> stateFields();

// Writes every field of the given use into the keyed record t.
void writeFields(const SectorState& s, frame::Table& t, FieldUse use);
// False when t holds a number for a field of the given use that the
// field's type cannot hold.
bool fieldsFit(const frame::Table& t, FieldUse use);
// Reads every field of the given use that t holds with the right type
// (numbers for numbers, booleans for flags); others keep their values.
void readFields(const frame::Table& t, SectorState& s, FieldUse use);

}  // namespace sector
