#pragma once
// The automation driver: one command a line in, one reply line out, on top of Game. The commands
// themselves are the rows of the driver's table (app/DriverCommand.h).
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/DriverCommand.h"

namespace app {

class Game;

class Driver {
public:
    // The longest line a script may hold; a longer one is no command, and reading on would let
    // an endless line (a device, a runaway generator) fill the memory.
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    explicit Driver(Game& game) : game_(game) {}

    // Runs one line. Blank and comment lines give no reply (nullopt).
    std::optional<Reply> Answer(std::string_view line);
    // The same, as the reply line is printed.
    std::optional<std::string> Execute(std::string_view line);
    // `quit` was read, or the game itself asked to quit.
    bool finished() const { return finished_; }

    // Reads lines until the end, `quit`, (strict) the first error or a line over kMaxLineBytes.
    // Each reply is written as a line, flushed at once when `flushEach`. A reply that cannot be
    // written ends the run with a line on `err`. Returns the exit code: 0, or 1 for a strict
    // stop, a line too long or replies that could not be written.
    int Run(std::istream& in, std::ostream& out, std::ostream& err, bool strict, bool flushEach);

    // For the commands.
    Game& game() { return game_; }
    void Finish() { finished_ = true; }

private:
    Game& game_;
    bool finished_ = false;
};

}  // namespace app
