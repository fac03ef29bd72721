/*
 * Keeps a bounded history of log lines and offers static calls that reach it through the current
 * Engine. A message passes from Log to the file-local Add and on to LogBuffer::Add, which stores
 * it, echoes it and hands it to the sink. Without a current engine, messages go straight to stderr
 * and queries find nothing.
 */
#include "engine/Log.h"

#include <cstdio>

#include "engine/Engine.h"

namespace engine {

void LogBuffer::Add(LogLevel level, std::string_view line) {
    // Evicts before adding, so the size never exceeds kCapacity.
    if (lines_.size() >= kCapacity) lines_.pop_front();
    lines_.push_back({level, std::string(line)});
    // The explicit length is needed because a string_view need not end in a null.
    if (echo) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    if (sink) sink(lines_.back());
}

namespace {
void Add(LogLevel level, std::string_view line) {
    if (Engine* e = Engine::Current())
        e->log().Add(level, line);
    else
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}
}  // namespace

void Log::Write(std::string_view line) {
    Add(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Add(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Add(LogLevel::Error, line);
}

std::vector<std::string> Log::Lines() {
    std::vector<std::string> out;
    if (Engine* e = Engine::Current())
        for (auto& l : e->log().lines()) out.push_back(l.text);
    return out;
}

bool Log::Contains(std::string_view fragment) {
    return Count(fragment) > 0;
}

int Log::Count(std::string_view fragment) {
    int n = 0;
    // Counts lines, not occurrences; an empty fragment matches each line.
    if (Engine* e = Engine::Current())
        for (auto& l : e->log().lines()) n += l.text.find(fragment) != std::string::npos;
    return n;
}

void Log::Clear() {
    if (Engine* e = Engine::Current()) e->log().Clear();
}

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so bytes from 0x80 up (UTF-8) are not taken for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
