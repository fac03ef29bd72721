// Every input the fuzzers keep (seeds and the inputs of crashes that were fixed) runs through
// the same target bodies in the ordinary suite, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace {

const std::filesystem::path kFuzzDir = std::filesystem::path(TWINLANE_TEST_DIR) / ".." / "fuzz";

template <class Target>
void ReplayAll(const char* name, Target target) {
    int replayed = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        std::filesystem::path dir = kFuzzDir / kind / name;
        if (!std::filesystem::is_directory(dir)) continue;
        for (auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no kept inputs for " << name;
}

}  // namespace

TEST(FuzzReplay, CsvReaderTakesEveryKeptInput) {
    ReplayAll("fuzz_csv", fuzz::Csv);
}
TEST(FuzzReplay, StoreOpensOrSetsAsideEveryKeptFile) {
    ReplayAll("fuzz_store", fuzz::OpenStore);
}
TEST(FuzzReplay, DriverTakesEveryKeptScript) {
    ReplayAll("fuzz_driver", fuzz::Driver);
}
TEST(FuzzReplay, ReplayReaderTakesEveryKeptFile) {
    ReplayAll("fuzz_replay", fuzz::Replay);
}
