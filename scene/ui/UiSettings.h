#pragma once
// Settings of the screens read from settings.json in the data folder:
//   {"store": {"rateUsUrl": "https://..."}}
#include <string>

namespace scene::ui {

// The build's setting (CMake's TWINLANE_RATE_US_URL).
inline constexpr const char* kDefaultRateUsUrl = TWINLANE_RATE_US_URL;

// The store page of the rate-us button. A missing file or entry gives the default; a broken file
// gives the default and one log line naming the file and what is wrong.
std::string LoadRateUsUrl(const std::string& dataDir);

}  // namespace scene::ui
