/*
 * Builds the quoted text byte by byte, escaping as it goes.
 */
#include "platform/core/Quote.h"

#include <cstdio>

namespace pa {

std::string quoteValue(std::string_view value, std::size_t maxChars) {
  std::string out = "'";
  std::size_t shown = 0;
  for (const char ch : value) {
    // The limit counts input bytes, not escaped output: with maxChars 3, abcd gives 'abc...' and
    // abc gives 'abc'.
    if (shown++ == maxChars) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\'' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7f) {
      // Fits \xff and the terminator exactly.
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  out += "'";
  return out;
}

}  // namespace pa
