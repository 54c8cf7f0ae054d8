// What `cmake --install` lands: the program, its content, a launcher entry, the icon in every size of
// the icon theme, an AppStream description and a man page that lists every option --help lists; the
// launcher and the description pass the desktop's own validators, and the installed program runs and
// reads the installed content. The program links only the libraries it uses.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "game/Run/GameIcon.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* AppId = "com.orbelle.Dustwain";

/// Runs a shell command; its exit code and everything it printed (stdout and stderr).
struct Output {
    int code = -1;
    std::string text;
};
Output Shell(const std::string& command) {
    Output out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.text.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

bool Have(const char* tool) { return Shell(std::string("command -v ") + tool + " >/dev/null").code == 0; }

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

/// The width and height a PNG's header gives; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(std::begin(signature), std::end(signature), header)) return {0, 0};
    const auto at = [&](int i) { return (header[i] << 24) | (header[i + 1] << 16) | (header[i + 2] << 8) | header[i + 3]; };
    return {at(16), at(20)};
}

class Installation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_prefix = new TestSupport::TempFolder();
        const fs::path build = fs::path(DUSTWAIN_BINARY).parent_path();
        s_install = Shell("cmake --install " + Quote(build) + " --prefix " + Quote(s_prefix->Path()));
    }
    static void TearDownTestSuite() {
        delete s_prefix;
        s_prefix = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_install.code, 0) << s_install.text; }
    static fs::path Prefix() { return s_prefix->Path(); }
    static fs::path Share() { return Prefix() / "share"; }

    static inline TestSupport::TempFolder* s_prefix = nullptr;
    static inline Output s_install;
};

TEST_F(Installation, LandsTheProgramItsContentAndTheDesktopFiles) {
    EXPECT_TRUE(fs::exists(Prefix() / "bin" / "dustwain"));
    EXPECT_TRUE(fs::exists(Share() / "dustwain" / "content" / "levels" / "Level1.json"));
    EXPECT_TRUE(fs::exists(Share() / "applications" / (std::string(AppId) + ".desktop")));
    EXPECT_TRUE(fs::exists(Share() / "metainfo" / (std::string(AppId) + ".metainfo.xml")));
    EXPECT_TRUE(fs::exists(Share() / "man" / "man6" / "dustwain.6"));
    for (int size : Orbelle::Dustwain::Run::GameIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = Share() / "icons" / "hicolor" / folder / "apps" / (std::string(AppId) + ".png");
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
}

TEST_F(Installation, TheLauncherAndTheDescriptionPassTheDesktopsValidators) {
    if (!Have("desktop-file-validate") || !Have("appstreamcli"))
        GTEST_SKIP() << "needs desktop-file-validate and appstreamcli (packages desktop-file-utils, appstream; tools/install-deps)";
    const Output desktop = Shell("desktop-file-validate " + Quote(Share() / "applications" / (std::string(AppId) + ".desktop")));
    EXPECT_EQ(desktop.code, 0) << desktop.text;
    EXPECT_EQ(desktop.text, "") << "warnings count too";
    const Output metainfo = Shell("appstreamcli validate --no-net " + Quote(Share() / "metainfo" / (std::string(AppId) + ".metainfo.xml")));
    EXPECT_EQ(metainfo.code, 0) << metainfo.text;
    // The launcher names the installed program and the icon that was installed.
    std::ifstream entry(Share() / "applications" / (std::string(AppId) + ".desktop"));
    const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nExec=dustwain\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + std::string(AppId) + "\n"), std::string::npos) << text;
}

TEST_F(Installation, TheManPageListsEveryOptionOfTheHelpAndRendersCleanly) {
    const Output help = Shell(Quote(Prefix() / "bin" / "dustwain") + " --help");
    ASSERT_EQ(help.code, 0) << help.text;
    std::set<std::string> options;
    const std::regex optionLine(R"(^  (--[a-z-]+))");
    std::size_t start = 0;
    while (start < help.text.size()) {
        const std::size_t end = help.text.find('\n', start);
        const std::string line = help.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::smatch match;
        if (std::regex_search(line, match, optionLine)) options.insert(match[1]);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ASSERT_GE(options.size(), 10u) << help.text;
    std::ifstream in(Share() / "man" / "man6" / "dustwain.6");
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Troff writes an option's hyphens as \-.
    std::string plain = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    for (const std::string& option : options) EXPECT_NE(plain.find("\\fB" + option + "\\fR"), std::string::npos) << option;
    if (!Have("groff")) GTEST_SKIP() << "needs groff (package groff-base) to render the page";
    const Output rendered = Shell("LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z " + Quote(Share() / "man" / "man6" / "dustwain.6"));
    EXPECT_EQ(rendered.code, 0) << rendered.text;
    EXPECT_EQ(rendered.text, "") << "groff warns";
}

TEST_F(Installation, TheInstalledProgramRunsOnTheInstalledContent) {
    const fs::path data = Prefix() / "data";
    const Output run = Shell(Quote(Prefix() / "bin" / "dustwain") + " --headless --frames 2 --log-level debug --data-dir " + Quote(data));
    EXPECT_EQ(run.code, 0) << run.text;
    EXPECT_NE(run.text.find("content: " + (Share() / "dustwain" / "content").string()), std::string::npos) << run.text;
}

// The program opens its audio device through SDL itself: no sound library that drags in synthesisers,
// tracker players, codecs and a sound server client is linked.
TEST(Linking, TheProgramNeedsOnlyTheLibrariesItUses) {
    const Output needed = Shell("readelf -d " + Quote(DUSTWAIN_BINARY));
    if (needed.code != 0) GTEST_SKIP() << "needs readelf (binutils): " << needed.text;
    EXPECT_NE(needed.text.find("libSDL2-2.0"), std::string::npos) << needed.text;
    for (const char* unused : {"SDL2_mixer", "fluidsynth", "modplug", "FLAC", "opus", "jack", "mpg123", "vorbis"})
        EXPECT_EQ(needed.text.find(unused), std::string::npos) << unused << " is linked:\n" << needed.text;
}

}  // namespace
