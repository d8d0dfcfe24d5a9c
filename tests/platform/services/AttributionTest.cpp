/*
 * Checks that an install's identifier is 32 lower-case hex digits, kept in the `install-id` file
 * of the folder passed in, and that the attribution host is held as given. Each folder is
 * temporary, while the host is shared by the whole process and so is put back with Reset.
 */
#include "platform/services/Attribution.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::testing {
namespace {

TEST(Attribution, TheInstallIdentifierIsMadeOnceAndReadBackOnEveryRun) {
    TempFolder dir;
    std::string first = Attribution::InstallIdIn(dir.path());
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Attribution::InstallIdIn(dir.path()), first);
    std::ifstream in(dir.path() / "install-id");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, first);

    // Another install has another identifier; a damaged file is replaced.
    TempFolder other;
    EXPECT_NE(Attribution::InstallIdIn(other.path()), first);
    // Seven characters cannot pass for an identifier. The replacement must reach the file too, or
    // the last call would differ from `again`.
    std::ofstream(dir.path() / "install-id", std::ios::trunc) << "garbage";
    std::string again = Attribution::InstallIdIn(dir.path());
    EXPECT_EQ(again.size(), 32u);
    EXPECT_NE(again, first);
    EXPECT_EQ(Attribution::InstallIdIn(dir.path()), again);
}

TEST(Attribution, KeepsTheHostItIsGiven) {
    Attribution::SetHost("", "attribution.example.org");
    EXPECT_EQ(Attribution::hostPrefix(), "");
    EXPECT_EQ(Attribution::hostName(), "attribution.example.org");
    Attribution::Reset();
}

}  // namespace
}  // namespace zapper::testing
