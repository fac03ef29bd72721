#pragma once
// What the build found by painting every picture and synthesising every clip once: enough to
// register every sprite (its size, pixels per unit and pivot) and every clip (its length) before
// any of them is made, and to know which paint job makes a picture that is asked for.
#include <cstddef>
#include <cstdint>
#include <span>

namespace scene::index {

struct IndexedSprite {
    const char* name;
    int w, h;
    float pixelsPerUnit;
    float pivotX, pivotY;
    size_t job;  // plain jobs are numbered first, then the composed ones
};
struct JobRead {
    size_t composed;  // job number of a composed job
    size_t plain;     // a plain job whose pictures it reads
};
struct IndexedClip {
    const char* name;
    int sampleRate;
    int channels;
    size_t samples;  // interleaved
};

std::span<const IndexedSprite> Sprites();  // in the order the painting gives them
size_t PlainJobs();
size_t ComposedJobs();
std::span<const JobRead> Reads();  // by composed job
std::span<const IndexedClip> Clips();

}  // namespace scene::index
