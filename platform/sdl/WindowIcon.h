#pragma once
// The game's icon, painted in code: a rounded night-blue tile, a four-lane road and the two cars
// (orange and blue) side by side. The installed SVG icon shows the same picture.
#include "engine/Render.h"

namespace platform {

engine::Bitmap MakeWindowIcon(int size);

}  // namespace platform
