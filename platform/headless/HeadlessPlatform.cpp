#include "platform/headless/HeadlessPlatform.h"

namespace platform {

void HeadlessPlatform::PollInput(engine::InputState& input) {
    ++polls_;
    scripted_.Apply(input);
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
    // Nothing to open without a desktop; remembered so tests can see what the game asked for.
    openedUrls_.push_back(url);
    return true;
}

bool HeadlessPlatform::SaveScreenshot(engine::Scene& scene, const std::string& file) {
    return screenshotter_ ? screenshotter_(scene, file) : false;
}

}  // namespace platform
