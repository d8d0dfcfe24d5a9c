// The sound backend's OpenAL functions, loaded at run time.
#include <gtest/gtest.h>

#include "platform/audio/OpenAlLibrary.h"
#include "platform/core/SharedLibrary.h"

namespace zapper {
namespace {

TEST(OpenAlLibrary, LoadsEveryFunctionOnce) {
    std::string error;
    const OpenAlLibrary* al = LoadOpenAl(&error);
    ASSERT_NE(al, nullptr) << error;
// The function list applies this macro to each name in it, so a function added to the list is
// checked here too.
#define ZAPPER_EXPECT_FOUND(function) EXPECT_NE(al->function, nullptr) << #function;
    ZAPPER_OPENAL_FUNCTIONS(ZAPPER_EXPECT_FOUND)
#undef ZAPPER_EXPECT_FOUND
    EXPECT_EQ(LoadOpenAl(), al);
}

TEST(OpenAlLibrary, ALibraryWithoutOpenAlNamesTheFirstMissingFunction) {
    std::string error;
    // The math library loads but exports no OpenAL, so the failure comes from filling the table
    // and not from opening the library.
    auto libm = SharedLibrary::Open("libm.so.6", error);
    ASSERT_NE(libm, nullptr) << error;
    OpenAlLibrary table;
    EXPECT_FALSE(FillOpenAlTable(*libm, table, error));
    EXPECT_NE(error.find("no alcOpenDevice in libm.so.6"), std::string::npos) << error;
}

}  // namespace
}  // namespace zapper
