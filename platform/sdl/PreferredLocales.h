#pragma once
// The languages the player's system prefers, most wanted first, as "de-AT" or "de".
#include <string>
#include <vector>

namespace platform {

// The desktop asks SDL (the session's locale settings); the page asks the browser
// (navigator.languages). Empty when neither says.
std::vector<std::string> PreferredLocales();

}  // namespace platform
