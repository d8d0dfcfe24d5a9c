// The analytics event store: events kept whole and in order across a
// restart and across a kill in the middle of a burst, parameters of both
// kinds in their order, texts stored as data (never as SQL).
#include "platform/services/AnalyticsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Threading.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::testing {
namespace {

// Writes generated events through the store and reads them back through a connection opened
// afresh, so the checks see what is in the file and not what a handle remembers. Each event's
// fields are derived from its index, which lets a reader tell a lost, moved or partial event from
// its level and parameter count. Where the store itself would not produce the state a test needs,
// the test goes round it: raw SQLite writes other schema versions, a file stream overwrites pages,
// and a forked child is killed while appending. The client tests use process-wide state, so they
// point the data directory at a temporary folder and put it back at the end.
AnalyticsEvent Event(const std::string& name, int i) {
    AnalyticsEvent e;
    e.name = name;
    e.level = i;
    e.time = 1000 + i;
    e.installId = "0123456789abcdef0123456789abcdef";
    // One number and one text, so each event covers both kinds of value: index 2 gives 2.0 and
    // "n2".
    e.parameters = {{"index", double(i)}, {"label", std::string("n") + std::to_string(i)}};
    return e;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. When the store does
// not open, the failure is recorded and the caller gets an empty list, so callers check the size
// before indexing.
std::vector<AnalyticsEvent> ReadAll(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> out;
    std::string error;
    auto store = AnalyticsStore::Open(file, &error);
    EXPECT_TRUE(store) << error;
    if (store) {
        EXPECT_TRUE(store->ReadAll(out, &error)) << error;
    }
    return out;
}

TEST(AnalyticsStore, KeepsEveryEventWithItsOrderedParametersAcrossARestart) {
    TempFolder dir;
    const auto file = dir.path() / "analytics.db";
    {
        // The inner scope ends the first handle's life before the file is opened again; that is
        // the restart.
        auto store = AnalyticsStore::Open(file, nullptr);
        ASSERT_TRUE(store);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(store->Append(Event("e", i), nullptr));
        // Names and values are data, whatever they hold.
        AnalyticsEvent odd = Event("x'); DROP TABLE events; --", 9);
        // Quotes in a name and in a text, an empty name, a zero, and a number far outside the
        // integer range.
        odd.parameters = {{"a\"b", std::string("it's")}, {"", 0.0}, {"z", -1e300}};
        ASSERT_TRUE(store->Append(odd, nullptr));
    }
    std::vector<AnalyticsEvent> events = ReadAll(file);
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[size_t(i)].name, "e");
        EXPECT_EQ(events[size_t(i)].level, i);
        ASSERT_EQ(events[size_t(i)].parameters.size(), 2u);
        // std::get throws when the variant holds the other kind, so a number that came back as
        // text fails here as well.
        EXPECT_EQ(std::get<double>(events[size_t(i)].parameters[0].value), double(i));
        EXPECT_EQ(std::get<std::string>(events[size_t(i)].parameters[1].value),
                  "n" + std::to_string(i));
    }
    EXPECT_EQ(events[3].name, "x'); DROP TABLE events; --");
    ASSERT_EQ(events[3].parameters.size(), 3u);
    EXPECT_EQ(events[3].parameters[0].name, "a\"b");
    EXPECT_EQ(std::get<std::string>(events[3].parameters[0].value), "it's");
    // Exact comparison is right: SQLite keeps a REAL as an 8-byte double, so nothing is rounded.
    EXPECT_EQ(std::get<double>(events[3].parameters[2].value), -1e300);
    EXPECT_LT(events[0].id, events[3].id);
#ifndef __EMSCRIPTEN__  // the browser build keeps the rollback journal
    // WAL mode: the journal sits next to the database while it is open.
    auto store = AnalyticsStore::Open(file, nullptr);
    // The handle above must still be open here, since SQLite normally deletes the -wal file when
    // the last connection closes.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "analytics.db-wal"));
#endif
}

TEST(AnalyticsStore, AKillInTheMiddleOfABurstLosesNoCommittedEventAndLeavesNoHalfEvent) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork(), which the browser build does not have";
#endif
    TempFolder dir;
    const auto file = dir.path() / "analytics.db";
    // Creates the schema before the fork. The handle is not kept, because an SQLite connection
    // must not be carried into a child process.
    ASSERT_TRUE(AnalyticsStore::Open(file, nullptr));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The app: events as fast as it can, until it is killed.
        auto store = AnalyticsStore::Open(file, nullptr);
        // Ends only by the kill. If the store does not open, the loop is skipped and the child
        // exits with 3, which the WIFSIGNALED check below turns into a failure. The index goes
        // into the level, so levels count up from 0 without gaps.
        for (int i = 0; store; ++i) store->Append(Event("burst", i), nullptr);
        ::_exit(3);
    }
    // Kill it once it is well into the burst.
    size_t seen = 0;
    // Bounded, so a child that never writes cannot stall the suite: 2000 tries sleep about 4
    // seconds in all, plus the time for the reads.
    for (int tries = 0; tries < 2000 && seen < 300; ++tries) {
        ::usleep(2000);
        // Counted over a separate connection, which sees only committed events.
        seen = ReadAll(file).size();
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Checked only after the child has been killed and reaped, so a failure here leaves no process
    // writing into the folder.
    ASSERT_GE(seen, 300u) << "the burst never got going";

    std::vector<AnalyticsEvent> events = ReadAll(file);
    ASSERT_GE(events.size(), seen);  // everything seen committed is still there
    for (size_t i = 0; i < events.size(); ++i) {
        // The child is the only writer so far, so position and level must agree; one lost event
        // would shift all those after it.
        ASSERT_EQ(events[i].level, int(i)) << "an event went missing";
        ASSERT_EQ(events[i].parameters.size(), 2u) << "a half-written event at " << i;
    }
    // And the store takes new events after the crash.
    auto store = AnalyticsStore::Open(file, nullptr);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Append(Event("after", 0), nullptr));
    // An empty answer means the check found nothing wrong.
    EXPECT_EQ(CheckAnalyticsStore(file), "");
}

// The dependency check and the game's own store open the same new file at
// the same moment; neither may fail for the other's schema or journal set-up.
TEST(AnalyticsStore, ConnectionsOpeningAFreshStoreTogetherAllSucceed) {
    if (!kHasThreads) GTEST_SKIP() << "needs threads, which the browser build does not have";
    // The clash depends on timing, so it is tried ten times, each in a new folder where the schema
    // has to be created again.
    for (int round = 0; round < 10; ++round) {
        TempFolder dir;
        const auto file = dir.path() / "analytics.db";
        // Sized before the threads start, since they hold references to the elements and growing
        // the vector would move them. Each thread writes only its own slot, so no lock is needed.
        std::vector<std::string> errors(8);
        std::vector<std::thread> threads;
        for (std::string& e : errors)
            threads.emplace_back([&file, &e] { e = CheckAnalyticsStore(file); });
        // All threads are joined before any result is read: the join makes their writes visible,
        // and an ASSERT that returned with a thread still joinable would end the program.
        for (std::thread& t : threads) t.join();
        for (const std::string& e : errors) ASSERT_EQ(e, "") << "round " << round;
    }
}

// A store as the game wrote it before the schema had a version: the same
// two tables, user_version 0.
void WriteUnversionedStore(const std::filesystem::path& file, int userVersion) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
        " level INTEGER NOT NULL, time REAL NOT NULL, install_id TEXT NOT NULL);"
        "CREATE TABLE event_parameters(event_id INTEGER NOT NULL REFERENCES events(id),"
        " position INTEGER NOT NULL, name TEXT NOT NULL, text_value TEXT, number_value REAL,"
        " PRIMARY KEY(event_id, position));"
        "INSERT INTO events(name, level, time, install_id) VALUES('win_level_3', 3, 1700000000,"
        " 'ab');"
        "INSERT INTO event_parameters VALUES(1, 0, 'stars', NULL, 2);"
        "PRAGMA user_version=" +
        std::to_string(userVersion) + ";";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

int UserVersionOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    // Stays -1 when opening, preparing or stepping fails, which matches neither the current
    // version nor the 99 the tests compare with.
    int version = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    // Finalized before the close, because sqlite3_close refuses a connection that still has
    // statements. Finalizing a null statement does nothing.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return version;
}

TEST(AnalyticsStore, AStoreOfThePreviousVersionIsBroughtUpToDateWithItsEvents) {
    TempFolder dir;
    const auto file = dir.path() / "analytics.db";
    WriteUnversionedStore(file, 0);
    {
        // Opening is what upgrades the file; the append then shows that the upgraded tables take
        // new events next to the old one.
        std::string error;
        auto store = AnalyticsStore::Open(file, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_TRUE(store->Append(Event("new", 4), &error)) << error;
    }
    EXPECT_EQ(UserVersionOf(file), AnalyticsStore::SchemaVersion());
    std::vector<AnalyticsEvent> events = ReadAll(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "win_level_3");
    ASSERT_EQ(events[0].parameters.size(), 1u);
    // Inserted as the integer 2; the REAL column turns it into a double.
    EXPECT_EQ(std::get<double>(events[0].parameters[0].value), 2.0);
    EXPECT_EQ(events[1].name, "new");
    EXPECT_EQ(CheckAnalyticsStore(file), "");
}

TEST(AnalyticsStore, AStoreOfALaterVersionIsRefusedAndLeftAsItIs) {
    TempFolder dir;
    const auto file = dir.path() / "analytics.db";
    // The tables are the ones the store knows, so only the version number can be the reason for
    // the refusal.
    WriteUnversionedStore(file, 99);
    std::string error;
    EXPECT_EQ(AnalyticsStore::Open(file, &error), nullptr);
    EXPECT_NE(error.find("later version of the game (schema version 99"), std::string::npos)
        << error;
    EXPECT_NE(CheckAnalyticsStore(file), "");
    // Neither the open nor the check above may have written its own version over the 99.
    EXPECT_EQ(UserVersionOf(file), 99);
}

TEST(AnalyticsStore, ADamagedStoreIsAReadErrorNotAnEmptyOne) {
    TempFolder dir;
    const auto file = dir.path() / "analytics.db";
    {
        auto store = AnalyticsStore::Open(file, nullptr);
        ASSERT_TRUE(store);
        std::vector<AnalyticsEvent> many;
        for (int i = 0; i < 2000; ++i) many.push_back(Event("e", i));
        // Handed over as one batch, to fill many pages quickly.
        ASSERT_TRUE(store->Append(many, nullptr));
    }
    // Every page but the first (the header and the schema) becomes noise.
    const auto size = std::filesystem::file_size(file);
    // Makes sure there is enough to damage: with the first 4096 bytes spared, more than 12288 are
    // overwritten.
    ASSERT_GT(size, 16384u);
    {
        // Opening with both in and out keeps the existing contents, and the noise has exactly the
        // length of the rest, so the file keeps its size.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        std::string noise(size - 4096, '\x5a');
        f.write(noise.data(), std::streamsize(noise.size()));
    }
    std::string error;
    auto store = AnalyticsStore::Open(file, &error);
    // Opening is expected to succeed because the header and the schema are intact; the damage
    // shows only when the events are read.
    ASSERT_TRUE(store) << error;
    std::vector<AnalyticsEvent> out(1);  // what the caller had stays
    EXPECT_FALSE(store->ReadAll(out, &error));
    EXPECT_NE(error.find("cannot read the events"), std::string::npos) << error;
    EXPECT_EQ(out.size(), 1u);
}

TEST(AnalyticsClient, EventsCarryTheLevelTheTimeAndTheInstallIdentifier) {
    TempFolder dir;
    SetDataDirectory(dir.path());
    Analytics::Close();
    // The install identifier is shared by the whole process, so it is reset before the first event
    // is logged.
    Attribution::Reset();
    Analytics::SetLevelSource([] { return 7; });
    CapturingLogSink log;
    Analytics::LogEvent("start_level_7");
    Analytics::LogEvent("win_level_7");
    // Closed before the file is read, so both events must have reached it by then.
    Analytics::Close();
    Analytics::SetLevelSource({});
    std::vector<AnalyticsEvent> events = ReadAll(Analytics::StoreFileIn(dir.path()));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "start_level_7");
    EXPECT_EQ(events[1].name, "win_level_7");
    EXPECT_EQ(events[0].level, 7);
    // Unix time in seconds is past this bound, while a clock counting from the program's start
    // would fall far short of it.
    EXPECT_GT(events[0].time, 1.7e9);
    // Must be compared before the Reset below, while the identifier the events were logged with is
    // still in force.
    EXPECT_EQ(events[0].installId, Attribution::GetAttributionId());
    EXPECT_TRUE(events[0].parameters.empty());
    EXPECT_EQ(log.Count(LogLevel::Info, "Analytics event: start_level_7"), 1);
    Attribution::Reset();
    SetDataDirectory({});
}

TEST(AnalyticsClient, AStoreThatCannotOpenIsReportedOnceAndPlayGoesOn) {
    TempFolder dir;
    // A regular file stands where the data folder should be, so no database can be created beneath
    // it, even for root, whom permissions would not stop.
    std::ofstream(dir.path() / "not-a-folder") << "x";
    SetDataDirectory(dir.path() / "not-a-folder");
    Analytics::Close();
    CapturingLogSink log;
    Analytics::LogEvent("a");
    Analytics::LogEvent("b");
    // False because the two events logged so far could not be stored.
    EXPECT_FALSE(Analytics::Flush());
    Analytics::LogEvent("c");
    EXPECT_TRUE(Analytics::Flush());  // nothing waits: events are dropped
    // Three events and two flushes, but a single error in the log.
    EXPECT_EQ(log.Count(LogLevel::Error, "analytics.db"), 1);
    Analytics::Close();
    Attribution::Reset();
    SetDataDirectory({});
}

}  // namespace
}  // namespace zapper::testing

namespace zapper::testing {
namespace {

TEST(AnalyticsClient, TheDependencyCheckCompletesOnAWorkerAndItsHandlerRunsOnTheMainThread) {
    TempFolder dir;
    SetDataDirectory(dir.path());
    Analytics::Close();
    // A default id belongs to no running thread, so it cannot match below unless the handler has
    // set it.
    std::thread::id ranOn;
    int calls = 0;
    // Starts at a value other than the expected one, so a handler that never ran cannot pass for a
    // good result.
    DependencyStatus heard = DependencyStatus::UnavailableOther;
    // The handler captures locals by reference, so it has to be delivered before the test ends. It
    // needs no lock, as it runs inside DeliverCompletions on this thread.
    Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        ++calls;
        heard = s;
        ranOn = std::this_thread::get_id();
    });
    Analytics::WaitForChecks();
    EXPECT_EQ(calls, 0);  // done, but not handed over yet
    // The instance appears with the delivery, not when the worker finishes.
    EXPECT_EQ(Analytics::DefaultInstance(), nullptr);
    Analytics::DeliverCompletions();
    Analytics::DeliverCompletions();
    // Still one after two deliveries: a completion is handed over once and then forgotten.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heard, DependencyStatus::Available);
    // The test's own thread plays the main thread, since it is the one that calls
    // DeliverCompletions.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ASSERT_NE(Analytics::DefaultInstance(), nullptr);
    EXPECT_EQ(Analytics::DefaultInstance()->storeFile, Analytics::StoreFileIn(dir.path()).string());
    Analytics::Close();
    SetDataDirectory({});
}

}  // namespace
}  // namespace zapper::testing
