#include "app/Driver.h"

#include <istream>
#include <ostream>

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

int Driver::Run(std::istream& in, std::ostream& out, bool strict, bool flushEach) {
    std::string line;
    while (!finished_ && std::getline(in, line)) {
        std::optional<Reply> reply = Answer(line);
        if (!reply) continue;
        out << OneLine(reply->Line()) << '\n';
        if (flushEach) out.flush();
        if (strict && reply->isError()) {
            out.flush();
            return 1;
        }
    }
    out.flush();
    return 0;
}

}  // namespace app
