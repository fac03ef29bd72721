/*
 * Collects one entry per spawned set that still has an occupant on the road, orders the entries by
 * vertical distance from the player cars' line and formats them as text. Sets that are gone,
 * hidden, without a Lane or already emptied are passed over, so the reply can be shorter than
 * spawnedLane. It reads the traffic state and changes nothing.
 */
#include "scene/traffic/TrafficReply.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FieldRegistry.h"

#include "game/traffic/CarSelect.h"
#include "game/traffic/Lane.h"
#include "game/traffic/TrafficCarContoller.h"
#include "game/traffic/TrafficManager.h"

namespace scene {
namespace {

// The first occupant of the set that is still on the road: alive, active and not a picked-up license.
engine::GameObject* FirstOccupant(Lane& set) {
    for (auto& slotRef : set.carSelect) {
        CarSelect* slot = slotRef.get();
        if (slot == nullptr) continue;
        // The car is tried before the license, so a slot holding both reports the car.
        for (engine::GameObject* occupant : {slot->theCar.get(), slot->theLicense.get()}) {
            if (occupant == nullptr || !occupant->shownInTree()) continue;
            auto* behaviour = occupant->FindOwn<TrafficCarContoller>();
            if (behaviour != nullptr && behaviour->collected) continue;
            return occupant;
        }
    }
    return nullptr;
}

}  // namespace

std::string TrafficReply(TrafficManager& traffic, float playerCarsY) {
    struct Entry {
        float distance;
        int type;
        float y;
    };
    std::vector<Entry> entries;
    for (auto& setRef : traffic.spawnedLane) {
        engine::GameObject* setObject = setRef.get();
        if (setObject == nullptr || !setObject->shownInTree()) continue;
        Lane* set = setObject->FindOwn<Lane>();
        if (set == nullptr) continue;
        engine::GameObject* occupant = FirstOccupant(*set);
        if (occupant == nullptr) continue;
        const float y = occupant->transform().position().y;
        // The distance ignores direction: with the cars at -6, occupants at 2 and -10 get 8 and 4,
        // so the one behind comes first.
        entries.push_back({std::fabs(y - playerCarsY), set->laneType, y});
    }
    // Stable, so sets at equal distance keep their spawnedLane order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    // Values print as the driver prints every float.
    std::vector<std::string> items;
    items.reserve(entries.size());
    for (const Entry& e : entries) items.push_back(std::to_string(e.type) + "@" + engine::FormatValue(e.y));
    return engine::FormatValue(items);
}

}  // namespace scene
