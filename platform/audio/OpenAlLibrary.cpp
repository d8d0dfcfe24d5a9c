#include "platform/audio/OpenAlLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace zapper {

bool FillOpenAlTable(const SharedLibrary& library, OpenAlLibrary& table, std::string& error) {
#define ZAPPER_OPENAL_LOOKUP(function) \
    if (!library.Bind(table.function, #function, error)) return false;
    ZAPPER_OPENAL_FUNCTIONS(ZAPPER_OPENAL_LOOKUP)
#undef ZAPPER_OPENAL_LOOKUP
    return true;
}

namespace {

KeptFunctionTable<OpenAlLibrary> Load() {
#ifdef __EMSCRIPTEN__
    KeptFunctionTable<OpenAlLibrary> linked;
#define ZAPPER_OPENAL_LINKED(function) linked.table.function = &::function;
    ZAPPER_OPENAL_FUNCTIONS(ZAPPER_OPENAL_LINKED)
#undef ZAPPER_OPENAL_LINKED
    linked.loaded = true;
    return linked;
#else
    return KeptFunctionTable<OpenAlLibrary>::Open(kOpenAlLibraryName, FillOpenAlTable);
#endif
}

}  // namespace

const OpenAlLibrary* LoadOpenAl(std::string* error) {
    // Never unloaded: OpenAL Soft runs a mixing thread per device, and a
    // world's backend may be destroyed after any static is gone.
    static const auto* const al = new KeptFunctionTable<OpenAlLibrary>(Load());
    return al->Get(error);
}

}  // namespace zapper
