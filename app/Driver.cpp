#include "app/Driver.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>

#include "app/Game.h"

namespace app {

namespace {

// Every reply is exactly one line, whatever a label or an object name holds: a controlling
// program reads replies line by line, and a line break inside one would shift every later reply.
std::string OneLine(std::string reply) {
    for (char& c : reply) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) c = ' ';
    }
    return reply;
}

enum class LineRead { Line, TooLong, End };

// One line without its line feed, at most `most` bytes of it.
LineRead ReadLine(std::istream& in, std::string& line, size_t most) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return LineRead::End;
    bool any = false;
    while (true) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) return any ? LineRead::Line : LineRead::End;
        any = true;
        if (c == '\n') return LineRead::Line;
        if (line.size() == most) return LineRead::TooLong;
        line.push_back(char(c));
    }
}

}  // namespace

std::optional<Reply> Driver::Answer(std::string_view line) {
    ParsedDriverLine parsed = ParseDriverLine(line);
    if (!parsed.error.empty()) return Reply::Error(std::move(parsed.error));
    if (parsed.command == nullptr) return std::nullopt;
    Reply reply = parsed.command->run(*this, parsed.args);
    if (game_.quitRequested()) finished_ = true;
    return reply;
}

std::optional<std::string> Driver::Execute(std::string_view line) {
    std::optional<Reply> reply = Answer(line);
    if (!reply) return std::nullopt;
    return OneLine(reply->Line());
}

int Driver::Run(std::istream& in, std::ostream& out, std::ostream& err, bool strict, bool flushEach) {
    // A full disk or a closed terminal must stop the run: going on would play the whole script for
    // nobody, and a caller waiting for replies would wait for ever.
    auto written = [&] {
        if (out) return true;
        // errno still holds the failing write's reason: nothing has run since.
        const int why = errno;
        err << "twinlane: cannot write the driver's replies"
            << (why != 0 ? std::string(" (") + std::strerror(why) + ")" : std::string())
            << "; the run stops\n";
        err.flush();
        return false;
    };
    std::string line;
    int lineNumber = 0;
    // A stop signal ends the run between commands (a frame under way finishes first).
    while (!finished_ && !Game::StopSignalled()) {
        const LineRead read = ReadLine(in, line, kMaxLineBytes);
        if (read == LineRead::End) break;
        ++lineNumber;
        if (read == LineRead::TooLong) {
            errno = 0;
            out << "error: line " << lineNumber << " is longer than " << kMaxLineBytes
                << " bytes, the most a driver line may hold; the run stops here\n";
            out.flush();
            written();
            return 1;
        }
        std::optional<Reply> reply = Answer(line);
        if (!reply) continue;
        errno = 0;
        out << OneLine(reply->Line()) << '\n';
        if (flushEach) out.flush();
        if (!written()) return 1;
        if (strict && reply->isError()) {
            out.flush();
            written();
            return 1;
        }
    }
    errno = 0;
    out.flush();
    return written() ? 0 : 1;
}

}  // namespace app
