# The browser build's libraries, under the names the native build gets from
# pkg-config, so the rest of the tree reads the same for both. Bullet, SDL2,
# SQLite and GoogleTest are built from Debian's source packages by scripts/web-deps;
# nlohmann-json and stb are the machine's headers, linked in one by one.
# OpenGL ES 3.0 (WebGL2) and OpenAL come with emscripten.
set(ZAPPER_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps installed the browser build's libraries")
if(NOT EXISTS "${ZAPPER_WEB_DEPS}/lib/libBulletDynamics.a"
   OR NOT EXISTS "${ZAPPER_WEB_DEPS}/lib/libsqlite3.a")
    message(FATAL_ERROR "No browser libraries in ${ZAPPER_WEB_DEPS}: run scripts/web-deps first")
endif()

# Exceptions are on: the game reports bad content by throwing. libc++ 13
# keeps coroutines in <experimental/coroutine> (platform/core/Coroutines.h)
# and clang 14 warns on every co_await that it will not for long.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${ZAPPER_WEB_DEPS}/include")
# Debian's libstb carries stb_truetype's code; here it is compiled in.
set(ZAPPER_STB_SOURCE "${CMAKE_BINARY_DIR}/stb_truetype.c")
# Written only when its text changes, or every configure would rebuild the link.
file(CONFIGURE OUTPUT "${ZAPPER_STB_SOURCE}"
     CONTENT "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
enable_language(C)
add_library(zapper_stb STATIC "${ZAPPER_STB_SOURCE}")
target_include_directories(zapper_stb SYSTEM PUBLIC "${ZAPPER_WEB_DEPS}/include/stb")
target_compile_options(zapper_stb PRIVATE -w)  # not our code
add_library(PkgConfig::STB ALIAS zapper_stb)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${ZAPPER_WEB_DEPS}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE
    "${ZAPPER_WEB_DEPS}/lib/libBulletDynamics.a" "${ZAPPER_WEB_DEPS}/lib/libBulletCollision.a"
    "${ZAPPER_WEB_DEPS}/lib/libLinearMath.a")
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 INTERFACE "${ZAPPER_WEB_DEPS}/include/sqlite3")
target_link_libraries(PkgConfig::SQLITE3 INTERFACE "${ZAPPER_WEB_DEPS}/lib/libsqlite3.a")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${ZAPPER_WEB_DEPS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${ZAPPER_WEB_DEPS}/lib/libSDL2.a")
# WebGL2 with the whole of OpenGL ES 3.0 for the renderer.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE -lopenal)
# No threads in the page: the save writer writes on the main thread there.
add_library(Threads::Threads INTERFACE IMPORTED)
set(ZAPPER_WEB ON)

# The test suites run under node with the host's files (-sNODERAWFS).
add_library(GTest::gtest INTERFACE IMPORTED)
target_include_directories(GTest::gtest INTERFACE "${ZAPPER_WEB_DEPS}/include")
target_link_libraries(GTest::gtest INTERFACE "${ZAPPER_WEB_DEPS}/lib/libgtest.a")
target_link_options(GTest::gtest INTERFACE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
add_library(GTest::gmock INTERFACE IMPORTED)
target_link_libraries(GTest::gmock INTERFACE "${ZAPPER_WEB_DEPS}/lib/libgmock.a" GTest::gtest)
add_library(GTest::gtest_main INTERFACE IMPORTED)
target_link_libraries(GTest::gtest_main INTERFACE "${ZAPPER_WEB_DEPS}/lib/libgtest_main.a")
set(GTest_FOUND TRUE)
