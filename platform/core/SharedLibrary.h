#pragma once
// A shared library opened at run time, for the libraries only some runs need
// (the window's SDL2, the sound's OpenAL): a process that never opens a window
// does not pay the loader for them and their dozens of dependencies. Closed
// with its owner. The browser build links everything in and has no loader:
// there Open always fails.
#include <memory>
#include <string>

namespace zapper {

class SharedLibrary {
  public:
    // Opens the library of that file name (a soname such as "libopenal.so.1",
    // found the loader's usual way) with all its symbols bound now. Null when
    // it cannot be loaded, with one line in `error` naming it and giving the
    // loader's reason.
    static std::unique_ptr<SharedLibrary> Open(const std::string& name, std::string& error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of the symbol of that name, or null with one line in
    // `error` naming the symbol, this library and the loader's reason.
    void* Symbol(const char* symbol, std::string& error) const;
    const std::string& name() const { return name_; }

    // Points `slot` at the function of that name; false, with the reason
    // in `error`, when the library has none.
    template <class Function>
    bool Bind(Function*& slot, const char* symbol, std::string& error) const {
        slot = reinterpret_cast<Function*>(Symbol(symbol, error));
        return slot != nullptr;
    }

  private:
    SharedLibrary(void* handle, std::string name);
    void* handle_;
    std::string name_;
};

// A table of a library's functions as a process keeps it: filled once, on
// first use, and never unloaded (the libraries behind these tables run
// threads of their own, which may outlive any static). `loaded` false
// keeps the reason in `error`, and every later ask gets the same answer.
template <class Table>
struct KeptFunctionTable {
    std::unique_ptr<SharedLibrary> library;
    Table table;
    std::string error;
    bool loaded = false;

    // Opens the library of that soname and fills the table from it with
    // `fill`, which names the first missing function when one is.
    static KeptFunctionTable Open(const char* name,
                                  bool (*fill)(const SharedLibrary&, Table&, std::string&)) {
        KeptFunctionTable kept;
        kept.library = SharedLibrary::Open(name, kept.error);
        kept.loaded = kept.library && fill(*kept.library, kept.table, kept.error);
        return kept;
    }
    // The table, or null with the reason in `*reason` when given.
    const Table* Get(std::string* reason) const {
        if (!loaded && reason) *reason = error;
        return loaded ? &table : nullptr;
    }
};

}  // namespace zapper
