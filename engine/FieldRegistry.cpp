/*
 * Keeps named getters and commands in the current engine's table and turns values into text.
 * Registering needs an engine, as Require() aborts without one; lookups instead answer as if
 * nothing were registered. Registering a name again replaces its function, so each name occurs
 * once. A getter runs at every Get, so the value is never cached here.
 */
#include "engine/FieldRegistry.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"

namespace engine {

namespace {
// Six significant digits hide float noise: 0.1f widened to double still prints 0.1, while 1234567
// prints 1.23457e+06.
std::string FormatFloat(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", d);
    std::string s = buf;
    // Negative zero would print as -0; folding it into 0 gives equal values equal text.
    if (s == "-0") s = "0";
    return s;
}
}  // namespace

std::string FormatValue(const Value& v) {
    struct V {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FormatFloat(double(f)); }
        std::string operator()(double d) const { return FormatFloat(d); }
        std::string operator()(const std::string& s) const { return s; }
        // Items are not quoted: the one-item list {"a, b"} and the two-item list {"a", "b"} both
        // print [a, b]. An empty list prints [].
        std::string operator()(const std::vector<std::string>& l) const {
            std::string out = "[";
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) out += ", ";
                out += l[i];
            }
            return out + "]";
        }
    };
    return std::visit(V{}, v);
}

namespace {
DriverFieldTable* CurrentRegistry() {
    Engine* e = Engine::Current();
    return e ? &e->driverFields() : nullptr;
}
// Takes a null table, so callers can pass CurrentRegistry() unchecked. The pointer leads into the
// vector and holds only until a new field is added.
DriverFieldTable::Field* FindField(DriverFieldTable* r, std::string_view cls, std::string_view field) {
    if (r)
        for (auto& f : r->fields)
            if (f.cls == cls && f.field == field) return &f;
    return nullptr;
}
DriverFieldTable::Command* FindCommand(DriverFieldTable* r, std::string_view name) {
    if (r)
        for (auto& c : r->commands)
            if (c.name == name) return &c;
    return nullptr;
}
}  // namespace

void DriverFields::Register(std::string cls, std::string field, std::function<Value()> getter) {
    DriverFieldTable& reg = Engine::Require().driverFields();
    if (DriverFieldTable::Field* f = FindField(&reg, cls, field)) {
        // Replaced in place, so the field keeps its position in Fields().
        f->getter = std::move(getter);
        return;
    }
    reg.fields.push_back({std::move(cls), std::move(field), std::move(getter)});
}

std::optional<Value> DriverFields::Get(std::string_view cls, std::string_view field) {
    if (DriverFieldTable::Field* f = FindField(CurrentRegistry(), cls, field)) return f->getter();
    return std::nullopt;
}

bool DriverFields::HasClass(std::string_view cls) {
    Engine* e = Engine::Current();
    if (!e) return false;
    for (auto& f : e->driverFields().fields)
        if (f.cls == cls) return true;
    return false;
}

std::vector<std::string> DriverFields::Fields(std::string_view cls) {
    std::vector<std::string> out;
    if (Engine* e = Engine::Current())
        for (auto& f : e->driverFields().fields)
            if (f.cls == cls) out.push_back(f.field);
    return out;
}

void DriverFields::RegisterCommand(std::string name, std::function<std::string(std::string_view)> fn) {
    DriverFieldTable& reg = Engine::Require().driverFields();
    if (DriverFieldTable::Command* c = FindCommand(&reg, name)) {
        c->fn = std::move(fn);
        return;
    }
    reg.commands.push_back({std::move(name), std::move(fn)});
}

std::optional<std::string> DriverFields::RunCommand(std::string_view name, std::string_view args) {
    // An empty optional means there is no such command; one that returns an empty string still
    // counts as run.
    if (DriverFieldTable::Command* c = FindCommand(CurrentRegistry(), name)) return c->fn(args);
    return std::nullopt;
}

bool DriverFields::HasCommand(std::string_view name) {
    return FindCommand(CurrentRegistry(), name) != nullptr;
}

}  // namespace engine
