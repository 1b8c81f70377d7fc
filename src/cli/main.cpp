#include <unistd.h>

#include <csignal>

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/clirun.h"
#include "platform/descriptorbuffer.h"

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) the write itself then fails with EFBIG, which ends the
    // command with a message and removes the temporary file, instead of the signal killing the
    // program silently half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Not std::cout: a message about output that could not be written names the reason.
    fg::DescriptorBuffer standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    return fg::RunCli(args, out, std::cerr, fg::SystemDecimalSeparator(), isatty(STDOUT_FILENO) == 1);
}
