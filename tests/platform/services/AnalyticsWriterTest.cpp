// The analytics writer and the service seam: events recorded while another
// connection holds the store's lock wait, and all go in once it is gone;
// past the bound the oldest go, with one line saying how many; an installed
// service takes the client's events instead of the store.
#include "platform/services/AnalyticsWriter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/NullAnalyticsService.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::testing {
namespace {

// Another connection holding the store's write lock, as another process
// running `BEGIN EXCLUSIVE` would. The browser build's files belong to the
// page alone, so no other process can hold its store's lock: the tests that
// hold one skip there.
#ifdef __EMSCRIPTEN__
#define SKIP_WITHOUT_LOCKS() GTEST_SKIP() << "no other process can lock the page's files"
#else
#define SKIP_WITHOUT_LOCKS() (void)0
#endif

class HeldLock {
  public:
    explicit HeldLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~HeldLock() {
        Release();
        sqlite3_close(db_);
    }
    void Release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    // What the store holds, as the lock's holder sees it.
    int Events() const {
        sqlite3_stmt* s = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM events", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    }

  private:
    sqlite3* db_ = nullptr;
};

AnalyticsEvent Numbered(int i) {
    AnalyticsEvent e;
    e.name = "n";
    e.level = i;
    e.parameters = {{"i", double(i)}};
    return e;
}

std::vector<int> LevelsIn(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> events;
    std::string error;
    auto store = AnalyticsStore::Open(file, &error);
    EXPECT_TRUE(store && store->ReadAll(events, &error)) << error;
    std::vector<int> levels;
    for (const AnalyticsEvent& e : events) levels.push_back(e.level);
    return levels;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

constexpr AnalyticsWriterOptions kQuick{std::chrono::milliseconds(5), 20000,
                                        std::chrono::milliseconds(10)};

TEST(AnalyticsWriter, EventsRecordedUnderAHeldLockWaitAndAllGoInOnceItIsGone) {
    SKIP_WITHOUT_LOCKS();
    TempFolder dir;
    const auto file = dir.path() / "analytics.db";
    CapturingLogSink log;
    AnalyticsWriter writer(file, kQuick);
    writer.Record(Numbered(0));
    ASSERT_TRUE(writer.Flush());
    {
        HeldLock lock(file);
        for (int i = 1; i <= 50; ++i) writer.Record(Numbered(i));
        EXPECT_FALSE(writer.Flush());  // tried, and the lock held
        EXPECT_EQ(lock.Events(), 1);
        EXPECT_EQ(writer.waiting(), 50u);
    }
    for (int i = 51; i <= 60; ++i) writer.Record(Numbered(i));
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(LevelsIn(file), Range(0, 61));  // none lost, none twice, in order
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot write to"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "takes events again; 60 waiting events written"), 1);
    EXPECT_EQ(writer.Stop(), 0u);
}

TEST(AnalyticsWriter, PastItsBoundTheOldestAreDroppedWithOneLineSayingHowMany) {
    SKIP_WITHOUT_LOCKS();
    TempFolder dir;
    const auto file = dir.path() / "analytics.db";
    CapturingLogSink log;
    AnalyticsWriterOptions options = kQuick;
    options.capacity = 10;
    AnalyticsWriter writer(file, options);
    ASSERT_TRUE(writer.Flush());
    writer.Record(Numbered(0));
    ASSERT_TRUE(writer.Flush());
    {
        HeldLock lock(file);
        for (int i = 1; i <= 25; ++i) writer.Record(Numbered(i));
        writer.Flush();
        EXPECT_EQ(writer.waiting(), 10u);
    }
    ASSERT_TRUE(writer.Flush());
    std::vector<int> want = {0};
    for (int i : Range(16, 26)) want.push_back(i);
    EXPECT_EQ(LevelsIn(file), want);
    EXPECT_EQ(log.Count(LogLevel::Warning, "the 15 oldest events were dropped"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "dropped"), 1);
}

TEST(AnalyticsWriter, StoppingUnderALockSaysHowManyEventsAreLost) {
    SKIP_WITHOUT_LOCKS();
    TempFolder dir;
    const auto file = dir.path() / "analytics.db";
    CapturingLogSink log;
    AnalyticsWriter writer(file, kQuick);
    writer.Record(Numbered(0));
    ASSERT_TRUE(writer.Flush());
    HeldLock lock(file);
    for (int i = 1; i <= 3; ++i) writer.Record(Numbered(i));
    EXPECT_EQ(writer.Stop(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error, "3 events could not be written"), 1);
}

// The client as the game uses it: the old client wrote each event on the
// main thread and dropped it after a 2 s wait for the lock.
TEST(AnalyticsClient, EventsLoggedWhileAnotherConnectionHoldsTheLockAreKept) {
    SKIP_WITHOUT_LOCKS();
    TempFolder dir;
    SetDataDirectory(dir.path());
    Analytics::Close();
    Attribution::Reset();
    CapturingLogSink log;
    Analytics::LogEvent("before");
    ASSERT_TRUE(Analytics::Flush());
    {
        HeldLock lock(Analytics::StoreFileIn(dir.path()));
        for (int i = 0; i < 5; ++i) Analytics::LogEvent("during");
        EXPECT_EQ(lock.Events(), 1);
    }
    Analytics::LogEvent("after");
    Analytics::Close();
    EXPECT_EQ(LevelsIn(Analytics::StoreFileIn(dir.path())).size(), 7u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Analytics"), 0);
    Attribution::Reset();
    SetDataDirectory({});
}

TEST(AnalyticsClient, AnInstalledServiceTakesTheEventsInsteadOfTheStore) {
    TempFolder dir;
    SetDataDirectory(dir.path());
    Analytics::Close();
    auto owned = std::make_unique<NullAnalyticsService>();
    NullAnalyticsService* null = owned.get();
    EXPECT_EQ(Analytics::SetService(std::move(owned)), nullptr);
    for (int i = 0; i < 3; ++i) Analytics::LogEvent("kept nowhere");
    EXPECT_EQ(null->recorded(), 3u);
    Analytics::Close();  // an installed service stays
    EXPECT_EQ(Analytics::InstalledService(), null);
    EXPECT_EQ(Analytics::SetService(nullptr).get(), null);
    EXPECT_FALSE(std::filesystem::exists(Analytics::StoreFileIn(dir.path())));
    Analytics::LogEvent("back in the store");
    Analytics::Close();
    EXPECT_EQ(LevelsIn(Analytics::StoreFileIn(dir.path())).size(), 1u);
    Attribution::Reset();
    SetDataDirectory({});
}

}  // namespace
}  // namespace zapper::testing
