/*
 * Gives read-only views of the tables included below, which have static storage, so the spans stay
 * valid for the whole run.
 */
#include "scene/AssetIndex.h"

namespace scene::index {

namespace {
#include "scene/AssetIndex.inc"
}  // namespace

std::span<const IndexedSprite> Sprites() {
    return kSprites;
}
size_t PlainJobs() {
    return kPlainJobs;
}
size_t ComposedJobs() {
    return kComposedJobs;
}
std::span<const JobRead> Reads() {
    return std::span<const JobRead>(kReads, kReadCount);
}
std::span<const IndexedClip> Clips() {
    return kClips;
}

}  // namespace scene::index
