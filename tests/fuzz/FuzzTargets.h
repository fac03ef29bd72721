#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer programs (clang builds) and by the
// replay test that runs every kept input in the ordinary test suite.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/Driver.h"
#include "app/DriverCommand.h"
#include "app/Game.h"
#include "app/replay/ReplayFile.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/levels/CSVReader.h"
#include "game/levels/LevelTableValidator.h"
#include "tests/support/TempDir.h"

namespace fuzz {

// The level-table reader and validator on any text.
inline void Csv(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CSVReader::Parsed parsed = CSVReader::Parse(text);
    (void)parsed;
}

// The store's open path on any file content: it must either read the file or set it aside,
// and stay usable either way.
inline void OpenStore(const uint8_t* data, size_t size) {
    static const testsupport::TempDir scratch("twinlane-fuzz-store");
    const std::filesystem::path& dir = scratch.path();
    for (auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    {
        std::ofstream out(dir / engine::PrefsStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    engine::PrefsStore store;
    store.Open(dir.string());
    (void)store.GetInt("CollectedStars", 0);
    store.SetInt("CollectedStars", 5);
    if (store.GetInt("CollectedStars", 0) != 5) __builtin_trap();
    store.Close();
}

namespace detail {

inline bool OneShortLine(const std::string& s, size_t most) {
    if (s.size() > most) return false;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) return false;
    }
    return true;
}

// What a parsed command promises the game: counts in range, positions finite, names present.
inline void CheckParsed(const app::ParsedDriverLine& p) {
    using app::ArgShape;
    if (!p.error.empty()) {
        if (!OneShortLine(p.error, 300) || p.command != nullptr) __builtin_trap();
        return;
    }
    if (p.command == nullptr) return;
    const app::DriverArgs& a = p.args;
    switch (p.command->shape) {
        case ArgShape::FrameCount:
        case ArgShape::Seconds:
            if (a.frames < 0 || a.frames > app::kMaxFramesPerCommand) __builtin_trap();
            break;
        case ArgShape::ChoiceAndPoint:
        case ArgShape::RestAndNumber:
            if (!(std::fabs(a.x) <= 1e6f) || !(std::fabs(a.y) <= 1e6f) || a.name.empty()) __builtin_trap();
            break;
        case ArgShape::Choice:
        case ArgShape::Rest:
        case ArgShape::Dotted:
        case ArgShape::Word:
        case ArgShape::WordAndInt:
            if (a.name.empty()) __builtin_trap();
            break;
        case ArgShape::None:
            break;
    }
}

// A few objects of each kind the driver reaches: a button with a label, an inactive and a locked
// button, a scroll view, a sprite.
inline void BuildDriverScene(engine::Scene& s) {
    engine::GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& button = s.CreateObject("PressMe", &canvas);
    button.AddComponent<engine::UiRect>();
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>();
    engine::GameObject& label = s.CreateObject("label", &button);
    label.AddComponent<engine::UiRect>();
    label.AddComponent<engine::Text>().text = "Two\nlines";
    s.CreateObject("Hidden", &canvas).AddComponent<engine::Button>();
    s.FindPath("Canvas/Hidden")->SetShown(false);
    s.CreateObject("Locked", &canvas).AddComponent<engine::Button>().interactable = false;
    s.CreateObject("Carousel", &canvas).AddComponent<engine::ScrollView>();
    s.CreateObject("Left Car").AddComponent<engine::SpriteRenderer>();
}

}  // namespace detail

// The driver's command parser on any text, one line at a time, then every short command run
// against a small scene: every line is parsed into a command the game can take or refused with
// one short line, and every reply is one line.
inline void Driver(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    app::GameOptions options;
    options.buildScene = detail::BuildDriverScene;
    app::Game game(options);
    app::Driver driver(game);
    int framesLeft = 60;  // keeps one input fast whatever counts it asks for
    while (!text.empty() && !driver.finished()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        app::ParsedDriverLine parsed = app::ParseDriverLine(line);
        detail::CheckParsed(parsed);
        const app::DriverCommandRow* c = parsed.command;
        const int frames = c == nullptr                          ? 1
                           : c->frames == app::kFramesOfArgument ? parsed.args.frames
                                                                 : std::max(c->frames, 1);
        // Screenshots would write files wherever the input says.
        if ((c != nullptr && c->words == "screenshot") || frames > framesLeft) continue;
        framesLeft -= frames;
        std::optional<std::string> reply = driver.Execute(line);
        if (reply.has_value() != (c != nullptr || !parsed.error.empty())) __builtin_trap();
        if (reply && reply->empty() && (c == nullptr || c->words != "log")) __builtin_trap();
        if (reply && !detail::OneShortLine(*reply, line.size() + 400)) __builtin_trap();
    }
}

// The replay reader on any bytes. The last four bytes are made the checksum of the rest first,
// so the input reaches the header and the frames behind the checksum (what a file rewritten on
// purpose could hold): it is refused, or read and every frame of it unpacked.
inline void Replay(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= 4) {
        const uint32_t sum = app::replay::Checksum(bytes.data(), bytes.size() - 4);
        for (size_t i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = uint8_t(sum >> (8 * i));
    }
    std::string error;
    std::optional<app::replay::Replay> r = app::replay::Decode(bytes, error);
    if (!r) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return;
    }
    app::replay::FrameReader frames(*r);
    while (frames.Next()) {
    }
    if (frames.failed() || frames.read() != r->frameCount) __builtin_trap();
}

}  // namespace fuzz
