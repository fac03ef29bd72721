#pragma once
// A message box for what a window user must read before the game exits (no terminal to read).
#include <string>

namespace platform {

// Shows `text` under `title` and waits for the user; false when no box could be shown (no display).
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace platform
