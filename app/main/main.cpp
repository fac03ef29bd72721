#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) { return app::RunTwinlane(argc, argv, std::cout, std::cerr); }
