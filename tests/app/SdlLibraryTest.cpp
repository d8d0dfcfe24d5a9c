// The window's SDL2 functions, loaded at run time: every one is found, and
// they are the same library's as the tests' own SDL calls, so events the
// tests push reach the game's queue.
#include <gtest/gtest.h>

#include "app/SdlLibrary.h"
#include "platform/core/SharedLibrary.h"

namespace zapper {
namespace {

TEST(SdlLibrary, LoadsEveryFunctionOnceFromTheLinkedLibrary) {
    std::string error;
    const SdlLibrary* sdl = LoadSdl(&error);
    ASSERT_NE(sdl, nullptr) << error;
#define ZAPPER_EXPECT_LINKED(function)                                                      \
    EXPECT_EQ(reinterpret_cast<void*>(sdl->function), reinterpret_cast<void*>(&::function)) \
        << #function;
    ZAPPER_SDL_FUNCTIONS(ZAPPER_EXPECT_LINKED)
#undef ZAPPER_EXPECT_LINKED
    EXPECT_EQ(LoadSdl(), sdl);
}

TEST(SdlLibrary, ALibraryWithoutSdlNamesTheFirstMissingFunction) {
    std::string error;
    auto libm = SharedLibrary::Open("libm.so.6", error);
    ASSERT_NE(libm, nullptr) << error;
    SdlLibrary table;
    EXPECT_FALSE(FillSdlTable(*libm, table, error));
    EXPECT_NE(error.find("no SDL_GetError in libm.so.6"), std::string::npos) << error;
}

}  // namespace
}  // namespace zapper
