/*
 * Chooses the folder for saves and builds the paths of files in it. The override comes first, then
 * ZAPPER_DATA_DIR, XDG_DATA_HOME, the home folder and at last a relative folder. DataDirectory()
 * also creates the folder, and DataFile() keeps finished paths until the override or one of the
 * watched environment variables changes.
 */
#include "platform/save/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace zapper {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

// Read by the save writer's thread, hence atomic.
std::atomic<DiskSync> g_sync{DiskSync::On};

// An empty variable counts as unset, so callers need only test for null.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    // Without HOME, the user's entry in the password database decides.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        return pw->pw_dir;
    }
    return {};
}

std::filesystem::path ChooseFolder() {
    if (!Override().empty()) return Override();
    if (const char* dir = NonEmptyEnv("ZAPPER_DATA_DIR")) return dir;
    // A relative XDG_DATA_HOME is passed over, as the XDG base directory specification asks.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "zapper";
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        Log::Warning("No home folder is known: saves go to ./zapper");
        return "zapper";
    }
    return home / ".local" / "share" / "zapper";
}

}  // namespace

void SetDataDirectory(std::filesystem::path folder, DiskSync sync) {
    // Must come before the move, which may leave folder empty. An empty folder drops the override
    // and turns syncing back on, whatever sync says.
    g_sync.store(folder.empty() ? DiskSync::On : sync);
    Override() = std::move(folder);
}

std::filesystem::path ChosenDataDirectory() {
    return ChooseFolder();
}

DiskSync DataDirectorySync() {
    return g_sync.load();
}

std::filesystem::path DataDirectory() {
    // Every save and load asks; the folder is only looked at again when the
    // choice changes or creating it failed.
    static std::filesystem::path created;
    std::filesystem::path folder = ChooseFolder();
    // created starts out empty and ChooseFolder() never returns an empty path, so the first call
    // goes on to create the folder.
    if (folder == created) return folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Cannot create the data folder " + folder.string() + ": " + ec.message());
    } else {
        created = folder;
    }
    // Returned even if it could not be created; created is then unchanged, so the next call for
    // this folder tries again.
    return folder;
}

namespace {

// What ChooseFolder looks at, copied, so a change shows without building
// a path.
struct Choice {
    std::string override, dataDir, xdg, home;
    bool Same() const {
        auto same = [](const std::string& kept, const char* now) {
            // Unset is kept as an empty string, which cannot be mistaken for a set value because
            // NonEmptyEnv() never returns an empty one.
            return now ? kept == now : kept.empty();
        };
        return Override().native() == override && same(dataDir, NonEmptyEnv("ZAPPER_DATA_DIR")) &&
               same(xdg, NonEmptyEnv("XDG_DATA_HOME")) && same(home, NonEmptyEnv("HOME"));
    }
    static Choice Now() {
        auto text = [](const char* v) { return v ? std::string(v) : std::string(); };
        return {Override().native(), text(NonEmptyEnv("ZAPPER_DATA_DIR")),
                text(NonEmptyEnv("XDG_DATA_HOME")), text(NonEmptyEnv("HOME"))};
    }
};

}  // namespace

// The returned reference holds until a later call finds the choice changed and clears the list, so
// copy the path to keep it longer.
const std::filesystem::path& DataFile(const char* name) {
    struct Kept {
        // Only the pointer is kept, so the name must live as long as its entry; a string literal
        // does.
        const char* name;
        std::filesystem::path path;
    };
    static Choice choice;
    static bool chosen = false;
    static std::deque<Kept> kept;  // references stay put as it grows
    if (!chosen || !choice.Same()) {
        choice = Choice::Now();
        chosen = true;
        kept.clear();
    }
    // Compared by content, so equal names at different addresses share one entry.
    for (const Kept& k : kept)
        if (std::string_view(k.name) == name) return k.path;
    // Only a name not yet kept gets as far as DataDirectory(), and so to creating the folder.
    kept.push_back({name, DataDirectory() / name});
    return kept.back().path;
}

}  // namespace zapper
