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

  private:
    SharedLibrary(void* handle, std::string name);
    void* handle_;
    std::string name_;
};

}  // namespace zapper
