#include "app/SdlLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace zapper {

bool FillSdlTable(const SharedLibrary& library, SdlLibrary& table, std::string& error) {
#define ZAPPER_SDL_LOOKUP(function) \
    if (!library.Bind(table.function, #function, error)) return false;
    ZAPPER_SDL_FUNCTIONS(ZAPPER_SDL_LOOKUP)
#undef ZAPPER_SDL_LOOKUP
    return true;
}

namespace {

KeptFunctionTable<SdlLibrary> Load() {
#ifdef __EMSCRIPTEN__
    KeptFunctionTable<SdlLibrary> linked;
#define ZAPPER_SDL_LINKED(function) linked.table.function = &::function;
    ZAPPER_SDL_FUNCTIONS(ZAPPER_SDL_LINKED)
#undef ZAPPER_SDL_LINKED
    linked.loaded = true;
    return linked;
#else
    return KeptFunctionTable<SdlLibrary>::Open(kSdlLibraryName, FillSdlTable);
#endif
}

}  // namespace

const SdlLibrary* LoadSdl(std::string* error) {
    // Never unloaded: SDL keeps threads and state of its own until the
    // process ends, and windows may be closed after any static is gone.
    static const auto* const sdl = new KeptFunctionTable<SdlLibrary>(Load());
    return sdl->Get(error);
}

}  // namespace zapper
