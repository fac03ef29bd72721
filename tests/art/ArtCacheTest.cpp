// Painted pictures kept between runs: a later book takes them from the folder the same to the
// bit; a damaged, cut or misplaced file is never trusted (the job is painted again and the file
// written anew); a folder that cannot be written only means painting; files of another build go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "scene/ArtBook.h"
#include "scene/AssetIndex.h"
#include "scene/art/ArtCatalogue.h"
#include "scene/art/SpriteNames.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace sprites = scene::sprites;

// A plain job (the road) and a composed one (the logo, read from others).
const std::vector<std::string_view> kWanted = {sprites::kRoadTile, sprites::kLogo};

// Each call builds its own ArtBook, so pictures held in memory by an earlier call cannot answer a
// later one; the folder is all that two calls with the same dir share.
std::vector<engine::SpriteData> TakeWith(const std::string& dir, size_t* fromCache = nullptr) {
    scene::art::ArtBook book;
    book.SetCacheDir(dir);
    std::vector<engine::SpriteData> out = book.Take(kWanted);
    // Read after Take, and from a new book, so the count covers this one Take alone.
    if (fromCache) *fromCache = book.JobsFromCache();
    // ExpectSame compares index by index, so both sides need one order whatever order Take
    // returns.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

void ExpectSame(const std::vector<engine::SpriteData>& a, const std::vector<engine::SpriteData>& b) {
    // Keeps b[i] in range below. A failed ASSERT leaves only this helper; the calling test runs
    // on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].pixelsPerUnit, b[i].pixelsPerUnit) << a[i].name;
        EXPECT_EQ(a[i].pivot, b[i].pivot) << a[i].name;
        // Compared as a single condition, so a failure names the sprite instead of printing pixel
        // buffers.
        EXPECT_TRUE(a[i].image.w == b[i].image.w && a[i].image.h == b[i].image.h &&
                    a[i].image.rgba == b[i].image.rgba)
            << a[i].name;
    }
}

std::vector<fs::path> Files(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    // directory_iterator promises no order; sorting makes the pairing of files by index
    // repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// Whole files only: one being written is still under its temporary name.
size_t Kept(const fs::path& dir) {
    size_t n = 0;
    for (const fs::path& f : Files(dir)) n += f.extension() == ".px";
    return n;
}

TEST(ArtCache, ALaterRunTakesThePicturesFromTheFolderTheSameToTheBit) {
    testsupport::TempDir dir;
    const std::vector<engine::SpriteData> painted = TakeWith("");
    // 99 is a count no check here expects, so an output that was never written fails the test.
    size_t fromCache = 99;
    // The folder is empty at this point, so this run paints and fills it; the second call below is
    // the one that reads it back.
    ExpectSame(TakeWith(dir.str(), &fromCache), painted);
    EXPECT_EQ(fromCache, 0u);
    EXPECT_FALSE(Files(dir.path()).empty());
    ExpectSame(TakeWith(dir.str(), &fromCache), painted);
    EXPECT_EQ(fromCache, 2u) << "both jobs from the folder";
}

TEST(ArtCache, ADamagedFileIsPaintedAgainAndWrittenAnew) {
    const std::vector<engine::SpriteData> painted = TakeWith("");
    struct Case {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& other)> damage;
    };
    const Case cases[] = {
        {"a pixel changed",
         [](const fs::path& f, const fs::path&) {
             // Opening with in and out together does not truncate, so put replaces one byte in the
             // middle and the file keeps its size.
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             s.seekp(std::streamoff(fs::file_size(f) / 2));
             s.put('\x5a');
         }},
        {"cut short", [](const fs::path& f, const fs::path&) { fs::resize_file(f, fs::file_size(f) - 100); }},
        {"empty", [](const fs::path& f, const fs::path&) { fs::resize_file(f, 0); }},
        {"another job's file in its place",
         [](const fs::path& f, const fs::path& other) {
             // The file already exists, and copy_file reports an error on an existing target
             // unless told to overwrite.
             fs::copy_file(other, f, fs::copy_options::overwrite_existing);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        TakeWith(dir.str());
        const std::vector<fs::path> files = Files(dir.path());
        // With fewer than two files the wrapped index below would hand a file to itself as the
        // other one.
        ASSERT_GE(files.size(), 2u);
        for (size_t i = 0; i < files.size(); ++i) c.damage(files[i], files[(i + 1) % files.size()]);
        size_t fromCache = 99;
        ExpectSame(TakeWith(dir.str(), &fromCache), painted);
        EXPECT_EQ(fromCache, 0u) << "nothing damaged is trusted";
        // The run above painted from damaged files; this one finds 2 jobs in the folder only if
        // that run also replaced them.
        ExpectSame(TakeWith(dir.str(), &fromCache), painted);
        EXPECT_EQ(fromCache, 2u) << "the files were written anew";
    }
}

TEST(ArtCache, AFolderThatCannotBeWrittenOnlyMeansPainting) {
    testsupport::TempDir dir;
    // A regular file under that name blocks the folder even for root, whom permission bits would
    // not stop.
    std::ofstream(dir / "art") << "a file where the folder would be";
    size_t fromCache = 99;
    ExpectSame(TakeWith((dir / "art").string(), &fromCache), TakeWith(""));
    EXPECT_EQ(fromCache, 0u);
}

// Whether this start has to paint or finds every picture kept, another build's files go, and
// only files: a folder or a link someone put there is not followed into.
TEST(ArtCache, FilesOfAnotherBuildAreRemovedOnTheFirstUseOfTheFolder) {
    for (const bool keptAlready : {false, true}) {
        SCOPED_TRACE(keptAlready ? "a start that finds every picture kept" : "a start that paints");
        testsupport::TempDir dir, elsewhere;
        // This call already uses up the sweep for the folder's plain spelling, which is why the
        // path is spelled differently for the call under test.
        if (keptAlready) TakeWith(dir.str());
        std::ofstream(dir / "0123456789abcdef-3.px") << "pictures an older build painted";
        std::ofstream(elsewhere / "keep.txt") << "not the cache's";
        fs::create_directory_symlink(elsewhere.path(), dir / "0123456789abcdef-4.px");
        // A new process would sweep again; this one does once per folder, so look at a fresh name.
        const fs::path folder = dir.path() / (keptAlready ? "." : "./.");
        size_t fromCache = 99;
        TakeWith(folder.string(), &fromCache);
        EXPECT_EQ(fromCache, keptAlready ? 2u : 0u);
        EXPECT_FALSE(fs::exists(dir / "0123456789abcdef-3.px"));
        // symlink_status looks at the link itself; exists on the bare path would follow it and
        // report a dangling link as gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "0123456789abcdef-4.px"))) << "the link goes";
        EXPECT_TRUE(fs::exists(elsewhere / "keep.txt")) << "what it pointed to stays";
        // The planted names end in .px too, so the checks above show that those went; this one
        // shows that nothing with another ending, such as a temporary file, is left.
        EXPECT_EQ(Kept(dir.path()), Files(dir.path()).size()) << "only this build's files are left";
        EXPECT_GE(Kept(dir.path()), 2u);
    }
}

// Whatever is planted under a job's name is neither followed, waited on nor mapped beyond what the
// job's pictures take: the job is painted again and its file written anew in its place.
TEST(ArtCache, APlantedFileIsNeverFollowedWaitedOnOrMappedWhole) {
    const std::vector<engine::SpriteData> painted = TakeWith("");
    testsupport::TempDir elsewhere;
    const fs::path sparse = elsewhere / "sparse";
    {
        // The unnamed stream closes at the end of this statement, so the byte is in the file
        // before the resize.
        std::ofstream(sparse) << "x";
        // The ull matters: 2 << 30 is 2147483648, one more than a 32-bit int can hold.
        fs::resize_file(sparse, 2ull << 30);  // 2 GiB, no blocks behind them
    }
    struct Case {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& copy)> plant;
        // False only for the folder: a rename cannot put a file over a directory, so the name
        // stays taken and the next run paints again.
        bool writtenAnew;
    };
    // Opening a FIFO for a plain read blocks until a writer comes, and none does here, so code
    // that waited on it would hang the test rather than fail a check.
    const Case cases[] = {
        {"a link to a 2 GiB sparse file",
         [&](const fs::path& f, const fs::path&) { fs::create_symlink(sparse, f); }, true},
        {"a link to a good copy",
         [](const fs::path& f, const fs::path& copy) { fs::create_symlink(copy, f); }, true},
        {"a FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, true},
        {"a good file grown sparse to 2 GiB",
         [](const fs::path& f, const fs::path& copy) {
             // The content starts out valid and only the length is wrong.
             fs::copy_file(copy, f);
             fs::resize_file(f, 2ull << 30);
         },
         true},
        {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir, copies;
        TakeWith(dir.str());
        // Files returns a finished list, so removing and planting entries inside the loop does not
        // disturb the iteration.
        for (const fs::path& f : Files(dir.path())) {
            const fs::path copy = copies / f.filename();
            fs::copy_file(f, copy);
            // The name must be free first: making a link, a FIFO or a folder, or copying without
            // the overwrite option, fails on an existing file.
            fs::remove(f);
            c.plant(f, copy);
        }
        size_t fromCache = 99;
        ExpectSame(TakeWith(dir.str(), &fromCache), painted);
        EXPECT_EQ(fromCache, 0u) << "nothing planted is trusted";
        ExpectSame(TakeWith(dir.str(), &fromCache), painted);
        EXPECT_EQ(fromCache, c.writtenAnew ? 2u : 0u);
        EXPECT_EQ(fs::file_size(sparse), 2ull << 30) << "a link's target is left alone";
        // Truncating through a link would leave its copy at 0 bytes.
        for (const fs::path& f : Files(copies.path())) EXPECT_NE(fs::file_size(f), 0u);
    }
}

TEST(ArtCache, AfterTheFirstFrameEveryPictureNotKeptYetIsPaintedIntoTheFolder) {
    testsupport::TempDir dir;
    const size_t jobs = scene::index::PlainJobs() + scene::index::ComposedJobs();
    {
        scene::art::ArtBook book;
        book.SetCacheDir(dir.str());
        book.FillCacheAhead();
        // The fill may still be running when FillCacheAhead returns, so counting files before this
        // wait would be a race.
        book.WaitForCacheFill();
        ASSERT_EQ(Kept(dir.path()), jobs);
        EXPECT_EQ(book.JobsPainted(), 0u) << "nothing was handed out or held";
    }
    // The filling book is gone by now, so the 2 jobs below can only come from its files.
    size_t fromCache = 0;
    TakeWith(dir.str(), &fromCache);
    EXPECT_EQ(fromCache, 2u);
}

TEST(ArtCache, WithoutThreadsTheRestIsPaintedAJobAtATimeAndTakenWithoutPaintingAgain) {
    scene::art::ArtBook book;
    book.Take(kWanted);  // the first screen, say
    const size_t before = book.JobsPainted();
    size_t calls = 0;
    while (book.PaintOneAhead()) ++calls;
    const size_t jobs = scene::index::PlainJobs() + scene::index::ComposedJobs();
    // If there were 10 jobs and the first Take painted 2, PaintOneAhead would return true 8 times
    // and then false.
    EXPECT_EQ(calls, jobs - before) << "what was taken is not painted again";
    std::vector<std::string_view> all;
    for (const auto& s : scene::index::Sprites()) all.push_back(s.name);
    std::vector<engine::SpriteData> taken = book.Take(all);
    // With the same numbers, 2 taken, 8 painted ahead and 2 painted again make 12, which is 10 +
    // 2.
    EXPECT_EQ(book.JobsPainted(), jobs + before) << "only the jobs taken before are painted again";
    EXPECT_EQ(taken.size(), all.size());
}

TEST(ArtCache, AGameThatEndsStopsTheBackgroundPaintingAndALaterOneStartsItAgain) {
    testsupport::TempDir dir;
    scene::art::ArtBook book;
    book.SetCacheDir(dir.str());
    book.FillCacheAhead();
    book.PaintAhead(kWanted);
    book.StopBackground();  // waits, stopping between jobs
    const size_t jobs = scene::index::PlainJobs() + scene::index::ComposedJobs();
    // This relies on StopBackground following the start at once; slow work put between them could
    // let the fill finish and break the check.
    EXPECT_LT(Kept(dir.path()), jobs) << "it stopped before painting everything";
    EXPECT_EQ(book.Take(kWanted).size(), TakeWith("").size()) << "what was painted ahead is still there";
    book.FillCacheAhead();
    // The wait has to come before the stop, which would otherwise cut this second fill short and
    // leave fewer files than jobs.
    book.WaitForCacheFill();
    book.StopBackground();
    EXPECT_EQ(Kept(dir.path()), jobs);
}

}  // namespace
