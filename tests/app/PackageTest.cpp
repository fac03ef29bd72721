// The Debian package as a user gets it, the store listing, the icons, the manual page, and the
// folders the game writes to. `make package-test` installs the package for real; these run
// without changing the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/Paths.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The binary's folder doubles as the build folder: the packaging config, the store listing and the
// compressed manual page are read from it.
const fs::path kBuild = fs::path(TWINLANE_BINARY).parent_path();
const fs::path kSource = fs::path(TWINLANE_SOURCE_ASSETS).parent_path();
// SDL's offscreen and dummy drivers let the game run on a machine with no screen or sound device.
const std::vector<std::string> kHeadlessEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// expectation in the caller, not as an exception.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Going through env finds the tool on the PATH. When it is not installed, env itself exits with
// 127, so the callers' exit code checks fail.
testsupport::ProcessResult Tool(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> all = {name};
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::RunProcess("/usr/bin/env", all);
}

// Width and height from a PNG's header chunk; 0 x 0 when it is no PNG.
std::pair<int, int> PngSize(const fs::path& p) {
    const std::string bytes = ReadFile(p);
    // 24 bytes are the 8-byte signature, the chunk's length and type, then width and height at 4
    // bytes each. The size test comes first, so the reads below stay inside the string.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](std::size_t at) {
        int v = 0;
        // Most significant byte first: 0, 0, 1, 0 gives 256. The cast matters for a size such as
        // 128, whose byte 0x80 would be negative as a signed char and fill the upper bits with
        // ones.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// Each long option --help lists, as it lists them.
std::set<std::string> HelpOptions(const std::string& help) {
    std::set<std::string> options;
    // The first group wants a line start, space or comma before the dashes; the second is the
    // option alone. From "--data-dir DIR" it takes "--data-dir", as capitals do not match.
    const std::regex option("(^|[ ,])(--[a-z][a-z-]*)");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
        options.insert((*it)[2].str());
    return options;
}

TEST(Package, UnpacksIntoAnyFolderAndThePackagedGamePlaysFromThere) {
    testsupport::TempDir out;
    const testsupport::ProcessResult pack =
        Tool("cpack", {"-G", "DEB", "--config", (kBuild / "CPackConfig.cmake").string(), "-B", out.str()});
    ASSERT_EQ(pack.exitCode, 0) << pack.out << pack.err;
    const fs::path deb = out / ("twinlane_" + std::string(TWINLANE_VERSION) + "_amd64.deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << pack.out;
    const fs::path ddeb = out / ("twinlane-dbgsym_" + std::string(TWINLANE_VERSION) + "_amd64.ddeb");
    ASSERT_TRUE(fs::is_regular_file(ddeb)) << pack.out;

    auto field = [&](const char* name) {
        std::string value = Tool("dpkg-deb", {"--field", deb.string(), name}).out;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    };
    EXPECT_EQ(field("Package"), "twinlane");
    EXPECT_EQ(field("Version"), TWINLANE_VERSION);
    EXPECT_EQ(field("Section"), "games");
    // Debian's tools show the long description in lines of at most 80 characters.
    const std::string description = field("Description");
    EXPECT_NE(description.find("two cars at once"), std::string::npos);
    std::istringstream lines(description);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    // Computed from the binary, plus the fonts it opens by path.
    const std::string depends = field("Depends");
    for (const char* package : {"libc6 (", "libsdl2-2.0-0 (", "libsdl2-ttf-2.0-0 (", "libpng16-16 (",
                                "libsqlite3-0 (", "libbox2d2 (", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
    // The game mixes its own sound and writes its own PNGs: neither library comes with it.
    for (const char* package : {"libsdl2-mixer", "libsdl2-image"})
        EXPECT_EQ(depends.find(package), std::string::npos) << package << " in " << depends;

    const fs::path root = out / "root";
    const testsupport::ProcessResult unpack = Tool("dpkg-deb", {"-x", deb.string(), root.string()});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err;
    const fs::path usr = root / "usr";
    for (const char* file :
         {"games/twinlane", "share/twinlane/assets/LevelData_1.csv", "share/twinlane/assets/LevelData_2.csv",
          "share/applications/twinlane.desktop", "share/metainfo/com.twinlane.game.metainfo.xml",
          "share/man/man6/twinlane.6.gz", "share/icons/hicolor/scalable/apps/twinlane.svg",
          "share/doc/twinlane/copyright", "share/doc/twinlane/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
    // The store listing's screenshots, for a software centre that cannot fetch them.
    for (const char* shot : {"menu.png", "level.png", "level_end.png", "shop.png"})
        EXPECT_EQ(ReadFile(usr / "share/doc/twinlane/screenshots" / shot),
                  ReadFile(kSource / "docs/screenshots" / shot))
            << shot;
    // The changelog names this version, dated by its release.
    const testsupport::ProcessResult changelog =
        Tool("gzip", {"-dc", (usr / "share/doc/twinlane/changelog.gz").string()});
    EXPECT_EQ(changelog.out.rfind("twinlane (" + std::string(TWINLANE_VERSION) + ") ", 0), 0u)
        << changelog.out;

    // The symbols are in the debug package, under the binary's build id; the game is stripped
    // and links to them.
    const fs::path symbols = out / "symbols";
    ASSERT_EQ(Tool("dpkg-deb", {"-x", ddeb.string(), symbols.string()}).exitCode, 0);
    const std::string notes = Tool("readelf", {"-n", (usr / "games/twinlane").string()}).out;
    std::smatch id;
    ASSERT_TRUE(std::regex_search(notes, id, std::regex("Build ID: ([0-9a-f]{2})([0-9a-f]+)"))) << notes;
    const fs::path debugFile = symbols / "usr/lib/debug/.build-id" / id[1].str() / (id[2].str() + ".debug");
    EXPECT_TRUE(fs::is_regular_file(debugFile)) << debugFile;
    const std::string sections = Tool("readelf", {"-S", "-W", (usr / "games/twinlane").string()}).out;
    EXPECT_NE(sections.find(".gnu_debuglink"), std::string::npos);
    EXPECT_EQ(sections.find(".debug_info"), std::string::npos);
    EXPECT_EQ(sections.find(".comment"), std::string::npos);
    // Neither the game nor its symbols know where they were built. (A sanitizer build writes the
    // source paths of its globals into the binary, past any prefix map; no package is made that way.)
#ifndef __SANITIZE_ADDRESS__
    for (const fs::path& built : {usr / "games/twinlane", debugFile})
        EXPECT_EQ(ReadFile(built).find(kSource.string()), std::string::npos) << built;
#endif
    for (int size : {48, 64, 128, 256, 512}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(usr / "share/icons/hicolor" / dir / "apps/twinlane.png"),
                  std::make_pair(size, size))
            << dir;
    }

    // The packaged binary, run from the scratch folder, answers the driver and plays a level from
    // its own tables.
    testsupport::TempDir data;
    const std::string bin = (usr / "games/twinlane").string();
    const testsupport::ProcessResult play = testsupport::RunProcess(
        bin, {"--headless", "--script", "-", "--data-dir", data.str(), "--seed", "1"},
        "seconds 1\npress PressPlay\nseconds 6\nget GameplayManager.isPlaying\nlog\nquit\n", kHeadlessEnv);
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(play.out.rfind("ok\nok\nok\ntrue\n", 0), 0u) << play.out;
    EXPECT_NE(play.out.find("LEVEL : 1 CAR SPEED"), std::string::npos) << play.out;

    // Those tables, not the source tree's: a broken packaged table is named in the log.
    const fs::path table = fs::weakly_canonical(usr / "share/twinlane/assets/LevelData_1.csv");
    std::ofstream(table) << "not,a,level,table\n";
    const testsupport::ProcessResult broken = testsupport::RunProcess(
        bin, {"--headless", "--script", "-", "--data-dir", data.str()}, "frames 2\nlog\n", kHeadlessEnv);
    EXPECT_NE(broken.out.find(table.string()), std::string::npos) << broken.out;
}

TEST(Package, TheStoreListingAndTheDesktopEntryPassTheirValidators) {
    const fs::path metainfo = kBuild / "desktop/com.twinlane.game.metainfo.xml";
    // With no addresses set the listing names none, so it is valid whether the validator may
    // fetch or not.
    for (bool net : {false, true}) {
        SCOPED_TRACE(net ? "with the network" : "without the network");
        std::vector<std::string> args = {"validate"};
        if (!net) args.push_back("--no-net");
        args.push_back(metainfo.string());
        const testsupport::ProcessResult listing = Tool("appstreamcli", args);
        EXPECT_EQ(listing.exitCode, 0) << listing.out << listing.err;
    }
    const testsupport::ProcessResult entry =
        Tool("desktop-file-validate", {(kSource / "app/desktop/twinlane.desktop").string()});
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "") << "no warnings either";

    // The listing launches the entry that is installed and releases this version; it names no
    // address that leads nowhere (no homepage or screenshot address is set in this build).
    const std::string xml = ReadFile(metainfo);
    EXPECT_NE(xml.find("<launchable type=\"desktop-id\">twinlane.desktop</launchable>"), std::string::npos);
    EXPECT_NE(xml.find("<release version=\"" + std::string(TWINLANE_VERSION) + "\""), std::string::npos);
    for (const char* placeholder : {".invalid", "play.google.com", "@"})
        EXPECT_EQ(xml.find(placeholder), std::string::npos) << placeholder;
}

TEST(Package, TheManualPageListsEveryOptionOfTheHelp) {
    const testsupport::ProcessResult help = testsupport::RunProcess(TWINLANE_BINARY, {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const testsupport::ProcessResult page = Tool("gzip", {"-dc", (kBuild / "man/twinlane.6.gz").string()});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    // The page's source writes a hyphen as \-, so "\-\-data\-dir" has to become "--data-dir"
    // before the options can be found in it.
    const std::string text = std::regex_replace(page.out, std::regex(R"(\\-)"), "-");
    EXPECT_NE(text.find(".TH TWINLANE \"6\""), std::string::npos) << "section 6, games";
    const std::set<std::string> options = HelpOptions(help.out);
    // Guards the loop below, which would pass without checking anything if no option were
    // recognised.
    EXPECT_GE(options.size(), 10u) << help.out;
    for (const std::string& option : options) EXPECT_NE(text.find(option), std::string::npos) << option;
}

// Where a copy of the game finds its level tables: share/twinlane/assets beside its bin/ or
// games/ folder, or in a build tree the source tree's; a copy anywhere else reads neither (it
// once read the source tree's, wherever it was put). --version --verbose says which.
TEST(Folders, TheAssetsAreFoundBesideTheExecutableOrThroughTheBuildTreeOnly) {
    struct Case {
        const char* name;
        const char* binary;    // where the copy goes, under a scratch folder
        const char* assets;    // a copy of the tables there, or nullptr
        bool marker;           // the build tree's file naming the source assets beside it
        std::string expected;  // the "assets:" line, with {} for the scratch folder
    };
    const std::string source = fs::weakly_canonical(kSource / "assets").string();
    const std::string builtBy = "the source tree's, named by the build tree's twinlane-source-assets.txt";
    const std::vector<Case> cases = {
        {"installed in games/", "usr/games/twinlane", "usr/share/twinlane/assets", false,
         "assets: {}/usr/share/twinlane/assets (installed beside the executable)"},
        {"installed in bin/", "opt/bin/twinlane", "opt/share/twinlane/assets", false,
         "assets: {}/opt/share/twinlane/assets (installed beside the executable)"},
        {"a build tree", "build/twinlane", nullptr, true, "assets: " + source + " (" + builtBy + ")"},
        {"installed beats the build tree's file", "usr/games/twinlane", "usr/share/twinlane/assets", true,
         "assets: {}/usr/share/twinlane/assets (installed beside the executable)"},
        {"a share folder beside another folder", "somewhere/twinlane", "share/twinlane/assets", false,
         "assets: none found"},
        {"a lone copy", "twinlane", nullptr, false, "assets: none found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        const std::string top = fs::weakly_canonical(root.path()).string();
        const fs::path bin = root / c.binary;
        fs::create_directories(bin.parent_path());
        std::error_code ec;
        fs::create_hard_link(TWINLANE_BINARY, bin, ec);
        if (ec) fs::copy_file(TWINLANE_BINARY, bin);
        if (c.assets != nullptr) {
            fs::create_directories(root / c.assets);
            fs::copy(kSource / "assets", root / c.assets, fs::copy_options::recursive);
        }
        if (c.marker) std::ofstream(bin.parent_path() / "twinlane-source-assets.txt") << source << "\n";
        const testsupport::ProcessResult version =
            testsupport::RunProcess(bin.string(), {"--version", "--verbose"});
        EXPECT_EQ(version.exitCode, 0) << version.err;
        const std::string expected = std::regex_replace(c.expected, std::regex("\\{\\}"), top);
        EXPECT_EQ(version.out, "twinlane " + std::string(TWINLANE_VERSION) + "\n" + expected + "\n");
        if (c.expected == "assets: none found") {
            // One line says where the game looked, and the source tree is not among them.
            EXPECT_NE(version.err.find("no assets folder found"), std::string::npos) << version.err;
            EXPECT_EQ(version.err.find(source), std::string::npos) << version.err;
        }
    }
}

// Saves go to the XDG data folder (else ~/.local/share), rebuildable files to the XDG cache
// folder (else ~/.cache); nothing else is written under the home folder.
TEST(Folders, TheSaveAndTheCacheFollowTheXdgVariables) {
    struct Case {
        const char* name;
        bool xdg;
    };
    for (const Case& c : {Case{"XDG variables set", true}, Case{"XDG variables unset", false}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir home;
        const fs::path dataHome = c.xdg ? home / "xdg-data" : home / ".local/share";
        const fs::path cacheHome = c.xdg ? home / "xdg-cache" : home / ".cache";
        // env takes its -u options first, then assignments, then the command. Removing both
        // variables keeps the tester's own settings out of the unset case; the set case adds them
        // back with scratch paths.
        std::vector<std::string> args = {"-u", "XDG_DATA_HOME", "-u", "XDG_CACHE_HOME", "HOME=" + home.str()};
        if (c.xdg) {
            args.push_back("XDG_DATA_HOME=" + dataHome.string());
            args.push_back("XDG_CACHE_HOME=" + cacheHome.string());
        }
        for (const std::string& e : kHeadlessEnv) args.push_back(e);
        // No --data-dir here: the game has to work out the folder from the environment.
        args.insert(args.end(), {TWINLANE_BINARY, "--headless", "--script", "-"});
        const testsupport::ProcessResult run =
            testsupport::RunProcess("/usr/bin/env", args, "prefs set CollectedStars 7\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const fs::path save = dataHome / "TwinLane/TwinLane/twinlane.db";
        EXPECT_TRUE(fs::is_regular_file(save)) << save;
        // Both data folders lie under the scratch home, so one walk covers either case. This run
        // may leave files in the save folder only; even a cache file would fail.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(home.path())) {
            if (!e.is_regular_file()) continue;
            const std::string path = e.path().string();
            // The trailing slash in the prefix keeps a sibling whose name merely starts the same
            // from passing.
            EXPECT_EQ(path.rfind((dataHome / "TwinLane/TwinLane/").string(), 0), 0u) << path << " outside";
        }

        // UserCacheDir runs inside the test process, so from here on the test's own environment is
        // changed and must be put back.
        const char* oldHome = std::getenv("HOME");
        const char* oldCache = std::getenv("XDG_CACHE_HOME");
        // Copied because setenv may invalidate what getenv returned. The old pointers serve
        // afterwards only to tell unset from set.
        const std::string keepHome = oldHome ? oldHome : "", keepCache = oldCache ? oldCache : "";
        setenv("HOME", home.str().c_str(), 1);
        if (c.xdg)
            setenv("XDG_CACHE_HOME", cacheHome.string().c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        EXPECT_EQ(app::UserCacheDir(), (cacheHome / "TwinLane/TwinLane/").string());
        // A relative XDG folder is no folder: the home's default is used.
        setenv("XDG_CACHE_HOME", "relative/cache", 1);
        EXPECT_EQ(app::UserCacheDir(), (home / ".cache/TwinLane/TwinLane/").string());
        // A variable that was unset is removed again, not left empty. The checks above are
        // EXPECTs, which do not return early, so a failure still reaches this restore.
        oldHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
        oldCache ? setenv("XDG_CACHE_HOME", keepCache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
