#pragma once
// Text assets by name: "LevelData_1" is <assetsDir>/LevelData_1.csv (or .txt).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TextAssets {
public:
    // A missing or unreadable asset logs one line naming the file and returns nullopt.
    static std::optional<std::string> Load(std::string_view name);
    // The file a name resolves to (the .csv path when neither exists).
    static std::string PathOf(std::string_view name);
};

}  // namespace engine
