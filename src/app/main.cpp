/*
 * Hands the words after the program name to runApp.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return zentle::runApp(args, std::cout, std::cerr);
}
