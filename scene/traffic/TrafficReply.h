#pragma once
#include <string>

class TrafficManager;

namespace scene {

// The driver's `traffic` reply: every set on the road as its set type and the world y of its
// first occupant still on the road, `TYPE@Y`, nearest to the player cars' line first: `[5@12.5, 6@31]`.
std::string TrafficReply(TrafficManager& traffic, float playerCarsY);

}  // namespace scene
