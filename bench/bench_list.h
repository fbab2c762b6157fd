#pragma once
// The widget kit's list with a great many rows, as a damaged hold of that
// many lots once gave the cargo window.
namespace bench {

// Builds a list of `rows` rows, lays it out again as a scroll to its end and
// a selection would, and prints the time. The bound is far above what a
// cost linear in the rows takes and far below what a cost growing with
// their square takes, so a run past it stops and fails; false then, or when
// the list lost rows.
bool layOutLongList(int rows);

}  // namespace bench
