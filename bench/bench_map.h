#pragma once
// The map engine's placing of many objects of one name, as a restored
// sector with a huge population places them.
namespace bench {

// Places `count` objects named alike on an open map and prints the time.
// The bound is far above what a linear cost takes and far below what a cost
// growing with the square of the count takes, so a run past it stops at
// once and fails; false then, or when a name came out wrong.
bool placeManyOfOneName(int count);

}  // namespace bench
