#pragma once
// Painted pictures kept on disk between runs (the user's cache folder), one file per paint job,
// under the build's art key, which changes whenever the build would paint any pixel
// differently. A file that is damaged, cut short or of another build is never trusted: the job
// is painted again and its file written anew. Losing the folder costs one slower start.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "scene/art/ArtCatalogue.h"

namespace scene::art {

class ArtCache {
public:
    ArtCache() = default;  // keeps nothing
    explicit ArtCache(std::string dir);

    bool enabled() const { return !dir_.empty(); }
    const std::string& dir() const { return dir_; }
    // The job's pictures as the build paints them, or nothing.
    std::optional<SpriteList> Load(size_t job) const;
    // Best effort: a folder that cannot be written only means painting next time.
    void Store(size_t job, const std::vector<const PaintedSprite*>& sprites) const;
    std::string FileOf(size_t job) const;

private:
    std::string dir_;
};

}  // namespace scene::art
