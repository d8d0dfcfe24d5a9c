// Libraries opened at run time: what fails is named, so a player's message
// can say which library or function is missing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SharedLibrary.h"

namespace zapper {
namespace {

TEST(SharedLibrary, AMissingLibraryIsNamed) {
    std::string error;
    EXPECT_EQ(SharedLibrary::Open("libzapper-no-such-library.so.7", error), nullptr);
    EXPECT_NE(error.find("cannot load libzapper-no-such-library.so.7"), std::string::npos) << error;
}

TEST(SharedLibrary, GivesWorkingFunctionsAndNamesAMissingOne) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build loads no libraries at run time";
#else
    std::string error;
    auto libm = SharedLibrary::Open("libm.so.6", error);
    ASSERT_NE(libm, nullptr) << error;
    EXPECT_EQ(libm->name(), "libm.so.6");
    auto cosine = reinterpret_cast<double (*)(double)>(libm->Symbol("cos", error));
    ASSERT_NE(cosine, nullptr) << error;
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(cosine(M_PI), -1.0);

    error.clear();
    EXPECT_EQ(libm->Symbol("zapper_no_such_function", error), nullptr);
    EXPECT_NE(error.find("no zapper_no_such_function in libm.so.6"), std::string::npos) << error;
#endif
}

}  // namespace
}  // namespace zapper
