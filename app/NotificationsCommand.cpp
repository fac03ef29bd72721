/*
 * Prints the reminders still pending in the data folder's database, one per line, with the time to
 * compare against taken from the system clock. A missing database counts as an empty list and
 * exits with 0.
 */
#include <chrono>
#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "game/services/SqliteNotificationService.h"

namespace app {

int RunNotificationsCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path db = std::filesystem::path(options.dataDir) / "twinlane.db";
    std::error_code ec;
    // A data folder the game never ran in has nothing pending.
    if (!std::filesystem::exists(db, ec)) return 0;

    SqliteNotificationService service(db, /*readOnly=*/true);
    const auto pending = service.Pending(std::chrono::system_clock::now());
    // Checked before the first line is printed, so a failed read gives exit code 1 and no list.
    if (!service.lastError().empty()) {
        err << "twinlane: " << service.lastError() << "\n";
        return 1;
    }
    for (const ScheduledNotification& n : pending) {
        out << n.id << ' ' << FormatUtc(n.fireTime) << ' ' << n.channelId << ' ' << n.title << " | " << n.text
            << '\n';
    }
    return 0;
}

}  // namespace app
