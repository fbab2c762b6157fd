#pragma once
// Query strings and form bodies for the game server. Each value is
// percent-encoded on its own, so a value holding "&" or "=" can never split
// a pair. The server's endpoints read two different encodings.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::net {

enum class Encoding {
  // The URL standard's form encoding: letters, digits, "-", ".", "_", "*"
  // stay, a space becomes "+", every other byte %XX.
  Form,
  // The unreserved set: letters, digits, "-", ".", "_", "~" stay, every other
  // byte (a space too, as %20) becomes %XX.
  Unreserved,
};

// Hex digits are upper case; the text is taken as its UTF-8 bytes.
std::string percentEncode(std::string_view value, Encoding enc);

// Pairs in the order added, joined as key=value with "&"; no leading "?".
class Query {
public:
  explicit Query(Encoding enc = Encoding::Form) : enc_(enc) {}
  Query& add(std::string key, std::string value);
  std::string str() const;
  bool empty() const { return pairs_.empty(); }

private:
  Encoding enc_;
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace eng::net
