#include "app/Driver.h"

#include <istream>
#include <ostream>

#include "app/DriverCommand.h"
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

std::optional<std::string> Driver::Execute(std::string_view line) {
    ParsedDriverLine parsed = ParseDriverLine(line);
    if (!parsed.error.empty()) return "error: " + parsed.error;
    const DriverCommand& c = parsed.command;
    std::string reply;
    switch (c.verb) {
        case DriverVerb::None:
            return std::nullopt;
        case DriverVerb::Frames:
        case DriverVerb::Seconds:
            reply = game_.Frames(c.frames);
            break;
        case DriverVerb::Swipe:
            reply = game_.Swipe(c.name);
            break;
        case DriverVerb::Key:
            reply = game_.Key(c.name);
            break;
        case DriverVerb::Pad:
            reply = game_.Pad(c.name);
            break;
        case DriverVerb::Pointer:
            reply = game_.Pointer(c.phase, c.x, c.y);
            break;
        case DriverVerb::Touch:
            reply = game_.Touch(c.phase, c.x, c.y);
            break;
        case DriverVerb::Press:
            reply = game_.Press(c.name);
            break;
        case DriverVerb::Drag:
            reply = game_.Drag(c.name, c.x);
            break;
        case DriverVerb::Get:
            reply = game_.Get(c.name);
            break;
        case DriverVerb::Count:
            reply = game_.Count(c.name);
            break;
        case DriverVerb::PrefsGet:
            reply = game_.PrefsGet(c.name);
            break;
        case DriverVerb::PrefsSet:
            reply = game_.PrefsSet(c.name, c.value);
            break;
        case DriverVerb::AdMode:
            reply = game_.AdMode(c.name);
            break;
        case DriverVerb::Screenshot:
            reply = game_.Screenshot(c.name);
            break;
        case DriverVerb::Traffic:
            reply = game_.Traffic();
            break;
        case DriverVerb::Log:
            reply = game_.Log();
            break;
        case DriverVerb::Quit:
            finished_ = true;
            return "ok";
    }
    if (game_.quitRequested()) finished_ = true;
    return OneLine(std::move(reply));
}

int Driver::Run(std::istream& in, std::ostream& out, bool strict, bool flushEach) {
    std::string line;
    while (!finished_ && std::getline(in, line)) {
        std::optional<std::string> reply = Execute(line);
        if (!reply) continue;
        out << *reply << '\n';
        if (flushEach) out.flush();
        if (strict && reply->rfind("error: ", 0) == 0) {
            out.flush();
            return 1;
        }
    }
    out.flush();
    return 0;
}

}  // namespace app
