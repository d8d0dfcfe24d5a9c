// Runs a fuzz target's checks over the inputs kept in the test data: its
// seeds and the crash inputs found so far, each file of the given folders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::testing {

// `check` takes a file's bytes and returns "" when every property holds, or
// what failed. Returns how many files were replayed.
template <typename Check>
int ReplayFuzzInputs(std::initializer_list<const char*> folders, Check check) {
    namespace fs = std::filesystem;
    int replayed = 0;
    for (const char* folder : folders) {
        const fs::path dir = TestDataPath(folder);
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
            EXPECT_EQ(check(ReadBytes(entry.path())), "") << entry.path();
            ++replayed;
        }
    }
    return replayed;
}

}  // namespace zapper::testing
