/*
 * Turns a line of text into mono float samples by running espeak-ng as a child process and reading
 * its standard output through a pipe. The collected bytes are decoded as 16-bit WAV, then
 * resampled to kRate. Failure at one of these stages gives an empty vector.
 */
#include "speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "sound.h"

extern char** environ;

namespace assetgen {

namespace {
// The synthesiser writes a WAV stream whose sizes it cannot fill in on a pipe, so the data
// chunk runs to the end of what was read.
bool parseWav(const std::vector<uint8_t>& w, int& rate, std::vector<float>& out) {
  if (w.size() < 44 || std::memcmp(w.data(), "RIFF", 4) != 0 || std::memcmp(w.data() + 8, "WAVE", 4) != 0) return false;
  size_t at = 12;
  int channels = 0, bits = 0;
  rate = 0;
  while (at + 8 <= w.size()) {
    uint32_t len = uint32_t(w[at + 4]) | uint32_t(w[at + 5]) << 8 | uint32_t(w[at + 6]) << 16 | uint32_t(w[at + 7]) << 24;
    const uint8_t* body = w.data() + at + 8;
    // The bound of 24 covers the 8-byte chunk header plus the 16 format bytes, so the reads up to
    // body[15] stay inside the buffer.
    if (std::memcmp(w.data() + at, "fmt ", 4) == 0 && at + 24 <= w.size()) {
      channels = body[2] | body[3] << 8;
      rate = int(uint32_t(body[4]) | uint32_t(body[5]) << 8 | uint32_t(body[6]) << 16 | uint32_t(body[7]) << 24);
      bits = body[14] | body[15] << 8;
    } else if (std::memcmp(w.data() + at, "data", 4) == 0) {
      // Channels and bits are still zero if no format chunk came first, so that order is rejected
      // here too.
      if (channels != 1 || bits != 16 || rate <= 0) return false;
      size_t n = (w.size() - at - 8) / 2;
      out.resize(n);
      for (size_t i = 0; i < n; ++i) out[i] = int16_t(body[2 * i] | body[2 * i + 1] << 8) / 32768.f;
      return true;
    }
    // Stops a bogus length from carrying the walk past the end.
    if (len > w.size()) return false;
    // RIFF chunks are padded to even sizes: a length of 5 advances 8 + 5 + 1 = 14 bytes.
    at += 8 + len + (len & 1);
  }
  return false;
}
}  // namespace

std::vector<float> speak(const std::string& text, const SpeechVoice& v) {
  int fd[2];
  // close-on-exec, so a synthesiser started by another thread does not hold this pipe open
  if (pipe2(fd, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, fd[0]);
  posix_spawn_file_actions_addclose(&fa, fd[1]);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string speed = std::to_string(v.wordsPerMinute), pitch = std::to_string(v.pitch);
  // The "--" ends option parsing, so text starting with a dash is still spoken.
  std::vector<std::string> args = {"espeak-ng", "-v", v.voice, "-s", speed, "-p", pitch, "--stdout", "--", text};
  std::vector<char*> argv;
  // These pointers refer into args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, "espeak-ng", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // While the parent holds the write end, read would never report end of stream.
  close(fd[1]);
  std::vector<uint8_t> wav;
  if (rc == 0) {
    uint8_t buf[65536];
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      wav.insert(wav.end(), buf, buf + n);
    }
  }
  // The pipe is drained before waiting, since a child blocked on a full pipe would never exit.
  close(fd[0]);
  if (rc != 0) return {};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  int rate;
  std::vector<float> in;
  if (!parseWav(wav, rate, in) || in.empty()) return {};
  // Resample to the game's rate with cubic interpolation.
  size_t n = size_t(double(in.size()) * kRate / rate);
  std::vector<float> out(n);
  // Repeats the edge samples for out-of-range neighbours; needs non-empty input.
  auto at = [&](long i) { return in[size_t(std::clamp<long>(i, 0, long(in.size()) - 1))]; };
  for (size_t i = 0; i < n; ++i) {
    double pos = double(i) * rate / kRate;
    long k = long(pos);
    float t = float(pos - k);
    float p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    // Catmull-Rom curve: t = 0 gives p1 and t near 1 approaches p2, so segments join smoothly.
    out[i] = p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
  }
  return out;
}

}  // namespace assetgen
