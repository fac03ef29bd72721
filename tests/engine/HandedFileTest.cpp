/*
 * Exercises the reader for files given to the program from outside: it returns the whole content
 * within a byte cap, or nothing plus a one-line reason. The refusals cover paths that could block,
 * never end, or fill memory if they were simply opened and read.
 */
#include "engine/HandedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class HandedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of one another's folder.
        dir = fs::temp_directory_path() / ("handed-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HandedFileTest, ReadsARegularFileWithinTheCap) {
    std::ofstream(dir / "ok") << "hello";
    std::string why;
    // The cap is inclusive: "hello" is exactly 5 bytes, while the 6-byte file in the next test is
    // refused.
    auto bytes = engine::ReadHandedFile((dir / "ok").string(), 5, why);
    ASSERT_TRUE(bytes) << why;
    EXPECT_EQ(*bytes, "hello");
}

TEST_F(HandedFileTest, RefusesWhatIsNotASmallRegularFile) {
    fs::create_directory(dir / "folder");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Each link points at the other, so resolving either one has no end.
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    { std::ofstream big(dir / "sparse"); }
    fs::resize_file(dir / "sparse", 3ull << 30);  // 3 GiB of nothing: refused before reading
    std::ofstream(dir / "six") << "123456";

    struct Case {
        fs::path path;
        const char* why;
    } cases[] = {
        {dir / "folder", "is a directory"},           {dir / "fifo", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},       {"/dev/urandom", "is not a regular file"},
        {dir / "loop-a", "a loop of symbolic links"}, {dir / "missing", "does not exist"},
        {dir / "sparse", "is larger than 5 bytes"},   {dir / "six", "is larger than 5 bytes"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(engine::ReadHandedFile(c.path.string(), 5, why)) << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

TEST_F(HandedFileTest, RefusesAnUnreadableFile) {
    // Root bypasses permission bits, so the refusal could not be provoked.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    std::ofstream(dir / "locked") << "x";
    fs::permissions(dir / "locked", fs::perms::none);
    std::string why;
    EXPECT_FALSE(engine::ReadHandedFile((dir / "locked").string(), 100, why));
    EXPECT_NE(why.find("permission denied"), std::string::npos) << why;
}

}  // namespace
