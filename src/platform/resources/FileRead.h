#pragma once
// Reading files that come from outside the game (settings, scripts, bindings, assets): only
// a regular file is opened, so a FIFO, a device or a folder put in its place cannot hang or
// flood the game, and no more than a cap is read.
#include <cstddef>
#include <string>

namespace pa {

// The whole file into `out`; false with `error` set (a short reason, no path) when the path
// is no regular file, cannot be read or holds more than `maxBytes`.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);

// A read-only descriptor of a regular file (the caller closes it), or -1 with `error` set.
int openRegularFile(const std::string& path, std::string& error);

// Drops a UTF-8 byte order mark from the front of a text, as editors on some systems add one.
void dropByteOrderMark(std::string& text);

}  // namespace pa
