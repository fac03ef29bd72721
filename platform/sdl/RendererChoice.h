#pragma once

namespace platform {

// How the window draws. Accelerated takes SDL's accelerated renderer (OpenGL and the like) and
// falls back to its software renderer where there is none; Software takes that at once.
enum class RendererChoice { Accelerated, Software };

}  // namespace platform
