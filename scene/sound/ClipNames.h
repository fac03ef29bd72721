#pragma once
// Names of every audio clip the game synthesises at start-up (scene::BuildArtAndSound registers
// them all). Look clips up with engine::AudioClips::Find(name). Names are stable.
#include <array>

namespace scene::clips {

// Music: seamless loops (set the source to loop).
inline constexpr const char* kMenuMusic = "music_menu";
inline constexpr const char* kGameMusic = "music_level";

// One-shot effects, one per audio-manager clip field.
inline constexpr const char* kTrafficHit = "sfx_traffic_hit";
inline constexpr const char* kPoliceHit = "sfx_police_hit";
inline constexpr const char* kWin = "sfx_win";
inline constexpr const char* kLicenseCollected = "sfx_license_collected";
inline constexpr const char* kLicenseMiss = "sfx_license_miss";
inline constexpr const char* kCarRoadPurchased = "sfx_purchase";
inline constexpr const char* kButtonPress = "sfx_button";

// Variant lists: the audio manager picks one at random.
inline constexpr std::array<const char*, 3> kStarCollect = {"sfx_star_1", "sfx_star_2", "sfx_star_3"};
inline constexpr std::array<const char*, 3> kCarSwitchLane = {"sfx_lane_1", "sfx_lane_2", "sfx_lane_3"};

// Every clip, for tests and tools.
inline constexpr std::array<const char*, 15> kAll = {
    kMenuMusic,        kGameMusic,      kTrafficHit,       kPoliceHit,        kWin,
    kLicenseCollected, kLicenseMiss,    kCarRoadPurchased, kButtonPress,      kStarCollect[0],
    kStarCollect[1],   kStarCollect[2], kCarSwitchLane[0], kCarSwitchLane[1], kCarSwitchLane[2],
};

}  // namespace scene::clips
