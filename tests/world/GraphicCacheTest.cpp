/*
 * Drives the cache template with a fake resource, so queueing, loading, giving up, ageing and
 * purging are tested without graphics files. A request queues an entry and answers whether it is
 * loaded; a loading step opens the file if anything waits and hands a pending entry to a loader.
 * GetGraphic marks a loaded entry as drawn, AgeGraphics counts the passes without a draw, and
 * PurgeUnusedGraphics frees entries that reached the limit. The fake file, the full-screen flag
 * and the application's active state are shared by all tests, so the fixture clears or restores
 * them.
 */
#include "world/GraphicCache.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/forms/TApplication.h"
#include "world/GraphicWrapper.h"

namespace {

// A picture that is found when its id is in the fake file and counts the
// resources alive, so that freeing shows.
struct FakeResource {
    static inline int alive = 0;
    // Static because the entries create their resources themselves and have no way to hand one a
    // set of ids.
    static inline std::set<int> file;
    FakeResource() { ++alive; }
    ~FakeResource() { --alive; }
    // A copy would be destroyed without having been counted, and the number alive would come out
    // too low.
    FakeResource(const FakeResource&) = delete;
    FakeResource& operator=(const FakeResource&) = delete;
    // The width depends on the id, so a size can be traced to its picture: id 4 gives 44 by 30. A
    // missing id answers -1 for both, which the loader takes as a failure.
    std::pair<int, int> LoadSurface(int, int id) const {
        return file.count(id) != 0 ? std::pair<int, int>{40 + id, 30} : std::pair<int, int>{-1, -1};
    }
};

using FakeEntry = SizedGraphicWrapper<FakeResource>;
template <unsigned Limit>
using FakeCache = GraphicCache<FakeEntry, Limit>;

constexpr int kGiven = kGivenUpAttempts;
// A count of failures is not negative, so -1 cannot be mistaken for one.
constexpr int kLoaded = -1;  // in a row's expected attempts: the entry is loaded

class GraphicCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeResource::file.clear();
        // The application object is global, so its state is remembered here and put back after the
        // test.
        wasActive = Forms::Application.GetActive();
    }
    void TearDown() override {
        FakeResource::file.clear();
        GraphicQueueing::fullscreen = false;
        Forms::Application.SetActiveState(wasActive);
    }

    // One loading step as the caches make it: the picture of g is id g.
    template <unsigned Limit>
    void Step(FakeCache<Limit>& cache) {
        // The first callback stands for opening the graphics file. It runs once in a step that
        // finds something pending, even if that step merely gives an entry up, so its count can
        // exceed the number of tries.
        cache.LoadOnePending([this] { ++opened; },
                             [this](FakeEntry& e) {
                                 // Noted before the load, so failed tries are listed as well.
                                 tried.push_back(e.graphic);
                                 return LoadEntrySurface(e, 0, e.graphic);
                             });
    }

    template <unsigned Limit>
    FakeEntry& Loaded(FakeCache<Limit>& cache, int g) {
        // The loop below ends only because the picture is put into the file first. A missing one
        // would be given up and answer false for ever.
        FakeResource::file.insert(g);
        cache.RequestGraphic(g);
        while (!cache.RequestGraphic(g)) Step(cache);
        return *cache.FindGraphic(g);
    }

    int opened = 0;
    std::vector<int> tried;
    bool wasActive = false;
};

TEST_F(GraphicCacheTest, RequestsQueueAGraphicOnceUntilItLoads) {
    FakeCache<1000> cache;
    FakeResource::file = {7};
    struct Row {
        const char* what;
        bool load;  // a loading step before the request
        bool answer;
        int entries;
        int pending;
    };
    const Row rows[] = {
        {"the first request queues and answers false", false, false, 1, 1},
        {"a second before the load queues nothing", false, false, 1, 1},
        {"after a successful step it answers true", true, true, 1, 0},
        {"and keeps answering true", false, true, 1, 0},
    };
    // The rows share one cache and build on each other, so their order matters.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.load) Step(cache);
        EXPECT_EQ(cache.RequestGraphic(7), row.answer);
        EXPECT_EQ(cache.GetGraphicCount(), row.entries);
        EXPECT_EQ(cache.PendingCount(), row.pending);
    }
}

TEST_F(GraphicCacheTest, LoadingStepsAttemptOnceAndGiveUpAfterTwoFailures) {
    struct Row {
        const char* what;
        std::vector<int> queued;
        std::set<int> present;
        int steps;
        std::vector<int> attempts;  // per entry, kLoaded when loaded
        int pending;
        std::vector<int> tried;
        int opened;
    };
    // An entry gets two tries, and the step after the second failure marks it given up. With 5
    // missing and 6 present, steps one and two fail on 5; step three gives 5 up and loads 6 at
    // once, so the tries are 5, 5, 6 and the file was opened three times.
    const Row rows[] = {
        {"a present graphic loads on the first step", {5}, {5}, 1, {kLoaded}, 0, {5}, 1},
        {"one attempt per step, in queue order", {5, 6}, {5, 6}, 1, {kLoaded, 0}, 1, {5}, 1},
        {"a missing graphic fails on two steps", {5}, {}, 2, {2}, 1, {5, 5}, 2},
        {"the third step gives it up without a try", {5}, {}, 3, {kGiven}, 0, {5, 5}, 3},
        {"giving up goes on with the next entry", {5, 6}, {6}, 3, {kGiven, kLoaded}, 0, {5, 5, 6}, 3},
        {"a given-up entry is passed over for ever", {5, 6}, {}, 8, {kGiven, kGiven}, 0, {5, 5, 6, 6}, 5},
        {"nothing pending opens no file", {5}, {5}, 4, {kLoaded}, 0, {5}, 1},
        {"an empty cache opens no file", {}, {}, 3, {}, 0, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeResource::file = row.present;
        opened = 0;
        tried.clear();
        FakeCache<1000> cache;
        for (int g : row.queued) EXPECT_FALSE(cache.RequestGraphic(g));
        for (int i = 0; i < row.steps; ++i) Step(cache);
        std::vector<int> attempts;
        for (int g : row.queued) {
            const FakeEntry& e = *cache.FindGraphic(g);
            // For a loaded entry the failure count is of no interest, so the marker replaces it.
            attempts.push_back(e.loaded ? kLoaded : e.failedAttempts);
        }
        EXPECT_EQ(attempts, row.attempts);
        EXPECT_EQ(cache.PendingCount(), row.pending);
        EXPECT_EQ(tried, row.tried);
        EXPECT_EQ(opened, row.opened);
        // Asked after the attempts were read, because a request may add entries. The entry count
        // below would show one queued a second time.
        for (size_t i = 0; i < row.queued.size(); ++i)
            EXPECT_EQ(cache.RequestGraphic(row.queued[i]), row.attempts[i] == kLoaded)
                << "graphic " << row.queued[i] << " is not queued again";
        EXPECT_EQ(cache.GetGraphicCount(), static_cast<int>(row.queued.size()));
    }
    // Every row's cache is gone by now, so this shows that destroying a cache frees what it had
    // loaded.
    EXPECT_EQ(FakeResource::alive, 0);
}

TEST_F(GraphicCacheTest, AGivenUpEntryHoldsNoResourceAndLeavesThePendingCountOnce) {
    FakeCache<1000> cache;
    cache.RequestGraphic(5);
    cache.RequestGraphic(6);
    // A loader that counts two missing pieces in one attempt, as a staged
    // loader can: with the step's own count the entry jumps from 0 to 3.
    const auto missTwoPieces = [](FakeEntry& e) {
        // The resource is created before the attempt fails, so that giving up has something to
        // free.
        e.CreateResource();
        e.failedAttempts = static_cast<uint8_t>(e.failedAttempts + 2);
        return false;
    };
    // Entry 5 goes from 0 to 3, two from the loader and one from the step, and so skips the value
    // 2. A give-up test that looked for exactly 2 would never fire.
    cache.LoadOnePending([] {}, missTwoPieces);
    EXPECT_EQ(cache.FindGraphic(5)->failedAttempts, 3);
    // A failed entry keeps its resource between attempts; only giving up frees it.
    EXPECT_EQ(FakeResource::alive, 1);
    cache.LoadOnePending([] {}, missTwoPieces);
    EXPECT_EQ(cache.FindGraphic(5)->failedAttempts, kGivenUpAttempts) << "given up although past the bound";
    EXPECT_FALSE(cache.FindGraphic(5)->ResourceCreated());
    EXPECT_EQ(cache.PendingCount(), 1) << "the other entry still waits";
    EXPECT_EQ(cache.FindGraphic(6)->failedAttempts, 3) << "and had its try in the same step";
    // The one left alive now belongs to 6, since that of 5 was freed in this step.
    EXPECT_EQ(FakeResource::alive, 1);
    cache.LoadOnePending([] {}, missTwoPieces);
    EXPECT_EQ(cache.PendingCount(), 0) << "each entry leaves the count once";
    // With both entries given up, a further step must not take the count below zero.
    cache.LoadOnePending([] {}, missTwoPieces);
    EXPECT_EQ(cache.PendingCount(), 0);
}

// Ages a loaded graphic (drawn once, then `undrawn` ageing passes without a
// draw) and purges; answers whether it survived.
template <unsigned Limit>
bool SurvivesAfterUndrawnPasses(int undrawn) {
    // The purge limit is a template argument, so each limit is its own instantiation of this
    // function and the table below can pick one through a function pointer.
    FakeResource::file = {3};
    FakeCache<Limit> cache;
    cache.RequestGraphic(3);
    cache.LoadOnePending([] {}, [](FakeEntry& e) { return LoadEntrySurface(e, 0, e.graphic); });
    cache.GetGraphic(3);
    // This pass uses up the draw and leaves the age at 0, so after the loop the age equals the
    // undrawn passes exactly.
    cache.AgeGraphics();
    for (int i = 0; i < undrawn; ++i) cache.AgeGraphics();
    cache.PurgeUnusedGraphics();
    const bool survived = cache.GetGraphicCount() == 1;
    // Read while the cache still exists, since its destructor would free the resource anyway.
    EXPECT_EQ(FakeResource::alive, survived ? 1 : 0) << "a purged entry frees its resource";
    return survived;
}

TEST_F(GraphicCacheTest, APurgeFreesWhatWentUndrawnForTheCachesLimit) {
    struct Row {
        const char* what;
        bool (*run)(int);
        int undrawn;
        bool survives;
    };
    // The rows sit on both sides of the bound: an entry goes when its age has reached the limit,
    // so 1000 of 1000 is freed and 999 is not. The last row runs 70000 passes, more than 16 bits
    // can count.
    const Row rows[] = {
        {"999 undrawn passes survive a limit of 1000", &SurvivesAfterUndrawnPasses<1000>, 999, true},
        {"1000 undrawn passes are freed", &SurvivesAfterUndrawnPasses<1000>, 1000, false},
        {"the top layer's 500", &SurvivesAfterUndrawnPasses<500>, 500, false},
        {"499 survive 500", &SurvivesAfterUndrawnPasses<500>, 499, true},
        {"2000 for walls and ground items", &SurvivesAfterUndrawnPasses<2000>, 1999, true},
        {"3000 for inventory pictures", &SurvivesAfterUndrawnPasses<3000>, 3000, false},
        {"a cache that is never purged", &SurvivesAfterUndrawnPasses<kNeverPurged>, 70000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.run(row.undrawn), row.survives);
    }
}

TEST_F(GraphicCacheTest, OnlyLoadedUndrawnEntriesAge) {
    FakeResource::file = {1, 2};
    FakeCache<1000> cache;
    Loaded(cache, 1);                         // drawn on every pass
    Loaded(cache, 2);                         // never drawn
    cache.RequestGraphic(3);                  // missing from the file
    for (int i = 0; i < 2; ++i) Step(cache);  // 3 fails twice
    cache.RequestGraphic(4);
    for (int i = 0; i < 2; ++i) Step(cache);  // 3 given up, 4 fails twice and still waits
    ASSERT_EQ(cache.FindGraphic(3)->failedAttempts, kGivenUpAttempts);
    // Drawing 1 before each pass keeps its age at 0, while 2 climbs to 1500 and passes the limit
    // of 1000. Entries 3 and 4 are not loaded and must not age: if a purge removed 3, its next
    // request would queue it again despite having been given up.
    for (int pass = 0; pass < 1500; ++pass) {
        EXPECT_NE(cache.GetGraphic(1), nullptr);
        EXPECT_EQ(cache.GetGraphic(3), nullptr) << "a graphic that is not loaded answers none";
        cache.AgeGraphics();
    }
    EXPECT_EQ(cache.FindGraphic(1)->age, 0);
    EXPECT_EQ(cache.FindGraphic(2)->age, 1500);
    EXPECT_EQ(cache.FindGraphic(3)->age, 0);
    EXPECT_EQ(cache.FindGraphic(4)->age, 0);
    cache.PurgeUnusedGraphics();
    EXPECT_EQ(cache.FindGraphic(2), nullptr);
    // 1, 3 and 4 remain.
    EXPECT_EQ(cache.GetGraphicCount(), 3);
    // A draw restarts the count.
    cache.GetGraphic(1);
    // The first pass uses up the draw and resets the age to 0, the second raises it to 1.
    cache.AgeGraphics();
    cache.AgeGraphics();
    EXPECT_EQ(cache.FindGraphic(1)->age, 1);
}

TEST_F(GraphicCacheTest, ReleaseEmptiesTheCacheSoAGivenUpGraphicIsTriedAgain) {
    FakeCache<1000> cache;
    cache.RequestGraphic(9);
    for (int i = 0; i < 3; ++i) Step(cache);
    // Still waiting when the cache is released, so the pending count has to be cleared along with
    // the entries.
    cache.RequestGraphic(8);
    ASSERT_EQ(cache.FindGraphic(9)->failedAttempts, kGivenUpAttempts);
    EXPECT_FALSE(cache.RequestGraphic(9));
    EXPECT_EQ(cache.GetGraphicCount(), 2) << "given up, not queued again";
    cache.ReleaseGraphics();
    EXPECT_EQ(cache.GetGraphicCount(), 0);
    EXPECT_EQ(cache.PendingCount(), 0);
    // The picture exists from now on, so the load below succeeds only if nothing of the earlier
    // failures was kept.
    FakeResource::file = {9};
    EXPECT_FALSE(cache.RequestGraphic(9));
    EXPECT_EQ(cache.PendingCount(), 1);
    Step(cache);
    EXPECT_TRUE(cache.RequestGraphic(9));
}

TEST_F(GraphicCacheTest, SizesAreThoseTheLastLoadAnswered) {
    FakeResource::file = {4};
    FakeCache<1000> cache;
    cache.QueueGraphic(4);
    cache.QueueGraphic(6);
    EXPECT_EQ(cache.GetGraphicSize(4), std::make_pair(0, 0)) << "queued, not tried";
    // The first step loads 4 and the second fails on 6. The fake's -1 comes back as 65535, which
    // is what 16 unsigned bits make of it.
    Step(cache);
    Step(cache);
    EXPECT_EQ(cache.GetGraphicSize(4), std::make_pair(44, 30));
    EXPECT_EQ(cache.GetGraphicSize(6), std::make_pair(65535, 65535)) << "a failed load keeps its answer";
    // No entry was ever queued for 5, so the fixed sizes for an unknown graphic are answered.
    EXPECT_EQ(cache.GetGraphicSize(5),
              std::make_pair(morvane::values::kUnknownGraphicWidth, morvane::values::kUnknownGraphicHeight));
}

TEST_F(GraphicCacheTest, QueueGraphicAddsAnEntryEvenWhenOneExists) {
    FakeResource::file = {2};
    FakeCache<1000> cache;
    // Unlike a request, this call does not look for an existing entry, so a caller that needs just
    // one must check first.
    cache.QueueGraphic(2);
    cache.QueueGraphic(2);
    EXPECT_EQ(cache.GetGraphicCount(), 2);
    EXPECT_EQ(cache.PendingCount(), 2);
    Step(cache);
    EXPECT_TRUE(cache.RequestGraphic(2)) << "one loaded entry is enough";
    EXPECT_EQ(cache.PendingCount(), 1);
}

TEST_F(GraphicCacheTest, AFullScreenGameInTheBackgroundQueuesNothing) {
    struct Row {
        const char* what;
        bool fullscreen;
        bool active;
        int entries;
    };
    const Row rows[] = {
        {"full screen and inactive", true, false, 0},
        {"full screen and active", true, true, 1},
        {"windowed and inactive", false, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GraphicQueueing::fullscreen = row.fullscreen;
        Forms::Application.SetActiveState(row.active);
        FakeCache<1000> cache;
        // The answer is false in all rows, because even a queued graphic is not loaded yet. The
        // entry counts tell whether it was queued.
        EXPECT_FALSE(cache.RequestGraphic(1));
        EXPECT_EQ(cache.GetGraphicCount(), row.entries);
        EXPECT_EQ(cache.PendingCount(), row.entries);
    }
}

TEST_F(GraphicCacheTest, SixteenBitNumbersMatchTheRequestTheyCameFrom) {
    FakeCache<1000> cache;
    // The number is 65548, whose low 16 bits are 12. If the entry keeps 12 but is compared with
    // the full number, it never matches and every request adds another entry.
    cache.RequestGraphic(65536 + 12);
    EXPECT_FALSE(cache.RequestGraphic(65536 + 12));
    EXPECT_EQ(cache.GetGraphicCount(), 1) << "not queued a second time";
}

}  // namespace
