// The report and the value table file on a terminal: UTF-8 with plain line ends there, the
// files' exact bytes anywhere else. The process tests give the tool a real pseudo-terminal as
// its standard output, switched to raw mode so that the terminal itself does not turn "\n"
// into "\r\n" on the way.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/clirun.h"
#include "temp_dir.h"

namespace fg {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// x^2 on -10..10 with precision 10^-4, as the tool writes it into a file.
const std::string kReportBytes =
    "          FUNKTIOGRAPH\r\n"
    "Kurvendiskussion mit Funktiograph\r\n"
    "Ableitungen symbolisch, alle Werte numerisch berechnet und gerundet\r\n"
    "----------------------------------------------------------------------\r\n"
    "f(x)=X^2\r\n"
    "f'(x)=2*X\r\n"
    "f''(x)=2\r\n"
    "f'''(x)=0\r\n"
    "\r\n"
    "Die Funktion ist achsensymmetrisch zur y-Achse\r\n"
    "Nullstellen:\r\n"
    "0\r\n"
    "\r\n"
    "Monotonie\r\n"
    "             ]-10;0[       {0}    ]0;10[\r\n"
    "    f'(x)=        <0        =0        >0\r\n"
    "  Graph  f     f\xE4llt     wTTIP    steigt\r\n"
    "     f(x)=                   0          \r\n"
    "Kr\xFCmmung:\r\n"
    "            ]-10;10[\r\n"
    "   f''(x)=        >0\r\n"
    "  Graph  f     links\r\n"
    "     f(x)=          \r\n";

// The same as a terminal shows it.
const std::string kReportText =
    "          FUNKTIOGRAPH\n"
    "Kurvendiskussion mit Funktiograph\n"
    "Ableitungen symbolisch, alle Werte numerisch berechnet und gerundet\n"
    "----------------------------------------------------------------------\n"
    "f(x)=X^2\n"
    "f'(x)=2*X\n"
    "f''(x)=2\n"
    "f'''(x)=0\n"
    "\n"
    "Die Funktion ist achsensymmetrisch zur y-Achse\n"
    "Nullstellen:\n"
    "0\n"
    "\n"
    "Monotonie\n"
    "             ]-10;0[       {0}    ]0;10[\n"
    "    f'(x)=        <0        =0        >0\n"
    "  Graph  f     fällt     wTTIP    steigt\n"
    "     f(x)=                   0          \n"
    "Krümmung:\n"
    "            ]-10;10[\n"
    "   f''(x)=        >0\n"
    "  Graph  f     links\n"
    "     f(x)=          \n";

const std::string kTableHeader =
    "          FUNKTIOGRAPH\n"
    "Kurvendiskussion mit Funktiograph\n"
    "Ableitungen symbolisch, alle Werte numerisch berechnet und gerundet\n"
    "----------------------------------------------------------------------\n"
    "f(x)=X^2\n\n\n"
    "      X          f(x)       f'(x)         f''(x)       f'''(x)\n";

class CliOnATerminal : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(config / "fgraph.ini", "[]\r\nvon=-10\r\nbis=10\r\ngenauigkeit 10^-=-4\r\n");
        WriteBytes(files / "fuenf.ini", "[]\r\nvon=-10\r\nbis=10\r\nschrittweite=5\r\n");
    }

    // Runs the tool with a pseudo-terminal as standard output (or a pipe, when `terminal` is
    // false); standard error goes to a file, so only standard output meets the terminal.
    Result run(const std::vector<std::string>& args, bool terminal = true) {
        std::vector<std::string> strings = {std::string(FG_BINARY_DIR) + "/funktiograph-cli"};
        strings.insert(strings.end(), args.begin(), args.end());
        const std::vector<std::string> environment = {"LC_ALL=de_DE.UTF-8", "XDG_CONFIG_HOME=" + config.path().string(),
                                                      "HOME=" + config.path().string()};
        // Everything the child needs is made before the fork: after it, only system calls.
        std::vector<char*> argv, envp;
        for (auto& s : strings) argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        for (auto& s : environment) envp.push_back(const_cast<char*>(s.c_str()));
        envp.push_back(nullptr);
        const std::string errFile = (files / "stderr").string();

        int reading = -1, writing = -1;
        if (terminal) {
            termios raw{};
            cfmakeraw(&raw);
            if (openpty(&reading, &writing, nullptr, &raw, nullptr) != 0) return {};
        } else {
            int fds[2];
            if (pipe(fds) != 0) return {};
            reading = fds[0];
            writing = fds[1];
        }
        const pid_t pid = fork();
        if (pid == 0) {
            setsid();
            const int in = open("/dev/null", O_RDONLY);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(writing, 1) < 0 || dup2(err, 2) < 0) _exit(126);
            close(reading);
            close(writing);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(writing);
        Result r;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(reading, buffer, sizeof buffer);
            if (n > 0) r.out.append(buffer, static_cast<std::size_t>(n));
            else if (n < 0 && errno == EINTR) continue;
            else break;  // end of the pipe, or EIO once the terminal's last writer has gone
        }
        close(reading);
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
        r.err = ReadBytes(files / "stderr");
        return r;
    }

    TempDir config;
    TempDir files;
};

TEST_F(CliOnATerminal, ReportAndValueTableFileReadAsText) {
    const Result report = run({"x^2"});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, kReportText);

    const std::string fiveSteps = (files / "fuenf.ini").string();
    const Result table = run({"--settings", fiveSteps, "--table", "-", "x^2"});
    EXPECT_EQ(table.status, 0) << table.err;
    std::string expected = kTableHeader;
    for (int x = -10; x < 10; x += 5) {  // the file stops before the interval's end
        char line[80];
        std::snprintf(line, sizeof line, "%12.4f%12.4f%12.4f%12.4f%12.4f\n", double(x), double(x) * x, 2.0 * x,
                      2.0, 0.0);
        expected += line;
    }
    EXPECT_EQ(table.out, expected);

    // The lines that are text already stay as they are.
    const Result lines = run({"--settings", fiveSteps, "--values", "--at", "2.5", "x^2"});
    EXPECT_EQ(lines.status, 0) << lines.err;
    EXPECT_EQ(lines.out, "-10\t100\t-20\t2\t0\n-5\t25\t-10\t2\t0\n0\t0\t0\t2\t0\n5\t25\t10\t2\t0\n"
                         "10\t100\t20\t2\t0\n2,5\t6,25\t5\t2\t0\n");
}

TEST_F(CliOnATerminal, PipeGetsTheFilesBytes) {
    const Result report = run({"x^2"}, false);
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, kReportBytes);

    // A file named on the command line gets the bytes whatever standard output is.
    const auto file = files / "bericht.txt";
    const Result toFile = run({"--report", file.string(), "x^2"});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(ReadBytes(file), kReportBytes);
}

TEST_F(CliOnATerminal, HelpSaysSo) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Ist die Standardausgabe ein Terminal"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Windows-1252, CR LF"), std::string::npos) << help.out;
}

// The same decision in-process, where the caller says what standard output is.
TEST(CliInProcessTerminal, ConvertsOnlyWhenTold) {
    TempDir dir;
    WriteBytes(dir / "fgraph.ini", "[]\r\nvon=-10\r\nbis=10\r\ngenauigkeit 10^-=-4\r\n");
    const std::string settings = (dir / "fgraph.ini").string();
    for (const bool terminal : {true, false}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCli({"--settings", settings, "--report", "-", "--at", "1", "x^2"}, out, err, ',', terminal), 0)
            << err.str();
        EXPECT_EQ(out.str(), (terminal ? kReportText : kReportBytes) + "1\t1\t2\t2\t0\n") << terminal;
    }
}

}  // namespace
}  // namespace fg
