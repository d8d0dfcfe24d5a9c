#include "platform/services/AnalyticsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

namespace zapper {

namespace {

constexpr std::chrono::milliseconds kBusyTimeout{2000};

// The schema's steps, one per version: kMigrations[v] takes a store of
// version v (PRAGMA user_version) to v + 1. A new version appends a step;
// a step never changes once released, since stores of every version are
// out there. Version 0 is a new file, or a store from before the version
// was kept (the same two tables): the first step's IF NOT EXISTS covers
// both.
constexpr const char* kMigrations[] = {
    // 1: one row per event, its parameters in order in a table of their own.
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " time REAL NOT NULL,"
    " install_id TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS event_parameters("
    " event_id INTEGER NOT NULL REFERENCES events(id),"
    " position INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " text_value TEXT,"
    " number_value REAL,"
    " PRIMARY KEY(event_id, position));",
};
constexpr int kSchemaVersion = int(std::size(kMigrations));

std::string Error(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// sqlite3_exec that waits out another connection's lock for as long as the
// busy timeout would. Switching a new file to WAL fails at once, without the
// busy handler, while another connection holds it, as the dependency check
// and the game's own store do when both open a new file together. Both texts
// run here are idempotent, so running one again is safe.
int ExecWaiting(sqlite3* db, const char* sql, char** message) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kBusyTimeout;
    for (;;) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, message);
        if ((rc & 0xff) != SQLITE_BUSY || Clock::now() >= deadline) return rc;
        sqlite3_free(*message);
        *message = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int UserVersion(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return version;
}

// Brings the schema to kSchemaVersion, in one transaction that also reads
// the version (two connections may open an old store at once). Empty when
// done, else the reason; a store of a later version is left as it is.
std::string Migrate(sqlite3* db) {
    auto tooNew = [](int version) {
        return "written by a later version of the game (schema version " + std::to_string(version) +
               "; this one knows up to " + std::to_string(kSchemaVersion) + "); left as it is";
    };
    int version = UserVersion(db);
    if (version == kSchemaVersion) return "";
    if (version > kSchemaVersion) return tooNew(version);
    char* message = nullptr;
    auto failed = [&](const char* what) {
        std::string reason = std::string(what) + ": " + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return reason;
    };
    if (ExecWaiting(db, "BEGIN IMMEDIATE", &message) != SQLITE_OK)
        return failed("cannot prepare the database");
    version = UserVersion(db);
    if (version > kSchemaVersion) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return tooNew(version);
    }
    for (int v = std::max(version, 0); v < kSchemaVersion; ++v)
        if (sqlite3_exec(db, kMigrations[v], nullptr, nullptr, &message) != SQLITE_OK)
            return failed("cannot bring the schema up to date");
    // A whole number of our own: nothing of the caller's is spliced in.
    const std::string stamp = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (sqlite3_exec(db, stamp.c_str(), nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, &message) != SQLITE_OK)
        return failed("cannot bring the schema up to date");
    return "";
}

// Opens a connection with the schema up to date and WAL on; null and the
// reason on failure (`busy` tells a lock held elsewhere from the rest).
sqlite3* OpenConnection(const std::filesystem::path& file, std::string* error, DiskSync sync,
                        bool* busy) {
    if (busy) *busy = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        if (error) *error = Error(db, "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, int(kBusyTimeout.count()));
    // The pragmas are fixed texts. WAL with NORMAL sync keeps every committed
    // event across a crash of the app; a throwaway store never syncs, from
    // the switch to WAL on.
    const char* pragmas = sync == DiskSync::On
                              ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                              : "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;";
    char* message = nullptr;
    std::string reason;
    if (ExecWaiting(db, pragmas, &message) != SQLITE_OK) {
        reason = std::string("cannot prepare the database: ") + (message ? message : "?");
        sqlite3_free(message);
    } else {
        reason = Migrate(db);
    }
    if (!reason.empty()) {
        int code = sqlite3_extended_errcode(db) & 0xff;
        if (busy) *busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        if (error) *error = reason;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, std::string* error) {
    if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) == SQLITE_OK) return true;
    if (error) *error = Error(db, "cannot prepare a statement");
    return false;
}

bool Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

}  // namespace

int AnalyticsStore::SchemaVersion() {
    return kSchemaVersion;
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::Open(const std::filesystem::path& file,
                                                     std::string* error, DiskSync sync,
                                                     bool* busy) {
    std::unique_ptr<AnalyticsStore> store(new AnalyticsStore());
    store->file_ = file;
    store->db_ = OpenConnection(file, error, sync, busy);
    if (!store->db_) return nullptr;
    sqlite3* db = store->db_;
    if (!Prepare(db, "INSERT INTO events(name, level, time, install_id) VALUES(?1, ?2, ?3, ?4)",
                 &store->insertEvent_, error) ||
        !Prepare(db,
                 "INSERT INTO event_parameters(event_id, position, name, text_value, number_value)"
                 " VALUES(?1, ?2, ?3, ?4, ?5)",
                 &store->insertParameter_, error) ||
        !Prepare(db, "BEGIN IMMEDIATE", &store->begin_, error) ||
        !Prepare(db, "COMMIT", &store->commit_, error) ||
        !Prepare(db, "ROLLBACK", &store->rollback_, error))
        return nullptr;
    return store;
}

AnalyticsStore::~AnalyticsStore() {
    for (sqlite3_stmt* s : {insertEvent_, insertParameter_, begin_, commit_, rollback_})
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

void AnalyticsStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_, int(timeout.count()));
}

bool AnalyticsStore::Append(const AnalyticsEvent& event, std::string* error) {
    return Append(std::span<const AnalyticsEvent>(&event, 1), error);
}

bool AnalyticsStore::Append(std::span<const AnalyticsEvent> events, std::string* error) {
    if (!Run(begin_)) {
        if (error) *error = Error(db_, "cannot begin");
        return false;
    }
    auto fail = [&](const char* what) {
        if (error) *error = Error(db_, what);
        Run(rollback_);
        return false;
    };
    for (const AnalyticsEvent& event : events) {
        sqlite3_bind_text(insertEvent_, 1, event.name.data(), int(event.name.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(insertEvent_, 2, event.level);
        sqlite3_bind_double(insertEvent_, 3, event.time);
        sqlite3_bind_text(insertEvent_, 4, event.installId.data(), int(event.installId.size()),
                          SQLITE_TRANSIENT);
        bool ok = Run(insertEvent_);
        sqlite3_clear_bindings(insertEvent_);
        if (!ok) return fail("cannot write the event");
        sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        for (size_t i = 0; i < event.parameters.size(); ++i) {
            const AnalyticsParameter& p = event.parameters[i];
            sqlite3_bind_int64(insertParameter_, 1, id);
            sqlite3_bind_int(insertParameter_, 2, int(i));
            sqlite3_bind_text(insertParameter_, 3, p.name.data(), int(p.name.size()),
                              SQLITE_TRANSIENT);
            if (const std::string* s = std::get_if<std::string>(&p.value)) {
                sqlite3_bind_text(insertParameter_, 4, s->data(), int(s->size()), SQLITE_TRANSIENT);
                sqlite3_bind_null(insertParameter_, 5);
            } else {
                sqlite3_bind_null(insertParameter_, 4);
                sqlite3_bind_double(insertParameter_, 5, std::get<double>(p.value));
            }
            ok = Run(insertParameter_);
            sqlite3_clear_bindings(insertParameter_);
            if (!ok) return fail("cannot write a parameter");
        }
    }
    if (!Run(commit_)) return fail("cannot commit");
    return true;
}

bool AnalyticsStore::ReadAll(std::vector<AnalyticsEvent>& out, std::string* error) const {
    sqlite3_stmt* events = nullptr;
    sqlite3_stmt* params = nullptr;
    if (!Prepare(db_, "SELECT id, name, level, time, install_id FROM events ORDER BY id", &events,
                 error) ||
        !Prepare(db_,
                 "SELECT event_id, name, text_value, number_value FROM event_parameters"
                 " ORDER BY event_id, position",
                 &params, error)) {
        sqlite3_finalize(events);
        return false;
    }
    auto text = [](sqlite3_stmt* s, int col) {
        const unsigned char* t = sqlite3_column_text(s, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               size_t(sqlite3_column_bytes(s, col)))
                 : std::string();
    };
    const size_t first = out.size();
    // Whatever ends a walk but its last row (a lock held elsewhere, a
    // damaged page) fails the read: a summary of half the data is wrong.
    auto finish = [&](bool ok) {
        if (!ok && error) *error = Error(db_, "cannot read the events");
        sqlite3_finalize(events);
        sqlite3_finalize(params);
        if (!ok) out.resize(first);
        return ok;
    };
    int rc;
    while ((rc = sqlite3_step(events)) == SQLITE_ROW) {
        AnalyticsEvent e;
        e.id = sqlite3_column_int64(events, 0);
        e.name = text(events, 1);
        e.level = sqlite3_column_int(events, 2);
        e.time = sqlite3_column_double(events, 3);
        e.installId = text(events, 4);
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) return finish(false);
    // Both lists are in id order: walk them together.
    size_t at = first;
    while ((rc = sqlite3_step(params)) == SQLITE_ROW) {
        int64_t id = sqlite3_column_int64(params, 0);
        while (at < out.size() && out[at].id < id) ++at;
        if (at == out.size()) break;  // parameters of no event read: nothing more to place
        if (out[at].id != id) continue;
        AnalyticsParameter p;
        p.name = text(params, 1);
        if (sqlite3_column_type(params, 2) != SQLITE_NULL)
            p.value = text(params, 2);
        else
            p.value = sqlite3_column_double(params, 3);
        out[at].parameters.push_back(std::move(p));
    }
    return finish(rc == SQLITE_DONE || rc == SQLITE_ROW);
}

std::string CheckAnalyticsStore(const std::filesystem::path& file, DiskSync sync) {
    std::string error;
    sqlite3* db = OpenConnection(file, &error, sync, nullptr);
    if (!db) return error;
    sqlite3_stmt* check = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        result = Error(db, "cannot check the database");
    } else if (sqlite3_step(check) != SQLITE_ROW) {
        result = Error(db, "cannot check the database");
    } else {
        const unsigned char* t = sqlite3_column_text(check, 0);
        std::string answer = t ? reinterpret_cast<const char*>(t) : "";
        if (answer != "ok") result = "the database is damaged: " + answer;
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

}  // namespace zapper
