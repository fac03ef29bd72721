#pragma once
// Settings of the screens read from settings.json in the data folder:
//   {"store": {"rateUsUrl": "https://..."}}
#include <string>

namespace scene::ui {

inline constexpr const char* kDefaultRateUsUrl =
    "https://play.google.com/store/apps/details?id=com.twinlane.game";

// The store page of the rate-us button. A missing file or entry gives the default; a broken file
// gives the default and one log line naming the file and what is wrong.
std::string LoadRateUsUrl(const std::string& dataDir);

}  // namespace scene::ui
