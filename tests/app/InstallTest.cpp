// `cmake --install` into a scratch prefix: the binary (PREFIX/games), its assets, the desktop
// entry and the icon land where desktops look for them, and the installed game reads the
// installed assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Install, PutsTheGameWhereDesktopsFindItAndTheGameFindsItsAssets) {
    if (access("/usr/bin/cmake", X_OK) != 0 && access("/usr/local/bin/cmake", X_OK) != 0)
        GTEST_SKIP() << "cmake is not installed";
    testsupport::TempDir prefix;
    fs::path build = fs::path(TWINLANE_BINARY).parent_path();
    testsupport::ProcessResult install = testsupport::RunProcess(
        "/usr/bin/env", {"cmake", "--install", build.string(), "--prefix", prefix.str()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    fs::path root = prefix.path();
    for (const char* file :
         {"games/twinlane", "share/twinlane/assets/LevelData_1.csv", "share/twinlane/assets/LevelData_2.csv",
          "share/applications/twinlane.desktop", "share/icons/hicolor/scalable/apps/twinlane.svg"})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    std::string entry = ReadFile(root / "share/applications/twinlane.desktop");
    for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nName=Twin Lane\n",
                             "\nExec=twinlane\n", "\nIcon=twinlane\n", "Categories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    EXPECT_NE(ReadFile(root / "share/icons/hicolor/scalable/apps/twinlane.svg").find("<svg"),
              std::string::npos);

    // A broken installed table shows which copy the game read: the installed one, not the source tree's.
    fs::path table = root / "share/twinlane/assets/LevelData_1.csv";
    std::ofstream(table) << "not,a,level,table\n";
    testsupport::TempDir data;
    testsupport::ProcessResult run = testsupport::RunProcess(
        (root / "games/twinlane").string(), {"--headless", "--script", "-", "--data-dir", data.str()},
        "frames 2\nlog\n", {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(fs::weakly_canonical(table).string()), std::string::npos) << run.out;
}

}  // namespace
