/*
 * Builds key=value text by encoding each key and value separately, then joining them with literal
 * separators.
 */
#include "engine/net/query.h"

namespace eng::net {

std::string percentEncode(std::string_view value, Encoding enc) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (char ch : value) {
    // Unsigned, because a negative char from a UTF-8 byte would index HEX out of range; byte 0xC3
    // gives 12 and 3, so %C3.
    auto c = static_cast<unsigned char>(ch);
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    bool kept = alnum || c == '-' || c == '.' || c == '_' || (enc == Encoding::Form ? c == '*' : c == '~');
    if (kept) {
      out += char(c);
    } else if (c == ' ' && enc == Encoding::Form) {
      out += '+';
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

Query& Query::add(std::string key, std::string value) {
  pairs_.emplace_back(std::move(key), std::move(value));
  return *this;
}

std::string Query::str() const {
  std::string out;
  for (auto& [k, v] : pairs_) {
    // After one pair out holds at least "=", so even an empty pair is followed by a separator.
    if (!out.empty()) out += '&';
    out += percentEncode(k, enc_);
    out += '=';
    out += percentEncode(v, enc_);
  }
  return out;
}

}  // namespace eng::net
