#pragma once
// The OpenAL functions the sound backend calls, through a table filled when
// the first backend opens: headless runs, screenshots and the subcommands
// never load OpenAL Soft and the libraries behind it. Call sites read
// al.alGenSources(...), typed by OpenAL's own headers. The browser build
// links emscripten's OpenAL in and fills the table with its functions.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace zapper {

class SharedLibrary;

inline constexpr const char* kOpenAlLibraryName = "libopenal.so.1";

// Every function of OpenAL the game calls.
#define ZAPPER_OPENAL_FUNCTIONS(X) \
    X(alcOpenDevice)               \
    X(alcCloseDevice)              \
    X(alcCreateContext)            \
    X(alcDestroyContext)           \
    X(alcMakeContextCurrent)       \
    X(alcGetError)                 \
    X(alcGetString)                \
    X(alGetError)                  \
    X(alGenBuffers)                \
    X(alDeleteBuffers)             \
    X(alBufferData)                \
    X(alGenSources)                \
    X(alDeleteSources)             \
    X(alSourcef)                   \
    X(alSource3f)                  \
    X(alSourcei)                   \
    X(alGetSourcef)                \
    X(alGetSourcei)                \
    X(alSourcePlay)                \
    X(alSourceStop)

struct OpenAlLibrary {
// The argument names a member: it cannot stand in parentheses.
#define ZAPPER_OPENAL_MEMBER(function) \
    decltype(&::function) function = nullptr;  // NOLINT(bugprone-macro-parentheses)
    ZAPPER_OPENAL_FUNCTIONS(ZAPPER_OPENAL_MEMBER)
#undef ZAPPER_OPENAL_MEMBER
};

// The table, OpenAL loaded on the first call and kept for the process. Null
// when it cannot be loaded, with one line in `error` (when given) naming the
// library and the loader's reason; later calls give the same answer.
const OpenAlLibrary* LoadOpenAl(std::string* error = nullptr);

// Fills `table` from `library`; false, with the first missing function and
// the library named in `error`, when one is missing.
bool FillOpenAlTable(const SharedLibrary& library, OpenAlLibrary& table, std::string& error);

}  // namespace zapper
