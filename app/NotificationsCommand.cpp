#include <ostream>

#include "app/Commands.h"

namespace app {

int RunNotificationsCommand(const Options& /*options*/, std::ostream& /*out*/, std::ostream& err) {
    err << "twinlane: --notifications is not available in this build yet\n";
    return 1;
}

}  // namespace app
