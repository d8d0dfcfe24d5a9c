#pragma once
// The local analytics event store: one SQLite database file, in WAL mode,
// written only through prepared statements. Each Append is one transaction
// (the events' rows and their parameter rows), so a batch is either whole
// or absent after a crash of the app; committed events survive a kill at
// any moment.
//
// The schema's version is the file's user_version; opening a store of an
// earlier version brings it up to date in place, and a store of a later
// version is refused and left alone. docs/services.md lists the tables.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/save/WholeFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zapper {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

struct AnalyticsEvent {
    int64_t id = 0;  // assigned by the store, in order of writing
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order given
    int level = 0;                               // the game's level number when sent
    double time = 0;                             // seconds since 1970-01-01 UTC
    std::string installId;
};

class AnalyticsStore {
  public:
    // The schema version this game writes.
    static int SchemaVersion();
    // Opens (creating when missing) the database at `file`. Null, with the
    // reason in `error`, when it cannot; `busy` is set when the reason is
    // a lock another connection holds (worth trying again later).
    // DiskSync::Off is for a store thrown away after the run: SQLite then
    // never syncs it.
    static std::unique_ptr<AnalyticsStore> Open(const std::filesystem::path& file,
                                                std::string* error, DiskSync sync = DiskSync::On,
                                                bool* busy = nullptr);
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    // Writes the events in one transaction (their ids are ignored); false,
    // with the reason, when none could be written.
    bool Append(std::span<const AnalyticsEvent> events, std::string* error);
    bool Append(const AnalyticsEvent& event, std::string* error);
    // How long a write waits for another connection's lock (2 s at open).
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    // Appends every event, oldest first, to `out`; false, with the reason and
    // `out` as it was, when the store cannot be read to its end.
    bool ReadAll(std::vector<AnalyticsEvent>& out, std::string* error) const;
    const std::filesystem::path& file() const { return file_; }

  private:
    AnalyticsStore() = default;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insertEvent_ = nullptr;
    sqlite3_stmt* insertParameter_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

// Checks that a store can be used at `file`: opens its own connection,
// makes the schema, turns WAL on and runs a quick integrity check. Empty
// when usable, else the reason. Safe on any thread. `sync` as for Open.
std::string CheckAnalyticsStore(const std::filesystem::path& file, DiskSync sync = DiskSync::On);

}  // namespace zapper
