#include <ostream>

#include "app/Commands.h"

namespace app {

int RunBotCommand(const Options& /*options*/, std::ostream& /*out*/, std::ostream& err) {
    err << "twinlane: --bot is not available in this build yet\n";
    return 1;
}

int RunVerifyLevelsCommand(const Options& /*options*/, std::ostream& /*out*/, std::ostream& err) {
    err << "twinlane: --verify-levels is not available in this build yet\n";
    return 1;
}

int RunSoakCommand(const Options& /*options*/, std::ostream& /*out*/, std::ostream& err) {
    err << "twinlane: --soak is not available in this build yet\n";
    return 1;
}

}  // namespace app
