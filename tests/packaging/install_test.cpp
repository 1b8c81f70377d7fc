// The installation as a user's system gets it: `cmake --install` of this build into a scratch
// DESTDIR, the installed files checked with the desktop's own validators, the installed
// funktiograph-cli run on a formula, and the Debian package built by CPack read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using fg::test::ReadBytes;
using fg::test::TempDir;

struct Ran {
    int status = -1;
    std::string output;  // standard output and standard error
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Ran Shell(const std::string& command) {
    Ran r;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) r.output.append(buffer, n);
    const int raw = pclose(pipe.release());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

bool Installed(const std::string& tool) { return Shell("command -v " + tool).status == 0; }

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// The keys of a desktop entry's main group.
std::map<std::string, std::string> DesktopKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && line[0] != '#') keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

class Installation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dest_ = new TempDir;
        install_ = new Ran(Shell("DESTDIR=" + Quote(dest_->path().string()) + " " + Quote(FG_CMAKE_COMMAND) +
                               " --install " + Quote(FG_BINARY_DIR) + " --prefix /usr"));
        // The desktop entry's name is the program's id, which names the other files too.
        const fs::path applications = usr() / "share/applications";
        if (fs::is_directory(applications))
            for (const auto& entry : fs::directory_iterator(applications))
                if (entry.path().extension() == ".desktop") ids_.push_back(entry.path().stem().string());
    }
    static void TearDownTestSuite() {
        delete install_;
        delete dest_;
    }
    void SetUp() override {
        ASSERT_EQ(install_->status, 0) << install_->output;
        ASSERT_EQ(ids_.size(), 1u) << "one desktop entry expected";
    }

    static fs::path usr() { return dest_->path() / "usr"; }
    static const std::string& id() { return ids_.front(); }

    static inline TempDir* dest_ = nullptr;
    static inline Ran* install_ = nullptr;
    static inline std::vector<std::string> ids_;
};

TEST_F(Installation, EveryFileInItsPlace) {
    for (const char* program : {"bin/funktiograph", "bin/funktiograph-cli"}) {
        const auto status = fs::status(usr() / program);
        EXPECT_TRUE(fs::is_regular_file(status)) << program;
        EXPECT_NE(status.permissions() & fs::perms::others_exec, fs::perms::none) << program;
    }
    const std::vector<std::string> files = {"share/applications/" + id() + ".desktop",
                                            "share/metainfo/" + id() + ".metainfo.xml",
                                            "share/man/man1/funktiograph-cli.1.gz", "share/man/man1/funktiograph.1.gz"};
    for (const auto& file : files)
        EXPECT_TRUE(fs::is_regular_file(usr() / file)) << file;

    const std::string svg = ReadBytes(usr() / ("share/icons/hicolor/scalable/apps/" + id() + ".svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The PNG sizes are drawings of the same SVG, each as big as its folder says.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto png = ReadBytes(usr() / ("share/icons/hicolor/" + folder + "/apps/" + id() + ".png"));
        EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << folder;
    }

    // The manual page is the one of the source tree, compressed.
    const Ran page = Shell("gzip -dc " + Quote((usr() / "share/man/man1/funktiograph-cli.1.gz").string()));
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.output, ReadBytes(std::string(FG_SOURCE_DIR) + "/packaging/funktiograph-cli.1"));
}

TEST_F(Installation, InstalledCommandLineToolRunsAFormula) {
    TempDir config;
    const std::string cli = Quote((usr() / "bin/funktiograph-cli").string());
    const std::string env = "env -u QT_QPA_PLATFORM -u DISPLAY LC_ALL=de_DE.UTF-8 XDG_CONFIG_HOME=" +
                            Quote(config.path().string()) + " ";
    const Ran at = Shell(env + cli + " --at 1.5 --at -2 -- 'x^3-3*x'");
    EXPECT_EQ(at.status, 0) << at.output;
    EXPECT_EQ(at.output, "1,5\t-1,125\t3,75\t9\t6\n-2\t-2\t9\t-12\t6\n");

    const Ran report = Shell(env + cli + " 'x^2' | head -c 22");
    EXPECT_EQ(report.output, "          FUNKTIOGRAPH");

    const Ran version = Shell(env + cli + " --version");
    EXPECT_EQ(version.output.rfind("funktiograph-cli ", 0), 0u) << version.output;
}

TEST_F(Installation, DesktopEntryValidates) {
    ASSERT_TRUE(Installed("desktop-file-validate")) << "desktop-file-utils missing: scripts/install-deps installs it";
    const fs::path file = usr() / ("share/applications/" + id() + ".desktop");
    const Ran valid = Shell("desktop-file-validate " + Quote(file.string()));
    EXPECT_EQ(valid.status, 0) << valid.output;
    // Hints (such as Education and Science being two main categories) are advice; warnings
    // and errors are not.
    EXPECT_EQ(valid.output.find("warning:"), std::string::npos) << valid.output;
    EXPECT_EQ(valid.output.find("error:"), std::string::npos) << valid.output;

    auto keys = DesktopKeys(ReadBytes(file));
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Funktiograph");
    EXPECT_EQ(keys["Categories"], "Education;Science;Math;");
    EXPECT_EQ(keys["Icon"], id());
    EXPECT_TRUE(fs::is_regular_file(usr() / "bin" / keys["Exec"])) << keys["Exec"];
    // The program names its entry itself, for desktops that match windows to entries by it
    // (a QStringLiteral, so UTF-16 in the binary).
    std::string utf16;
    for (char c : id()) utf16 += {c, '\0'};
    EXPECT_NE(ReadBytes(usr() / "bin/funktiograph").find(utf16), std::string::npos);
    EXPECT_NE(keys["GenericName"], "");
    EXPECT_NE(keys["Comment"], "");
    for (const char* word :
         {"Kurvendiskussion;", "Ableitung;", "Nullstellen;", "Extrema;", "Wendepunkte;", "Graph;", "Integral;"})
        EXPECT_NE((";" + keys["Keywords"]).find(std::string(";") + word), std::string::npos) << word;
}

TEST_F(Installation, MetainfoValidates) {
    ASSERT_TRUE(Installed("appstreamcli")) << "appstream missing: scripts/install-deps installs it";
    const fs::path file = usr() / ("share/metainfo/" + id() + ".metainfo.xml");
    // --strict fails on every remark above the pedantic ones; validate-tree also checks that
    // the desktop entry the metainfo launches is installed beside it.
    const Ran valid = Shell("appstreamcli validate --no-net --strict " + Quote(file.string()));
    EXPECT_EQ(valid.status, 0) << valid.output;
    const Ran tree = Shell("appstreamcli validate-tree --no-net --strict " + Quote(usr().string()));
    EXPECT_EQ(tree.status, 0) << tree.output;

    const std::string xml = ReadBytes(file);
    EXPECT_NE(xml.find("<id>" + id() + "</id>"), std::string::npos);
    EXPECT_NE(xml.find("<launchable type=\"desktop-id\">" + id() + ".desktop</launchable>"), std::string::npos);
    for (const char* tag : {"<summary>", "<summary xml:lang=\"de\">", "<p>", "<p xml:lang=\"de\">"})
        EXPECT_NE(xml.find(tag), std::string::npos) << tag;
    // The screenshot is the one in the repository.
    EXPECT_NE(xml.find("/docs/hauptfenster.png</image>"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(std::string(FG_SOURCE_DIR) + "/docs/hauptfenster.png"));
}

// The package is built here by CPack as `make package` builds it, into a scratch folder: about
// as long as the installation itself plus stripping and compressing the programs.
TEST(Package, ControlFileListsTheQtLibrariesTheProgramsNeed) {
    ASSERT_TRUE(Installed("dpkg-shlibdeps")) << "dpkg-dev missing: scripts/install-deps installs it";
    TempDir out;
    const Ran cpack = Shell("cd " + Quote(FG_BINARY_DIR) + " && " + Quote(FG_CPACK_COMMAND) + " -G DEB -B " +
                          Quote(out.path().string()));
    ASSERT_EQ(cpack.status, 0) << cpack.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << cpack.output;
    EXPECT_EQ(deb.filename().string().rfind("funktiograph_", 0), 0u) << deb;

    const Ran depends = Shell("dpkg-deb -f " + Quote(deb.string()) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.output;
    // "a (>= 1), b | c, d": the package names a, b, c and d.
    std::set<std::string> listed;
    {
        std::string names = depends.output;
        for (char& c : names)
            if (c == ',' || c == '|' || c == '\n') c = ' ';
        std::istringstream words(names);
        for (std::string word; words >> word;)
            if (word[0] != '(' && word.back() != ')') listed.insert(word);
    }
    // Every Qt library either program is linked against, by its Debian name
    // (libQt6Widgets.so.6 comes with libqt6widgets6), plus the platform plugins.
    std::vector<std::string> needed;
    for (const char* program : {"funktiograph", "funktiograph-cli"}) {
        const Ran dynamic = Shell("objdump -p " + Quote(std::string(FG_BINARY_DIR) + "/" + program));
        ASSERT_EQ(dynamic.status, 0) << dynamic.output;
        std::istringstream lines(dynamic.output);
        for (std::string word; lines >> word;) {
            if (word.rfind("libQt6", 0) != 0) continue;
            std::string name = word.substr(0, word.find(".so"));
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            needed.push_back(name + "6");
        }
    }
    for (const char* library : {"libqt6core6", "libqt6gui6", "libqt6widgets6"})
        EXPECT_NE(std::find(needed.begin(), needed.end(), library), needed.end()) << library;
    needed.push_back("qt6-qpa-plugins");
    needed.push_back("qt6-translations-l10n");
    for (const auto& package : needed) EXPECT_EQ(listed.count(package), 1u) << package << " in: " << depends.output;

    const Ran contents = Shell("dpkg-deb -c " + Quote(deb.string()));
    for (const char* path : {"./usr/bin/funktiograph\n", "./usr/bin/funktiograph-cli\n", "./usr/share/metainfo/",
                             "./usr/share/applications/", "./usr/share/man/man1/funktiograph-cli.1.gz\n"})
        EXPECT_NE(contents.output.find(path), std::string::npos) << path;
}

}  // namespace
