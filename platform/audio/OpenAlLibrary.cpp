#include "platform/audio/OpenAlLibrary.h"

#include <memory>

#include "platform/core/SharedLibrary.h"

namespace zapper {

bool FillOpenAlTable(const SharedLibrary& library, OpenAlLibrary& table, std::string& error) {
#define ZAPPER_OPENAL_LOOKUP(function)                                                             \
    table.function = reinterpret_cast<decltype(table.function)>(library.Symbol(#function, error)); \
    if (!table.function) return false;
    ZAPPER_OPENAL_FUNCTIONS(ZAPPER_OPENAL_LOOKUP)
#undef ZAPPER_OPENAL_LOOKUP
    return true;
}

namespace {

struct LoadedOpenAl {
    std::unique_ptr<SharedLibrary> library;
    OpenAlLibrary table;
    std::string error;
    bool loaded = false;
};

LoadedOpenAl Load() {
    LoadedOpenAl al;
#ifdef __EMSCRIPTEN__
#define ZAPPER_OPENAL_LINKED(function) al.table.function = &::function;
    ZAPPER_OPENAL_FUNCTIONS(ZAPPER_OPENAL_LINKED)
#undef ZAPPER_OPENAL_LINKED
    al.loaded = true;
#else
    al.library = SharedLibrary::Open(kOpenAlLibraryName, al.error);
    al.loaded = al.library && FillOpenAlTable(*al.library, al.table, al.error);
#endif
    return al;
}

}  // namespace

const OpenAlLibrary* LoadOpenAl(std::string* error) {
    // Never unloaded: OpenAL Soft runs a mixing thread per device, and a
    // world's backend may be destroyed after any static is gone.
    static const LoadedOpenAl* const al = new LoadedOpenAl(Load());
    if (!al->loaded && error) *error = al->error;
    return al->loaded ? &al->table : nullptr;
}

}  // namespace zapper
