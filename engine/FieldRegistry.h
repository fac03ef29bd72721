#pragma once
// The field registry behind the driver's `get Class.field`, and the commands that game scene
// builders serve to the driver. Cleared with the engine.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using Value = std::variant<bool, int, float, double, std::string, std::vector<std::string>>;

// true/false, integers in decimal, floats with up to 6 significant digits, texts as they are,
// lists as [a, b, c].
std::string FormatValue(const Value& v);

class DriverFields {
public:
    static void Register(std::string cls, std::string field, std::function<Value()> getter);
    static std::optional<Value> Get(std::string_view cls, std::string_view field);
    static bool HasClass(std::string_view cls);
    static std::vector<std::string> Fields(std::string_view cls);

    static void RegisterCommand(std::string name, std::function<std::string(std::string_view args)> fn);
    static std::optional<std::string> RunCommand(std::string_view name, std::string_view args);
    static bool HasCommand(std::string_view name);
};

// Owned by the Engine.
class DriverFieldTable {
public:
    struct Field {
        std::string cls, field;
        std::function<Value()> getter;
    };
    struct Command {
        std::string name;
        std::function<std::string(std::string_view)> fn;
    };
    std::vector<Field> fields;
    std::vector<Command> commands;
    void Clear() {
        fields.clear();
        commands.clear();
    }
};

}  // namespace engine
