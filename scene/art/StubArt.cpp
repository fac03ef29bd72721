/*
 * These four painters have empty bodies and add no sprites.
 */
#include "scene/art/ArtCatalogue.h"
namespace scene::art {
void PaintHands(SpriteList&) {}
void PaintUi(SpriteList&) {}
void PaintIcons(SpriteList&) {}
void PaintCards(SpriteList&) {}
}  // namespace scene::art
