#pragma once
// Pictures, colours and sizes of the shop, looked up once from the game's art catalogue.
#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"

namespace scene::shopart {

struct Art {
    engine::Color text{};
    engine::Color darkText{};
    engine::Color onFace{};  // captions on the bright button faces and the open tab
    engine::Color gold{};
    engine::Color tabTint{};
    engine::SpriteId notBought = 0;
    engine::SpriteId bought = 0;
    engine::SpriteId selected = 0;
    engine::SpriteId cover = 0;
    engine::SpriteId tab = 0;
    engine::SpriteId buyFace = 0;
    engine::SpriteId bankPack = 0;
    engine::SpriteId starBunch = 0;
    engine::SpriteId starReach = 0;
    engine::SpriteId star = 0;
    engine::SpriteId adIcon = 0;
    std::vector<engine::SpriteId> cars;   // index = car number - 1
    std::vector<engine::SpriteId> roads;  // index = road number - 1

    engine::SpriteId CarSprite(int n) const {
        return n >= 1 && n <= int(cars.size()) ? cars[size_t(n - 1)] : 0;
    }
    engine::SpriteId RoadSprite(int n) const {
        return n >= 1 && n <= int(roads.size()) ? roads[size_t(n - 1)] : 0;
    }
};

Art Load();

}  // namespace scene::shopart
