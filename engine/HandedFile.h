#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// A file the player hands the game (a replay, a progress file, a level table) may be anything:
// a directory, a FIFO that never writes, a device that never ends, a huge or sparse file, a link
// loop. This reads only a regular file, opens it without blocking, refuses one larger than `cap`
// bytes before reading it and reads in bounded pieces. On failure `why` says what the file is
// or what went wrong ("is a directory", "is larger than 65536 bytes", ...), ready to follow the
// file's name in a one-line message.
std::optional<std::string> ReadHandedFile(const std::string& path, std::size_t cap, std::string& why);

}  // namespace engine
