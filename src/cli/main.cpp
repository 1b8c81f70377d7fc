#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/clirun.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return fg::RunCli(args, std::cout, std::cerr, fg::SystemDecimalSeparator(), isatty(STDOUT_FILENO) == 1);
}
