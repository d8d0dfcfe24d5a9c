#pragma once
// The SDL2 functions the window front end calls, through a table filled the
// first time a window, its input or its haptics need them: headless runs and
// the subcommands never load SDL2 and the fifty libraries behind it. Call
// sites read sdl.SDL_CreateWindow(...), typed by SDL's own header. The
// browser build links SDL2 in and fills the table with its functions.
#include <SDL.h>

#include <string>

namespace zapper {

class SharedLibrary;

inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";
// The package that brings it, for the hint to the player.
inline constexpr const char* kSdlPackageName = "libsdl2-2.0-0";

// Every function of SDL2 the game calls outside the tests.
#define ZAPPER_SDL_FUNCTIONS(X)  \
    X(SDL_GetError)              \
    X(SDL_SetHint)               \
    X(SDL_InitSubSystem)         \
    X(SDL_QuitSubSystem)         \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_CreateWindow)          \
    X(SDL_DestroyWindow)         \
    X(SDL_GetWindowSize)         \
    X(SDL_GL_SetAttribute)       \
    X(SDL_GL_CreateContext)      \
    X(SDL_GL_DeleteContext)      \
    X(SDL_GL_SetSwapInterval)    \
    X(SDL_GL_GetDrawableSize)    \
    X(SDL_GL_SwapWindow)         \
    X(SDL_PollEvent)             \
    X(SDL_NumHaptics)            \
    X(SDL_HapticOpen)            \
    X(SDL_HapticName)            \
    X(SDL_HapticClose)           \
    X(SDL_HapticRumbleSupported) \
    X(SDL_HapticRumbleInit)      \
    X(SDL_HapticRumblePlay)

struct SdlLibrary {
// The argument names a member: it cannot stand in parentheses.
#define ZAPPER_SDL_MEMBER(function) \
    decltype(&::function) function = nullptr;  // NOLINT(bugprone-macro-parentheses)
    ZAPPER_SDL_FUNCTIONS(ZAPPER_SDL_MEMBER)
#undef ZAPPER_SDL_MEMBER
};

// The table, SDL2 loaded on the first call and kept for the process. Null
// when it cannot be loaded, with one line in `error` (when given) naming the
// library and the loader's reason; later calls give the same answer.
const SdlLibrary* LoadSdl(std::string* error = nullptr);

// Fills `table` from `library`; false, with the first missing function and
// the library named in `error`, when one is missing.
bool FillSdlTable(const SharedLibrary& library, SdlLibrary& table, std::string& error);

}  // namespace zapper
