/*
 * Turns the analytics.jsonl file of a data folder into Event values in file order, which
 * CountEvents and LastEvent then search by name. Each ReadEvents call reads the whole file again,
 * so a list taken earlier does not show later events.
 */
#pragma once
// Reads back the analytics log of a running game: flushes the writer, then parses every line.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/AnalyticsManager.h"

namespace servicestest {

struct Event {
    std::string name;
    std::map<std::string, nlohmann::json> params;
    // The map sorts its keys, so the order in the file is kept separately.
    std::vector<std::string> paramOrder;
};

inline std::vector<Event> ReadEvents(const std::filesystem::path& dataDir) {
    if (AnalyticsManager* a = AnalyticsManager::Instance(); a && a->analyticsClient)
        a->analyticsClient->Flush();
    std::vector<Event> events;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // A plain json object would sort the keys and lose that order.
        const auto j = nlohmann::ordered_json::parse(line);
        Event e;
        e.name = j.at("event").get<std::string>();
        for (const auto& [k, v] : j.at("params").items()) {
            e.params[k] = v;
            e.paramOrder.push_back(k);
        }
        events.push_back(std::move(e));
    }
    return events;
}

inline int CountEvents(const std::vector<Event>& events, const std::string& name) {
    int n = 0;
    for (const Event& e : events) n += e.name == name;
    return n;
}

// The result points into the given vector, which must outlive it; null means no match.
inline const Event* LastEvent(const std::vector<Event>& events, const std::string& name) {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace servicestest
