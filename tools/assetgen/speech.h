// Spoken lines synthesised by the packaged speech synthesiser at generation time.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct SpeechVoice {
  std::string voice;  // synthesiser voice and variant, e.g. "en-us+f2"
  int wordsPerMinute = 150;
  int pitch = 50;     // 0..99
};

// Mono samples at kRate of `text` spoken by `v`, or empty when the synthesiser cannot run.
// The text goes to the synthesiser as one argument, never through a shell.
std::vector<float> speak(const std::string& text, const SpeechVoice& v);

}  // namespace assetgen
