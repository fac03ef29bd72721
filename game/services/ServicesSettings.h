#pragma once
// Account settings of the services, read from settings.json in the data folder:
//   {"ads": {"androidGameId": "...", "iosGameId": "...", "rewardedPlacement": "..."}}
// Every entry is optional; what is missing keeps the value the caller passed in.
#include <filesystem>
#include <string>

// The folder of the save, the analytics log and the reminders for the running engine; empty
// when the engine keeps everything in memory (tools and tests without a data folder).
std::filesystem::path DataFolder();

struct ServicesSettings {
    std::string androidGameId;
    std::string iosGameId;
    std::string rewardedPlacement;

    // Reads `file` over the current values. A missing file is not an error. A broken one is
    // left untouched; the returned text names the file and what is wrong (empty when fine).
    std::string Load(const std::filesystem::path& file);
};
