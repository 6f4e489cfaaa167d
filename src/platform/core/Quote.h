#pragma once
// Quoting a value from outside (the command line, a file) for a message: the value in single
// quotes, with control bytes, quotes, backslashes and bytes past ASCII written as escapes, so
// a newline or a terminal escape in a file name cannot forge a line or drive the terminal.
#include <string>
#include <string_view>

namespace pa {

std::string quoteValue(std::string_view value, std::size_t maxChars = 200);

}  // namespace pa
