#include "platform/core/SharedLibrary.h"

#include <utility>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace zapper {

namespace {
#ifndef __EMSCRIPTEN__
// dlerror's text, which already names the file or symbol; it is null when
// the loader kept no reason.
std::string LoaderReason() {
    const char* reason = dlerror();
    return reason ? reason : "no reason given";
}
#endif
}  // namespace

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& name, std::string& error) {
#ifdef __EMSCRIPTEN__
    error = "cannot load " + name + ": the browser build loads no libraries at run time";
    return nullptr;
#else
    dlerror();  // a reason left from an earlier call would be taken for this one's
    // Bound now: a library missing a function fails here, not in the middle of a frame.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = "cannot load " + name + " (" + LoaderReason() + ")";
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, name));
#endif
}

SharedLibrary::SharedLibrary(void* handle, std::string name)
    : handle_(handle), name_(std::move(name)) {}

SharedLibrary::~SharedLibrary() {
#ifdef __EMSCRIPTEN__
    (void)handle_;  // none is ever opened there
#else
    dlclose(handle_);
#endif
}

void* SharedLibrary::Symbol(const char* symbol, std::string& error) const {
#ifdef __EMSCRIPTEN__
    (void)symbol;
    error = "no symbols in the browser build";
    return nullptr;
#else
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (!address) {
        error = std::string("no ") + symbol + " in " + name_ + " (" + LoaderReason() + ")";
        return nullptr;
    }
    return address;
#endif
}

}  // namespace zapper
