/*
 * Passes the arguments and standard streams to app::RunTwinlane, returning its result.
 */
#include <iostream>

#include "app/App.h"
#include "platform/sdl/SdlMain.h"

int main(int argc, char** argv) {
    return app::RunTwinlane(argc, argv, std::cout, std::cerr);
}
