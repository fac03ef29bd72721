#pragma once
// World layout of the one game scene, in world units. Portrait, reference 1080 x 1920,
// orthographic camera. The screen shows 27 x 48 units: traffic enters above the top edge
// (y = 24), lane changes start 25 to 33 units above the player cars and so happen on screen,
// and the player cars sit in the lower quarter.
namespace scene::layout {

inline constexpr float kCameraOrthographicSize = 24.0f;   // half the visible height
inline constexpr float kVisibleWidth = 27.0f;             // 48 * 9 / 16
inline constexpr float kPixelsPerUnit = 1920.0f / 48.0f;  // 40 reference pixels per unit

inline constexpr float kLaneWidth = 5.0f;
inline constexpr float kLaneExtremeLeftX = -7.5f;
inline constexpr float kLaneLeftX = -2.5f;
inline constexpr float kLaneRightX = 2.5f;
inline constexpr float kLaneExtremeRightX = 7.5f;
inline constexpr float kRoadWidth = 20.0f;

inline constexpr float kPlayerCarY = -14.0f;    // where the cars drive while playing
inline constexpr float kPlayerSpawnY = -32.0f;  // below the screen: the cars drive in from here
inline constexpr float kPlayerExitY = 34.0f;    // above the screen: the cars drive off to here on a win
// Sets are placed here, above the top edge. A set decides which of its cars may change lanes
// half a second after it starts; it must still be above the highest trigger (33 units over the
// cars) then, which holds up to a traffic speed of about 34.8 (the tables stop at 32.5).
inline constexpr float kTrafficStartY = 37.0f;
inline constexpr float kTrafficEndY = -30.0f;  // occupants below this are removed

inline constexpr float kCarWidth = 3.0f;
inline constexpr float kCarLength = 5.6f;

}  // namespace scene::layout
