#include "app/SdlLibrary.h"

#include <memory>

#include "platform/core/SharedLibrary.h"

namespace zapper {

bool FillSdlTable(const SharedLibrary& library, SdlLibrary& table, std::string& error) {
#define ZAPPER_SDL_LOOKUP(function)                                                                \
    table.function = reinterpret_cast<decltype(table.function)>(library.Symbol(#function, error)); \
    if (!table.function) return false;
    ZAPPER_SDL_FUNCTIONS(ZAPPER_SDL_LOOKUP)
#undef ZAPPER_SDL_LOOKUP
    return true;
}

namespace {

struct LoadedSdl {
    std::unique_ptr<SharedLibrary> library;
    SdlLibrary table;
    std::string error;
    bool loaded = false;
};

LoadedSdl Load() {
    LoadedSdl sdl;
#ifdef __EMSCRIPTEN__
#define ZAPPER_SDL_LINKED(function) sdl.table.function = &::function;
    ZAPPER_SDL_FUNCTIONS(ZAPPER_SDL_LINKED)
#undef ZAPPER_SDL_LINKED
    sdl.loaded = true;
#else
    sdl.library = SharedLibrary::Open(kSdlLibraryName, sdl.error);
    sdl.loaded = sdl.library && FillSdlTable(*sdl.library, sdl.table, sdl.error);
#endif
    return sdl;
}

}  // namespace

const SdlLibrary* LoadSdl(std::string* error) {
    // Never unloaded: SDL keeps threads and state of its own until the
    // process ends, and windows may be closed after any static is gone.
    static const LoadedSdl* const sdl = new LoadedSdl(Load());
    if (!sdl->loaded && error) *error = sdl->error;
    return sdl->loaded ? &sdl->table : nullptr;
}

}  // namespace zapper
