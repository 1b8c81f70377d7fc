#include <unistd.h>

#include <csignal>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/clirun.h"
#include "platform/descriptorbuffer.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

// Ctrl+C stops the work at its next checkpoint instead of killing the process, so that no
// temporary file is left beside the file being written. A second Ctrl+C ends it at once.
void Interrupt(int) {
    interrupted = 1;
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, Interrupt);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Not std::cout: a message about output that could not be written names the reason.
    fg::DescriptorBuffer standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    const fg::CliWatch watch{isatty(STDERR_FILENO) == 1, &interrupted};
    return fg::RunCli(args, out, std::cerr, fg::SystemDecimalSeparator(), isatty(STDOUT_FILENO) == 1, watch);
}
