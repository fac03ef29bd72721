// The web build's stand-in for the offscreen screenshot: the page has no PNG writer (the browser
// takes pictures of the page itself), so a screenshot is refused in one clear line.
#include "platform/sdl/OffscreenScreenshot.h"

#include "platform/sdl/SceneRenderer.h"

namespace platform {

OffscreenScreenshot::OffscreenScreenshot() = default;
OffscreenScreenshot::~OffscreenScreenshot() = default;

bool OffscreenScreenshot::Ready() {
    return surface_ != nullptr && renderer_ != nullptr && scene_ != nullptr;
}

bool OffscreenScreenshot::Save(const engine::DrawList& /*list*/, const std::string& file) {
    lastError_ = "cannot write the screenshot " + file + ": the browser build takes none (use the browser's)";
    return false;
}

}  // namespace platform
