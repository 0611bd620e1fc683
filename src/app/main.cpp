#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "menus/loading_screen.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Whatever scene the game opens first finds the objects every scene relies on.
    const auto keep = zentle::Loading::keepObjectsBeforeOtherScenes();
    return zentle::runApp(args, std::cout, std::cerr);
}
