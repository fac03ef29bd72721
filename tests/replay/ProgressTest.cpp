// Progress carried to another machine: --export-progress writes the save as JSON, and
// --import-progress into an empty folder gives the same answers; a bad file changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessResult;
using testsupport::RunProcess;

// SDL's dummy drivers let the game run where there is no screen or sound device.
const std::vector<std::string> kEnv = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

// Each call is a separate process, so the folder given as --data-dir is the state that one run
// hands to the next.
ProcessResult Twinlane(const std::vector<std::string>& args, const std::string& input = {}) {
    return RunProcess(TWINLANE_BINARY, args, input, kEnv);
}

// The commands go in on standard input, which is what the "-" names. The exit code is dropped, so
// a run that failed shows only in its answers.
std::string Script(const std::string& dir, const std::string& lines) {
    return Twinlane({"--headless", "--script", "-", "--data-dir", dir}, lines).out;
}

// Binary mode keeps the bytes exact on platforms that translate line ends. A file that cannot be
// opened reads as an empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* kKeys[] = {"CollectedStars", "LastType", "TWO_OPPOSITE_LANE_", "Learning2",
                       "levelType2",     "music",    "MusicVolume",        "Language"};

TEST(Progress, ExportThenImportIntoAnEmptyFolderGivesTheSameAnswers) {
    testsupport::TempDir home, away;
    Script(home.str(),
           "prefs set CollectedStars 1234\nprefs set LastType 2\nprefs set TWO_OPPOSITE_LANE_ 7\n"
           "prefs set Learning2 1\nprefs set levelType2 1\nprefs set music 1\nprefs set MusicVolume 40\n"
           "prefs set Language 3\nquit\n");
    const std::string json = (home / "progress.json").string();
    ProcessResult out = Twinlane({"--export-progress", json, "--data-dir", home.str()});
    ASSERT_EQ(out.exitCode, 0) << out.err;

    // Read here without the importer, so the format is pinned from outside: an export and import
    // that changed together would still agree with each other.
    nlohmann::json doc = nlohmann::json::parse(Bytes(json));
    EXPECT_EQ(doc["format"], "twinlane-progress");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["values"]["CollectedStars"], 1234);

    ProcessResult in = Twinlane({"--import-progress", json, "--data-dir", away.str()});
    ASSERT_EQ(in.exitCode, 0) << in.err;
    std::string ask;
    for (const char* k : kKeys) ask += std::string("prefs get ") + k + "\n";
    EXPECT_EQ(Script(away.str(), ask), Script(home.str(), ask));
}

TEST(Progress, ImportSetsTheOldSaveAside) {
    testsupport::TempDir data;
    Script(data.str(), "prefs set CollectedStars 5\nquit\n");
    const std::string json = (data / "p.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(json)
        << R"({"format": "twinlane-progress", "version": 1, "values": {"CollectedStars": 99}})";
    ProcessResult in = Twinlane({"--import-progress", json, "--data-dir", data.str()});
    ASSERT_EQ(in.exitCode, 0) << in.err;
    EXPECT_EQ(Script(data.str(), "prefs get CollectedStars\n"), "99\n");
    bool aside = false;
    // Only the start of the name is matched, as the rest is not known here; rfind from position 0
    // finds the prefix there or nowhere.
    for (const auto& e : fs::directory_iterator(data.path()))
        aside = aside || e.path().filename().string().rfind("twinlane.db.before-import-", 0) == 0;
    EXPECT_TRUE(aside) << "the save before the import must be kept";
}

TEST(Progress, ABadFileIsRefusedInOneLineAndChangesNothing) {
    testsupport::TempDir data;
    Script(data.str(), "prefs set CollectedStars 5\nquit\n");
    // Taken after the setup run has ended; each refused import must leave the file byte for byte
    // the same.
    const std::string save = Bytes(data / "twinlane.db");
    struct Case {
        const char* text;
        const char* says;
    };
    // Each file has one thing wrong and is right up to there, from the syntax down to single
    // values. So -3 is a whole number and fails on range, and 99999999999, too big for 32 bits,
    // must still be reported as out of range.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"format": "other", "version": 1, "values": {}})", "not a Twin Lane progress file"},
        {R"({"format": "twinlane-progress", "version": 2, "values": {}})", "version 2"},
        {R"({"format": "twinlane-progress", "version": 1})", "no \"values\""},
        {R"({"format": "twinlane-progress", "version": 1, "values": {"CollectedStars": 1.5}})",
         "CollectedStars"},
        {R"({"format": "twinlane-progress", "version": 1, "values": {"CollectedStars": "9"}})",
         "not a whole number"},
        {R"({"format": "twinlane-progress", "version": 1, "values": {"CollectedStars": -3}})",
         "outside 0 to"},
        {R"({"format": "twinlane-progress", "version": 1, "values": {"LastType": 99999999999}})",
         "outside 1 to 5"},
    };
    for (const Case& c : cases) {
        const std::string json = (data / "bad.json").string();
        std::ofstream(json, std::ios::trunc) << c.text;
        ProcessResult r = Twinlane({"--import-progress", json, "--data-dir", data.str()});
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.text << ": " << r.err;
        // One line end in the error output means one line of message, with no second line before
        // or after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(Bytes(data / "twinlane.db"), save) << c.text;
    }
    ProcessResult missing =
        Twinlane({"--import-progress", (data / "none.json").string(), "--data-dir", data.str()});
    EXPECT_EQ(missing.exitCode, 2);
}

TEST(ReplayCommand, ADamagedOrForeignReplayIsRefusedInOneLine) {
    testsupport::TempDir data;
    const fs::path junk = data / "junk.tlreplay";
    std::ofstream(junk) << "not a replay";
    ProcessResult r = Twinlane({"--headless", "--replay", junk.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("not a replay file"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    // A replay of another game version: the version text inside it is changed and its checksum
    // mended, so only the version tells it apart.
    testsupport::TempDir played;
    Twinlane(
        {"--headless", "--bot", "--type", "1", "--levels", "1", "--seed", "1", "--data-dir", played.str()});
    fs::path file;
    for (const auto& e : fs::directory_iterator(played / "replays")) file = e.path();
    ASSERT_FALSE(file.empty());
    std::string bytes = Bytes(file);
    const std::string version = TWINLANE_VERSION;
    size_t at = bytes.find(version);
    ASSERT_NE(at, std::string::npos);
    // Swaps one character for another, so the length and the offsets after it stay the same. A 9
    // becomes 8 and anything else 9, so the byte always changes.
    bytes[at] = bytes[at] == '9' ? '8' : '9';
    // The last four bytes hold the checksum of all those before them, so it is computed after the
    // edit and leaves them out.
    const uint32_t sum =
        app::replay::Checksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4);
    // Low byte first: a sum of 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = char(uint8_t(sum >> (8 * i)));
    const fs::path foreign = data / "foreign.tlreplay";
    std::ofstream(foreign, std::ios::binary) << bytes;
    r = Twinlane({"--headless", "--replay", foreign.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("recorded by twinlane"), std::string::npos) << r.err;
    // The untouched one plays.
    r = Twinlane({"--headless", "--replay", file.string()});
    // Shows that the changed version was the cause above, since this file differs from the refused
    // one in just that character and the sum.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("type 1 level learning won", 0), 0u) << r.out;
}

}  // namespace
