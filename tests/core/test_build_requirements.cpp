// The CMake version the build states is one that can configure it: the
// whole-archive link of the core library needs 3.24, and an older stated
// minimum lets 3.22 or 3.23 start and then fail half-way through configuring.
// The README names the same version.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// "3.24" as {3, 24}.
std::pair<int, int> Version(const std::string& text) {
    const std::size_t dot = text.find('.');
    return {std::stoi(text.substr(0, dot)), std::stoi(text.substr(dot + 1))};
}

TEST(BuildRequirements, TheStatedCMakeVersionCanConfigureTheBuild) {
    const std::string lists = Slurp(TARQ_SOURCE_DIR "/CMakeLists.txt");
    ASSERT_FALSE(lists.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lists, m, std::regex(R"(cmake_minimum_required\(VERSION ([0-9]+\.[0-9]+))")));
    const std::string stated = m[1];
    // What the build's own commands need, from the CMake documentation of
    // each: $<LINK_LIBRARY:...> arrived in 3.24.
    std::pair<int, int> needed{3, 0};
    if (lists.find("$<LINK_LIBRARY:") != std::string::npos) needed = std::max(needed, std::pair<int, int>{3, 24});
    EXPECT_GE(Version(stated), needed) << "cmake_minimum_required says " << stated;

    const std::string readme = Slurp(TARQ_SOURCE_DIR "/README.md");
    EXPECT_NE(readme.find("CMake " + stated + " or newer"), std::string::npos)
        << "the README does not name CMake " << stated;
}

}  // namespace
