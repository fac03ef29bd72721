#include "app/DriverCommand.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace app {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps everything after it (trimmed), so names with spaces survive.
std::string_view FirstWord(std::string_view s, std::string_view& rest) {
    s = Trim(s);
    size_t i = 0;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    rest = Trim(s.substr(i));
    return s.substr(0, i);
}

// Splits off the last word; `rest` keeps everything before it.
std::string_view LastWord(std::string_view s, std::string_view& rest) {
    s = Trim(s);
    size_t i = s.size();
    while (i > 0 && !IsSpace(s[i - 1])) --i;
    rest = Trim(s.substr(0, i));
    return s.substr(i);
}

bool ParseInt(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::string_view rest = s;
    while (true) {
        std::string_view w = FirstWord(rest, rest);
        if (w.empty()) break;
        words.push_back(w);
    }
    return words;
}

// Input echoed in an error, kept short and on one line whatever the line held.
std::string Quoted(std::string_view s) {
    constexpr size_t kMaxShown = 60;
    std::string out = "'";
    for (size_t i = 0; i < s.size() && i < kMaxShown; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    }
    if (s.size() > kMaxShown) out += "...";
    return out + "'";
}

ParsedDriverLine Fail(std::string message) {
    ParsedDriverLine r;
    r.error = std::move(message);
    return r;
}

ParsedDriverLine Ok(DriverCommand c) {
    ParsedDriverLine r;
    r.command = std::move(c);
    return r;
}

ParsedDriverLine ParsePosition(DriverVerb verb, std::string_view verbName, std::string_view args) {
    std::vector<std::string_view> w = Words(args);
    std::string usage = std::string(verbName) + " needs down, move or up and X Y, e.g. '" +
                        std::string(verbName) + " down 540 960'";
    if (w.size() != 3) return Fail(usage);
    DriverCommand c;
    c.verb = verb;
    if (w[0] == "down") {
        c.phase = PointerPhase::Down;
    } else if (w[0] == "move") {
        c.phase = PointerPhase::Move;
    } else if (w[0] == "up") {
        c.phase = PointerPhase::Up;
    } else {
        return Fail(usage);
    }
    double x = 0, y = 0;
    if (!ParseFloat(w[1], x) || !ParseFloat(w[2], y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        return Fail(std::string(verbName) + " position must be two numbers, got " + Quoted(w[1]) + " " +
                    Quoted(w[2]));
    c.x = float(x);
    c.y = float(y);
    return Ok(c);
}

}  // namespace

ParsedDriverLine ParseDriverLine(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return Ok({});

    std::string_view args;
    std::string_view verb = FirstWord(line, args);
    DriverCommand c;

    if (verb == "frames") {
        int n = 0;
        if (!ParseInt(args, n) || n < 0 || n > kMaxFramesPerCommand)
            return Fail("frames needs a whole number from 0 to " + std::to_string(kMaxFramesPerCommand) +
                        ", got " + Quoted(args));
        c.verb = DriverVerb::Frames;
        c.frames = n;
        return Ok(c);
    }
    if (verb == "seconds") {
        double s = 0;
        if (!ParseFloat(args, s) || s < 0 || s * 60.0 > kMaxFramesPerCommand)
            return Fail("seconds needs a number of seconds from 0 to " +
                        std::to_string(kMaxFramesPerCommand / 60) + ", got " + Quoted(args));
        c.verb = DriverVerb::Seconds;
        // The tolerance keeps decimal inputs such as 0.1 (6.0000000000000009 frames) at their intended count.
        c.frames = int(std::ceil(s * 60.0 - 1e-9));
        return Ok(c);
    }
    if (verb == "swipe" || verb == "key") {
        bool isKey = verb == "key";
        bool known = args == "left" || args == "right" || args == "up" || args == "down" ||
                     (isKey && args == "escape");
        if (!known)
            return Fail(isKey ? "key needs left, right, up, down or escape, got " + Quoted(args)
                              : "swipe needs left, right, up or down, got " + Quoted(args));
        c.verb = isKey ? DriverVerb::Key : DriverVerb::Swipe;
        c.name = std::string(args);
        return Ok(c);
    }
    if (verb == "pad") {
        bool known = args == "up" || args == "down" || args == "left" || args == "right" || args == "a" ||
                     args == "b" || args == "start";
        if (!known) return Fail("pad needs up, down, left, right, a, b or start, got " + Quoted(args));
        c.verb = DriverVerb::Pad;
        c.name = std::string(args);
        return Ok(c);
    }
    if (verb == "pointer") return ParsePosition(DriverVerb::Pointer, "pointer", args);
    if (verb == "touch") return ParsePosition(DriverVerb::Touch, "touch", args);
    if (verb == "press" || verb == "count") {
        if (args.empty()) return Fail(std::string(verb) + " needs an object name");
        c.verb = verb == "press" ? DriverVerb::Press : DriverVerb::Count;
        c.name = std::string(args);
        return Ok(c);
    }
    if (verb == "drag") {
        std::string_view name;
        std::string_view dx = LastWord(args, name);
        double d = 0;
        if (name.empty() || !ParseFloat(dx, d) || std::fabs(d) > 1e6)
            return Fail(
                "drag needs an object name and a distance in pixels, e.g. 'drag LevelTypeCarousel -300'");
        c.verb = DriverVerb::Drag;
        c.name = std::string(name);
        c.x = float(d);
        return Ok(c);
    }
    if (verb == "get") {
        size_t dot = args.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == args.size())
            return Fail("get needs Class.field or NAME.prop, got " + Quoted(args));
        c.verb = DriverVerb::Get;
        c.name = std::string(args);
        return Ok(c);
    }
    if (verb == "prefs") {
        std::string_view rest;
        std::string_view sub = FirstWord(args, rest);
        if (sub == "get") {
            if (rest.empty() || Words(rest).size() != 1) return Fail("prefs get needs one KEY");
            c.verb = DriverVerb::PrefsGet;
            c.name = std::string(rest);
            return Ok(c);
        }
        if (sub == "set") {
            std::vector<std::string_view> w = Words(rest);
            int v = 0;
            if (w.size() != 2) return Fail("prefs set needs KEY VALUE");
            if (!ParseInt(w[1], v))
                return Fail("prefs set needs a whole number that fits in 32 bits, got " + Quoted(w[1]));
            c.verb = DriverVerb::PrefsSet;
            c.name = std::string(w[0]);
            c.value = v;
            return Ok(c);
        }
        return Fail("prefs needs get KEY or set KEY VALUE");
    }
    if (verb == "ad") {
        std::string_view mode;
        std::string_view sub = FirstWord(args, mode);
        if (sub != "mode") return Fail("ad needs mode MODE");
        if (mode != "ready" && mode != "skip" && mode != "fail" && mode != "none")
            return Fail("ad mode needs ready, skip, fail or none, got " + Quoted(mode));
        c.verb = DriverVerb::AdMode;
        c.name = std::string(mode);
        return Ok(c);
    }
    if (verb == "screenshot") {
        if (args.empty()) return Fail("screenshot needs a file name");
        c.verb = DriverVerb::Screenshot;
        c.name = std::string(args);
        return Ok(c);
    }
    if (verb == "traffic" || verb == "log" || verb == "quit") {
        if (!args.empty()) return Fail(std::string(verb) + " takes no arguments");
        c.verb = verb == "traffic" ? DriverVerb::Traffic : verb == "log" ? DriverVerb::Log : DriverVerb::Quit;
        return Ok(c);
    }
    return Fail("unknown command " + Quoted(verb));
}

}  // namespace app
