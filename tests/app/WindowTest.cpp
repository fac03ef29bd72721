// The real window under Xvfb: a real mouse drag sent with xdotool reaches the game as a swipe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(std::string(path ? path : "") + ":/usr/bin:/usr/local/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// An X server of our own on a free display, stopped with the test.
class Xvfb {
public:
    bool Start(const std::string& program) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            std::string fd = std::to_string(fds[1]);
            execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1100x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(RealWindow, AMouseDragWithXdotoolIsReadAsASwipe) {
    std::string xvfb = FindProgram("Xvfb");
    std::string xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps installs both)";

    Xvfb server;
    ASSERT_TRUE(server.Start(xvfb)) << "Xvfb did not start";
    std::string display = "DISPLAY=" + server.display();
    testsupport::TempDir data;

    testsupport::ChildProcess game;
    ASSERT_TRUE(game.Start(TWINLANE_BINARY, {"--script", "-", "--data-dir", data.str(), "--seed", "1"},
                           {display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}));
    ASSERT_EQ(game.Ask("frames 10"), "ok") << "the window did not come up";
    ASSERT_EQ(game.Ask("get TouchScript.swipeRight"), "false");

    testsupport::ProcessResult found = testsupport::RunProcess(
        "/usr/bin/timeout", {"10", xdotool, "search", "--sync", "--name", "^Twin Lane$"}, {}, {display});
    ASSERT_EQ(found.exitCode, 0) << "no window titled Twin Lane: " << found.err;
    std::string window = testsupport::Lines(found.out).at(0);

    // A drag from the middle of the 540 x 960 window, 120 window pixels (240 reference pixels)
    // to the right, as a hand on a mouse would do it.
    testsupport::ProcessResult drag = testsupport::RunProcess(
        xdotool,
        {"mousemove", "--window",  window,     "270",  "480",       "mousedown", "1",       "mousemove",
         "--window",  window,      "310",      "480",  "mousemove", "--window",  window,    "350",
         "480",       "mousemove", "--window", window, "390",       "480",       "mouseup", "1"},
        {}, {display});
    ASSERT_EQ(drag.exitCode, 0) << drag.err;

    // The swipe flag is up for exactly one frame; step frame by frame until it shows.
    bool swiped = false;
    for (int frame = 0; frame < 240 && !swiped; ++frame) {
        ASSERT_EQ(game.Ask("frames 1"), "ok");
        swiped = game.Ask("get TouchScript.swipeRight") == "true";
    }
    EXPECT_TRUE(swiped) << "the game never saw the drag as a right swipe";
    EXPECT_EQ(game.Ask("quit"), "ok");
    EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
