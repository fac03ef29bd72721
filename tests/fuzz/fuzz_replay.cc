/*
 * Hands each libFuzzer input to the replay reader's checks, which trap on failure.
 */
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Replay(data, size);
    return 0;
}
