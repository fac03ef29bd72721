#pragma once
// A field of the game's inspector registry (the one the driver's `get Class.field` reads), read
// every frame by the autopilot and the level watch. The registry is a list searched by class
// and field name; the entry's place in it is kept and checked at each read, so the search runs
// again only when the registry changed under it. A name is registered once (a second register
// replaces the getter in place), so the entry found is the one the registry's own search finds.
#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/FieldRegistry.h"

namespace app::bot {

template <class T>
class GameField {
public:
    constexpr GameField(std::string_view cls, std::string_view field) : cls_(cls), field_(field) {}

    // The field's value, or `fallback` when no field of that type is registered under the name.
    T Get(T fallback) {
        engine::Engine* e = engine::Engine::Current();
        if (!e) return fallback;
        const std::vector<engine::DriverFieldTable::Field>& fields = e->driverFields().fields;
        if (at_ >= fields.size() || !Is(fields[at_])) {
            at_ = 0;
            while (at_ < fields.size() && !Is(fields[at_])) ++at_;
            if (at_ == fields.size()) return fallback;
        }
        const engine::Value v = fields[at_].getter();
        if (auto* p = std::get_if<T>(&v)) return *p;
        return fallback;
    }

private:
    bool Is(const engine::DriverFieldTable::Field& f) const { return f.cls == cls_ && f.field == field_; }

    std::string_view cls_, field_;
    size_t at_ = 0;
};

}  // namespace app::bot
