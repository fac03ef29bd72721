// Progress files as a hostile user and a careless system meet them, through the real binary:
// documents built to break the parser or to plant values the game cannot use, exports that cannot
// be written, imports killed at every step, and the read-only tools beside a running game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::Lines;
using testsupport::ProcessResult;
using testsupport::RunProcess;
using Values = std::map<std::string, int>;

// SDL's dummy drivers let the binary run with no display and no sound device. The list is const,
// so a test that needs one more variable copies it first, as the kill-at-each-step test does.
const std::vector<std::string> kEnv = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

ProcessResult Twinlane(const std::vector<std::string>& args, const std::string& input = {},
                       std::vector<std::string> env = kEnv) {
    return RunProcess(TWINLANE_BINARY, args, input, env);
}

// "--script -" makes the driver take its commands from standard input, so the same arguments serve
// one-shot runs that are fed a string and a ChildProcess asked line by line.
std::vector<std::string> ScriptArgs(const fs::path& dir) {
    return {"--headless", "--script", "-", "--data-dir", dir.string()};
}

// A file that cannot be opened gives an empty string, just like an empty file, so this alone
// cannot show that a file exists.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next run of the binary reads it.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A save as the game left it: values set through the driver, written when it quits.
void MakeSave(const fs::path& dir, const Values& values) {
    // For kOld this builds "prefs set CollectedStars 5", "prefs set TWO_SAME_LANE_ 3" and "prefs
    // set music 1", in the map's order, and "quit" follows them.
    std::string lines;
    for (const auto& [key, value] : values) lines += "prefs set " + key + " " + std::to_string(value) + "\n";
    ProcessResult r = Twinlane(ScriptArgs(dir), lines + "quit\n");
    // ASSERT_EQ returns from the function it stands in, so this helper must return void. A failure
    // here is recorded, but the calling test goes on.
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// The values of a save file opened read-only (so a hot journal would show up as a failure), or
// nothing when it is not a whole, consistent save.
std::optional<Values> ReadSave(const fs::path& file) {
    // SQLite may hand back a handle even when opening fails, so the close at the end runs on both
    // paths. Closing a null handle does nothing.
    sqlite3* db = nullptr;
    std::optional<Values> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        bool whole = false;
        // A sound database answers with the single row "ok"; otherwise the first row describes a
        // problem. When a hot journal needs a rollback, this read-only connection cannot do it,
        // the step gives no row, and `whole` stays false.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            whole = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        // The first statement is released before `st` is used again, or its handle would be lost.
        // Setting it to null keeps the second finalize harmless when the second prepare is
        // skipped.
        sqlite3_finalize(st);
        st = nullptr;
        if (whole && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            // The map is made before the first row is read, so a sound save with no values gives
            // an empty map and not nullopt.
            out.emplace();
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                (*out)[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
            // Any end other than SQLITE_DONE means the rows were cut short by an error. The
            // partial map is dropped, so it cannot pass for a whole save.
            if (rc != SQLITE_DONE) out.reset();
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// `values` is pasted in as raw text, neither escaped nor checked, so a case can break out of the
// inner object: `"music": 1}, "values": {"music": 0` makes a second "values" at the top level. Use
// ProgressFile for a well-formed document.
std::string Document(const std::string& values) {
    return R"({"format": "twinlane-progress", "version": 1, "values": {)" + values + "}}";
}

std::string ProgressFile(const Values& values) {
    nlohmann::json doc = {{"format", "twinlane-progress"}, {"version", 1}, {"values", values}};
    return doc.dump();
}

// The names in a folder that start with `prefix`.
std::vector<std::string> Named(const fs::path& dir, const std::string& prefix) {
    // Directory order is unspecified, so the names are sorted; the same-second import test matches
    // them by position with the saves it expects. They are bare names, which callers join to the
    // folder again.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Nested(2) puts [[]] under "music". The brackets balance, so the text is valid JSON and its depth
// is what the parser has to stop at.
std::string Nested(int depth) {
    return R"({"format": "twinlane-progress", "version": 1, "values": {"music": )" + std::string(depth, '[') +
           std::string(depth, ']') + "}}";
}

// The `fresh` sets below give CollectedStars another value and leave out TWO_SAME_LANE_, so the
// old save, the new one and a mixture of both can be told apart.
const Values kOld = {{"CollectedStars", 5}, {"music", 1}, {"TWO_SAME_LANE_", 3}};

TEST(ProgressImport, HostileDocumentsAreRefusedInOneShortLineAndTheSaveStaysAsItWas) {
    testsupport::TempDir data, files;
    MakeSave(data.path(), kOld);
    // One snapshot serves all the cases, which share the folder. A case that changed the save
    // would therefore make the later ones fail too; look at the first failure.
    const std::string save = Bytes(data / "twinlane.db");

    // Nobody ever writes to this FIFO. A plain blocking open for reading would wait for a writer
    // and hang the test, so the refusal has to come without that wait.
    const fs::path fifo = files / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sparse = files / "sparse.json";
    {
        // 200 MB that take no room: refused for its size before a byte is read.
        std::ofstream(sparse) << Document(R"("CollectedStars": ")");
        // The short document's stream is already closed here, so the file is extended to 200 *
        // 2^20 = 209,715,200 bytes with a hole after the text.
        fs::resize_file(sparse, 200u << 20);
    }
    // The refusal must give this string's size, "(900000 bytes)", and still fit the 300-byte limit
    // checked below, so the text itself cannot be echoed.
    const std::string longText(900'000, 'x');

    struct Case {
        const char* what;
        std::string bytes;  // written to a file; empty: `path` is used as it is
        std::string path;
        // A fragment that must appear in the error line. It pins the reason, so a document refused
        // on other grounds fails its case.
        const char* says;
    };
    // Each document aims at one rule, so a new case should break just one as well. Range and
    // ownership are separate: SelectedCar 11 is outside 1 to 10, while SelectedCar 7 is in range
    // but refused because the file has Car_6 and no Car_7. Keys holding a line break or an escape
    // code are expected back in escaped form, which keeps the message on one line.
    const std::vector<Case> cases = {
        {"nesting 100 000 deep", Nested(100'000), "", "nests deeper than"},
        {"nesting 100 000 deep at the top", std::string(100'000, '[') + std::string(100'000, ']'), "",
         "nests deeper than"},
        {"a 900 KB string", Document(R"("CollectedStars": ")" + longText + "\""), "", "(900000 bytes)"},
        {"a 200 MB file", "", sparse.string(), "is larger than"},
        {"a duplicate key", Document(R"("music": 1, "music": 0)"), "",
         "\"music\" appears twice in \"values\""},
        {"a second \"values\"", Document(R"("music": 1}, "values": {"music": 0)"), "",
         "\"values\" appears twice at the top level"},
        {"a NUL byte", Document(R"("music": 1)") + std::string(1, '\0') + "{\"values\": 7}", "", "NUL byte"},
        {"a key with a line break", Document(R"("Car_1\nCar_2": 1)"), "", "\"Car_1\\nCar_2\" is not one"},
        {"a key with an escape code", Document(R"("\u001b[2J": 1)"), "", "\"\\x1b[2J\" is not one"},
        {"a key the game never saves", Document(R"("Money": 1)"), "", "\"Money\" is not one the game saves"},
        {"a negative count", Document(R"("CollectedStars": -3)"), "", "outside 0 to 1000000000"},
        {"a flag of 2", Document(R"("music": 2)"), "", "\"music\" is 2, outside 0 to 1"},
        {"a volume past 100 %", Document(R"("SoundVolume": 101)"), "",
         "\"SoundVolume\" is 101, outside 0 to 100"},
        {"a level 0", Document(R"("SINGLE_LANE_": 0)"), "", "\"SINGLE_LANE_\" is 0, outside 1 to"},
        {"a fraction", Document(R"("CollectedStars": 1.5)"), "", "is 1.5, not a whole number"},
        {"a huge number", Document(R"("CollectedStars": 99999999999999999999)"), "", "not a whole number"},
        {"an unbought car selected", Document(R"("SelectedCar": 7, "Car_6": 1)"), "",
         "\"SelectedCar\" is 7, a car the file does not own (\"Car_7\" is not 1)"},
        {"a car that does not exist", Document(R"("SelectedCar": 11)"), "", "outside 1 to 10"},
        {"an unbought road selected", Document(R"("SelectedTrackProp": 3)"), "", "(\"Road_3\" is not 1)"},
        {"level type 9", Document(R"("LastType": 9)"), "", "\"LastType\" is 9, outside 1 to 5"},
        {"level type 0", Document(R"("LastType": 0)"), "", "\"LastType\" is 0, outside 1 to 5"},
        {"a locked level type", Document(R"("LastType": 4, "levelType3": 1)"), "",
         "not unlocked (\"levelType4\" is not 1)"},
        {"an empty file", "", (files / "empty.json").string(), "it is empty"},
        {"text after the document", Document("") + " {}", "", "not valid JSON"},
        {"not UTF-8", Document("\"Car_\xff\": 1"), "", "not valid JSON"},
        {"a directory", "", files.str(), "is a directory"},
        {"a FIFO", "", fifo.string(), "is not a regular file"},
        {"/dev/zero", "", "/dev/zero", "is not a regular file"},
        {"a file that is not there", "", (files / "none.json").string(), "does not exist"},
    };
    // Opening the stream and letting it close creates the zero-byte file that the "an empty file"
    // case names by path.
    std::ofstream(files / "empty.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.path;
        // A case that has its own path is used untouched. The others share hostile.json, which is
        // truncated and rewritten each time, so nothing of an earlier document remains.
        if (path.empty()) {
            path = (files / "hostile.json").string();
            Write(path, c.bytes);
        }
        ProcessResult r = Twinlane({"--import-progress", path, "--data-dir", data.str()});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        // No signal ended the process, so it refused the input itself. This matters most for the
        // 100,000-deep documents, where unbounded recursion could exhaust the stack.
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 300);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.err.rfind("twinlane: cannot import ", 0), 0u) << r.err.substr(0, 300);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 300);
        EXPECT_EQ(Bytes(data / "twinlane.db"), save);
        // The trailing dot leaves out twinlane.db itself but catches both the "before-import-"
        // copies and the "importing-" files.
        EXPECT_EQ(Named(data.path(), "twinlane.db.").size(), 0u) << "nothing set aside, nothing left behind";
    }
    // What the game itself saves goes in: owned selections, an unlocked type, the starting items.
    Write(files / "good.json", Document(R"("SelectedCar": 7, "Car_7": 1, "Car_1": 1, "SelectedTrackProp": 1,
        "Road_0": 1, "LastType": 4, "levelType4": 1, "MIX_LANE_": 12, "Learning4": 1, "CollectedStars": 880)"));
    // The counterpart to the refusals: the same command accepts a document whose selections are
    // backed up, Car_7 for SelectedCar 7 and levelType4 for LastType 4. SelectedTrackProp 1 goes
    // in although the file lists Road_0 and no Road_1.
    ProcessResult good =
        Twinlane({"--import-progress", (files / "good.json").string(), "--data-dir", data.str()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // If the save cannot be read, the empty map yields 0 for the key, so the check fails as 0
    // against 7 instead of throwing.
    EXPECT_EQ(ReadSave(data / "twinlane.db").value_or(Values{})["SelectedCar"], 7);
}

TEST(ProgressImport, ImportsInTheSameSecondKeepEverySaveBeforeThem) {
    testsupport::TempDir data;
    MakeSave(data.path(), kOld);
    // before[i] is the save that import i + 1 replaces. After the loop the list holds kOld, then
    // 100, 200 and 300 stars: the first three must match the copies set aside and the last the
    // live save.
    std::vector<Values> before = {kOld};
    for (int i = 1; i <= 3; ++i) {
        const fs::path file = data / ("p" + std::to_string(i) + ".json");
        // The file holds a single key, and the live save must equal it exactly at the end, so an
        // import replaces the whole save and does not merge into it.
        Values v = {{"CollectedStars", 100 * i}};
        Write(file, ProgressFile(v));
        ProcessResult r = Twinlane({"--import-progress", file.string(), "--data-dir", data.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        before.push_back(v);
    }
    const std::vector<std::string> aside = Named(data.path(), "twinlane.db.before-import-");
    // Imports run back to back can fall within one second. Three names prove that no copy
    // overwrote another, and the count must hold before the loop indexes `before`.
    ASSERT_EQ(aside.size(), 3u);
    // Each copy is the save as it stood before its import; names sort by time.
    for (std::size_t i = 0; i < aside.size(); ++i)
        EXPECT_EQ(ReadSave(data / aside[i]), before[i]) << aside[i];
    EXPECT_EQ(ReadSave(data / "twinlane.db"), before.back());
}

TEST(ProgressExport, AnExportThatCannotBeWrittenSaysSoAndKeepsTheOlderOne) {
    testsupport::TempDir data, out;
    Values many = kOld;
    for (int i = 1; i <= 10; ++i) many["Car_" + std::to_string(i)] = 1;
    for (const char* k : {"TWO_OPPOSITE_LANE_", "SINGLE_LANE_", "MIX_LANE_", "DEFAULTER", "FourHourNotice",
                          "MoreChallangesNotice", "HeatOnStreet"})
        many[k] = 123456;
    for (int i = 1; i <= 40; ++i) many["Filler" + std::to_string(i)] = i;  // past 1 KiB
    MakeSave(data.path(), many);
    const fs::path older = out / "progress.json";
    // A marker text that is no real export, so any write to the older file shows up in the byte
    // comparison after each case.
    Write(older, "an older good export\n");

    struct Case {
        const char* what;
        std::string target;
        std::vector<std::string> shell;  // run through bash with this set up first
        const char* says;
    };
    const Case cases[] = {
        {"/dev/full", "/dev/full", {}, "not a regular file"},
        {"a directory", out.str(), {}, "is a directory"},
        {"a folder that is not there", (out / "none" / "p.json").string(), {}, "No such file"},
        // Past a file-size limit of 1 KiB the write fails part-way (the export is over 1 KiB).
        {"a write that fails part-way", older.string(), {"ulimit -f 1"}, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessResult r;
        if (c.shell.empty()) {
            r = Twinlane({"--export-progress", c.target, "--data-dir", data.str()});
        } else {
            // The words after the command string become $0, $1 and $2: the binary, the target and
            // the data folder. The quotes keep each path whole, and exec puts the binary in the
            // shell's place, so it inherits the limit and the exit code is its own.
            r = RunProcess("/bin/bash",
                           {"-c", c.shell[0] + "; exec \"$0\" --export-progress \"$1\" --data-dir \"$2\"",
                            TWINLANE_BINARY, c.target, data.str()},
                           {}, kEnv);
        }
        // Passing a file-size limit also raises SIGXFSZ, which kills a process by default. Exit
        // code 1 with "File too large" shows that the write came back as an error the program
        // could report.
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(Bytes(older), "an older good export\n");
        EXPECT_EQ(Named(out.path(), ".").size(), 0u) << "no half-written file is left behind";
    }
    // The same target without the limit now succeeds and replaces the older file. A size above
    // 1024 confirms that the limited run really had to fail part-way.
    ProcessResult ok = Twinlane({"--export-progress", older.string(), "--data-dir", data.str()});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_GT(Bytes(older).size(), 1024u);
    EXPECT_EQ(nlohmann::json::parse(Bytes(older))["values"].get<Values>(), many);
}

// The import's steps: 1 new save created, 2 its values written, 3 it is durable, 4 the old save
// settled, 5 the old save kept aside, 6 the swap, 7 the folder synced. A kill after any of them
// leaves the old save or the new one, whole; the next import and the next game go on from it.
TEST(ProgressImport, AKillAtEachStepLeavesTheOldSaveOrTheNewOneWhole) {
    const Values fresh = {{"CollectedStars", 880}, {"music", 0}, {"MIX_LANE_", 12}, {"Learning4", 1}};
    for (int step = 1; step <= 7; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        testsupport::TempDir data;
        MakeSave(data.path(), kOld);
        const fs::path file = data / "p.json";
        Write(file, ProgressFile(fresh));
        std::vector<std::string> env = kEnv;
        // The variable makes the import end in SIGKILL after the given step, as the signal check
        // below confirms. A killed process runs no cleanup, so the folder stays as that step left
        // it.
        env.push_back("TWINLANE_IMPORT_STOP_AFTER=" + std::to_string(step));
        ProcessResult r = Twinlane({"--import-progress", file.string(), "--data-dir", data.str()}, {}, env);
        ASSERT_EQ(r.signal, SIGKILL) << r.err;
        // Step 6 is the swap, so stops 1 to 5 must leave kOld, and 6 and 7 the new values.
        // ReadSave also demands that the file needs no rollback.
        EXPECT_EQ(ReadSave(data / "twinlane.db"), step < 6 ? kOld : fresh);
        // The early steps leave no copy, and then this loop checks nothing. A copy that does exist
        // must already be whole.
        for (const std::string& aside : Named(data.path(), "twinlane.db.before-import-"))
            EXPECT_EQ(ReadSave(data / aside), kOld) << aside;
        // The game reads what the file holds; a new import clears what the killed one left.
        ProcessResult game = Twinlane(ScriptArgs(data.path()), "prefs get CollectedStars\n");
        EXPECT_EQ(game.out, step < 6 ? "5\n" : "880\n") << game.err;
        ProcessResult again = Twinlane({"--import-progress", file.string(), "--data-dir", data.str()});
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(ReadSave(data / "twinlane.db"), fresh);
        EXPECT_EQ(Named(data.path(), "twinlane.db.importing-").size(), 0u);
        // The dash matches SQLite's side files, such as twinlane.db-journal, which the earlier
        // checks with a trailing dot do not see.
        EXPECT_EQ(Named(data.path(), "twinlane.db-").size(), 0u) << "no journal left beside the save";
    }
}

TEST(ProgressImport, AKillAtARandomMomentLeavesTheOldSaveOrTheNewOneWhole) {
    const Values fresh = {{"CollectedStars", 880}, {"music", 0}, {"MIX_LANE_", 12}};
    // How long an import takes here, to spread the kills over it.
    testsupport::TempDir timing;
    MakeSave(timing.path(), kOld);
    Write(timing / "p.json", ProgressFile(fresh));
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(
        Twinlane({"--import-progress", (timing / "p.json").string(), "--data-dir", timing.str()}).exitCode,
        0);
    // The time covers the whole process, start-up included, so some kills land before the import
    // has touched the folder.
    const long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began)
            .count();

    // The seed differs from run to run, so the kill moments do too. The trace below prints the
    // delay, which is what a failure has to be studied from.
    std::mt19937 rng(std::random_device{}());
    int old = 0, imported = 0;
    for (int kill = 0; kill < 20; ++kill) {
        testsupport::TempDir data;
        MakeSave(data.path(), kOld);
        Write(data / "p.json", ProgressFile(fresh));
        const long delay = std::uniform_int_distribution<long>(0, micros)(rng);
        SCOPED_TRACE("killed " + std::to_string(delay) + " us into an import of about " +
                     std::to_string(micros));
        // The test forks by itself so that it can kill the import at a moment of its choosing. The
        // child sends its output to /dev/null to keep the test log readable.
        pid_t pid = fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            testsupport::ExecChild(
                TWINLANE_BINARY, {"--import-progress", (data / "p.json").string(), "--data-dir", data.str()},
                kEnv);
        }
        // This must come before the kill: a failed fork returns -1, and kill(-1, SIGKILL) would go
        // to every process the user may signal.
        ASSERT_GT(pid, 0);
        // If the import finishes before the delay is over, the child stays a zombie until waitpid,
        // so its pid cannot have passed to another process. The wait also ensures that it is gone
        // before the save is read.
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::optional<Values> now = ReadSave(data / "twinlane.db");
        // A nullopt equals neither set, so a damaged save, or one that still needs a rollback,
        // fails here.
        ASSERT_TRUE(now == kOld || now == fresh);
        ++(now == kOld ? old : imported);
        for (const std::string& aside : Named(data.path(), "twinlane.db.before-import-"))
            EXPECT_EQ(ReadSave(data / aside), kOld) << aside;
    }
    // The split is printed and not checked, because it depends on chance and on the speed of the
    // machine.
    std::printf("20 random kills: %d left the old save, %d the new one\n", old, imported);
}

// A game killed in the middle of a large commit: the save's pages half overwritten, the journal
// that undoes them beside it, no process holding it.
void LeaveHotJournal(const fs::path& dir) {
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2((dir / "twinlane.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // With a cache of only 10 pages SQLite must spill changed pages into the database file
        // before any commit. BEGIN keeps all the inserts in one open transaction, so the journal
        // is still needed to undo them.
        sqlite3_exec(db, "PRAGMA cache_size=10; BEGIN", nullptr, nullptr, nullptr);
        // 500 keys of just over 1000 bytes each come to about 500 KB, far more than the small
        // cache holds. The number at the end keeps the keys distinct.
        const std::string pad(1000, 'k');
        for (int i = 0; i < 500; ++i) {
            const std::string sql = "INSERT INTO prefs VALUES('" + pad + std::to_string(i) + "', 1)";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        // Closing the connection would roll the transaction back and remove the journal. _exit
        // skips destructors and exit handlers, so both files stay as they are.
        _exit(0);  // no commit, no rollback
    }
    ::waitpid(pid, nullptr, 0);
}

TEST(ProgressTools, ASaveLeftMidCommitIsRolledBackBeforeItIsReadOrKept) {
    const Values fresh = {{"CollectedStars", 880}};
    for (const bool import : {false, true}) {
        SCOPED_TRACE(import ? "import" : "export");
        testsupport::TempDir data;
        MakeSave(data.path(), kOld);
        LeaveHotJournal(data.path());
        ASSERT_GT(fs::file_size(data / "twinlane.db-journal"), 0u);
        // Proves that the setup worked: the journal is hot, and a read-only connection cannot roll
        // it back. Without this check the rest could pass on an undamaged save.
        ASSERT_EQ(ReadSave(data / "twinlane.db"), std::nullopt) << "a reader alone cannot use it";
        const fs::path file = data / "p.json";
        if (!import) {
            ProcessResult r = Twinlane({"--export-progress", file.string(), "--data-dir", data.str()});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            // Equality with kOld also rules out the 500 long keys, so the export saw the state
            // before the unfinished transaction.
            EXPECT_EQ(nlohmann::json::parse(Bytes(file))["values"].get<Values>(), kOld);
            continue;
        }
        Write(file, ProgressFile(fresh));
        ProcessResult r = Twinlane({"--import-progress", file.string(), "--data-dir", data.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadSave(data / "twinlane.db"), fresh);
        const std::vector<std::string> aside = Named(data.path(), "twinlane.db.before-import-");
        ASSERT_EQ(aside.size(), 1u);
        // The copy opens read-only with the old values, so the rollback came before the old save
        // was set aside and the copy needs no journal.
        EXPECT_EQ(ReadSave(data / aside[0]), kOld) << "the old save is kept as the game would read it";
        EXPECT_FALSE(fs::exists(data / "twinlane.db-journal"));
    }
}

TEST(ProgressTools, ExportAndNotificationsReadWhileAGameHoldsTheFolderAndImportWaits) {
    testsupport::TempDir data, out;
    MakeSave(data.path(), kOld);
    ChildProcess game;
    ASSERT_TRUE(game.Start(TWINLANE_BINARY, ScriptArgs(data.path()), kEnv));
    // The reply proves that the game is up and has its save loaded. Without waiting for it, the
    // tools below could run before the game holds the folder.
    ASSERT_EQ(game.Ask("prefs get CollectedStars"), "5");

    const fs::path file = out / "p.json";
    ProcessResult notes = Twinlane({"--notifications", "--data-dir", data.str()});
    EXPECT_EQ(notes.exitCode, 0) << notes.err;
    // Exports while the game goes on writing: each reads a whole, recent state.
    for (int i = 1; i <= 20; ++i) {
        ASSERT_EQ(game.Ask("prefs set CollectedStars " + std::to_string(100 + i)), "ok");
        ProcessResult r = Twinlane({"--export-progress", file.string(), "--data-dir", data.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const int stars = nlohmann::json::parse(Bytes(file))["values"]["CollectedStars"].get<int>();
        // The file may lag behind the game, so an export may show the first value or any set so
        // far: for i = 3 that is 5, 101, 102 or 103. A value not yet set would be wrong.
        EXPECT_TRUE(stars == 5 || (stars > 100 && stars <= 100 + i)) << stars;
    }
    Write(file, ProgressFile({{"CollectedStars", 1}}));
    ProcessResult import = Twinlane({"--import-progress", file.string(), "--data-dir", data.str()});
    // The document is valid, so the folder in use is the reason for the refusal. The import ends
    // at once with code 3, where a bad document gives 2.
    EXPECT_EQ(import.exitCode, 3) << import.err;
    EXPECT_EQ(Lines(import.err).size(), 1u) << import.err;
    EXPECT_NE(import.err.find("is in use by twinlane --headless --script"), std::string::npos) << import.err;

    // 120 is 100 + 20, the last value set. The refused import's 1 has reached neither the running
    // game nor, once it has quit, the save file.
    EXPECT_EQ(game.Ask("prefs get CollectedStars"), "120");
    EXPECT_EQ(game.Ask("quit"), "ok");
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_EQ(ReadSave(data / "twinlane.db").value_or(Values{})["CollectedStars"], 120);
    EXPECT_EQ(Named(data.path(), "twinlane.db.").size(), 0u);
}

}  // namespace
