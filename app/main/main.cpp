#include <exception>
#include <iostream>

#include "app/App.h"
#include "engine/Log.h"
#include "platform/sdl/SdlMain.h"

int main(int argc, char** argv) {
    // Whatever a fault throws ends the game in one line, not in an abort and a core.
    try {
        return app::RunTwinlane(argc, argv, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "twinlane: stopped by an unexpected error: " << engine::Printable(e.what()) << std::endl;
    } catch (...) {
        std::cerr << "twinlane: stopped by an unexpected error" << std::endl;
    }
    return 1;
}
