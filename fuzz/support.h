#pragma once
// What every fuzz target shares: a scratch folder of its own process that
// the game's documents and resource folders point into, and helpers to put
// the fuzzer's bytes there as a file. A new target is one more .cpp beside
// this one (the build picks it up) and, if it reads real files, a line in
// seeds.txt.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Made on first use; documents in <scratch>/documents, resources in
// <scratch>/resources. Removed when the process exits normally.
const std::string& scratchDir();
std::string documentsDir();
std::string resourcesDir();
// The repository's top folder, where the shipped tables are read from.
std::string sourceDir();

// Makes the process's one headless runtime (once), its folders the scratch
// folders, and loads the shipped config.json, so settings such as the pass
// phrase hold their real values. Every target calls it first.
void useScratchStorage();

// Makes the one headless runtime of the process (the app state lives in
// it) over the scratch folders, then storage as useScratchStorage leaves it.
void useHeadlessRuntime();

// The headless runtime over the scratch documents and the repository's
// shipped assets, saved tables written plain, the translations loaded and
// English chosen: what a target that opens the game's screens starts from.
void useShippedAssetsInEnglish();

std::string text(const uint8_t* data, size_t size);
// Replaces the file with exactly these bytes.
void writeFile(const std::string& path, const std::string& bytes);

// Frees what the game keeps between calls (console lines, the once-only
// log's memory). Called at the end of each input, so that the leak check
// sees as many frees as allocations and stays both meaningful and cheap.
void endOfInput();

// A broken promise of the code under test: prints what and aborts, which
// libFuzzer reports as a crash with the input.
[[noreturn]] void fail(const std::string& what);

}  // namespace fuzz
