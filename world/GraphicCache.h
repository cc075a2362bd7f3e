#pragma once
// The rules every graphic cache shares: requests queue a graphic once, a
// loading step makes one attempt on the first waiting entry, an entry that
// failed twice is given up, an ageing pass counts the passes a loaded entry
// went undrawn, a purge frees those that reached the cache's limit, and a
// release empties the cache.
//
// A cache is this template over its entry type and its limit, plus what is
// really its own: where an entry's picture comes from. Loading is driven from
// outside, so that a cache with two lists (the items) or a staged loader (the
// NPCs) uses the same steps.
//
// The entry type carries the fields the rules read: `graphic`, `loaded`,
// `failedAttempts`, `drawn`, `age`, and `FreeResource()` when it can be given
// up.

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/ProjectValues.h"

// The failed-attempt count that marks an entry as given up; it stays in the
// cache, so that it is never queued again, until the cache is released.
inline constexpr int kGivenUpAttempts = 250;
// Failed attempts after which the next loading step gives an entry up.
inline constexpr int kAttemptsBeforeGivingUp = 2;
// An age limit that is never reached: the cache frees nothing by age.
inline constexpr unsigned kNeverPurged = 0;

// Whether a request may queue a graphic now. A full-screen game in the
// background queues nothing, so that it decodes nothing until it is shown;
// the first request after it is active again queues the graphic.
struct GraphicQueueing {
    // The FULLSCREEN setting as the game runs. Start-up switches full screen
    // off in memory, so it stays false unless something turns it back on.
    static inline bool fullscreen = false;
    static bool Refused();
};

// Opens graphics file `number` for a cache's loading step and answers its
// module handle, 0 when it does not open (or no form holds the files), so
// that the cache's attempts fail as for a graphic missing from its file.
int OpenGraphicsFile(int number);

template <class Entry, unsigned AgeLimit>
class GraphicCache {
public:
    static constexpr unsigned kAgeLimit = AgeLimit;

    // True when an entry of g is loaded. A graphic without an entry is
    // queued, so the caller draws it on a later pass.
    bool RequestGraphic(int g) {
        bool found = false;
        for (const Entry& entry : entries_) {
            if (!Matches(entry, g)) continue;
            if (entry.loaded) return true;
            found = true;
        }
        if (found || GraphicQueueing::Refused()) return false;
        QueueGraphic(g);
        return false;
    }

    // Appends an entry for g whether or not one exists.
    void QueueGraphic(int g) {
        Entry& entry = entries_.emplace_back();
        entry.graphic = static_cast<decltype(entry.graphic)>(g);
        ++pendingCount_;
    }

    // The first loaded entry of g, marked as drawn for the next ageing pass.
    Entry* GetGraphic(int g) {
        for (Entry& entry : entries_) {
            if (!entry.loaded || !Matches(entry, g)) continue;
            entry.drawn = 1;
            return &entry;
        }
        return nullptr;
    }

    // The first entry of g, loaded or not.
    Entry* FindGraphic(int g) {
        for (Entry& entry : entries_)
            if (Matches(entry, g)) return &entry;
        return nullptr;
    }

    // Width and height of the first entry of g, loaded or not; the drawing
    // code asks only after a request answered true.
    std::pair<int, int> GetGraphicSize(int g) const requires requires(const Entry& e) { e.width + e.height; }
    {
        for (const Entry& entry : entries_)
            if (Matches(entry, g)) return {entry.width, entry.height};
        return {morvane::values::kUnknownGraphicWidth, morvane::values::kUnknownGraphicHeight};
    }

    // One ageing pass. A waiting or given-up entry never ages, so it is never
    // purged.
    void AgeGraphics() {
        for (Entry& entry : entries_) {
            if (entry.drawn || !entry.loaded)
                entry.age = 0;
            else
                ++entry.age;
            entry.drawn = 0;
        }
    }

    void PurgeUnusedGraphics() {
        if constexpr (AgeLimit != kNeverPurged)
            std::erase_if(entries_, [](const Entry& e) { return static_cast<unsigned>(e.age) >= AgeLimit; });
    }

    void ReleaseGraphics() {
        entries_.clear();
        pendingCount_ = 0;
    }

    // The graphics files stay open across map changes; nothing to do.
    void ReopenLibrary() {}

    int GetGraphicCount() const { return static_cast<int>(entries_.size()); }
    int PendingCount() const { return pendingCount_; }

    // One loading step: with anything pending, `open()` opens the cache's
    // graphics file, then `attempt(entry)` tries the first waiting entry and
    // answers whether its picture loaded. One attempt per step, so a new map
    // never stalls a frame with many decodes.
    template <class Open, class Attempt>
    void LoadOnePending(Open&& open, Attempt&& attempt) {
        if (pendingCount_ <= 0) return;
        open();
        for (Entry& entry : entries_) {
            if (entry.loaded || IsGivenUp(entry)) continue;
            if (IsDueToGiveUp(entry)) {
                GiveUp(entry);
                continue;
            }
            if (attempt(entry))
                MarkLoaded(entry);
            else
                ++entry.failedAttempts;
            return;
        }
    }

    // An immediate load of g: `attempt(entry)` tries the first entry of g
    // that is not loaded, whatever its failed attempts, and answers whether
    // its picture loaded. False when there is no such entry or it fails.
    // A given-up entry is no longer pending, so loading it must not lower
    // the count a second time, and failing again must not turn it back
    // into one due to be given up.
    template <class Attempt>
    bool LoadNow(int g, Attempt&& attempt) {
        for (Entry& entry : entries_) {
            if (entry.loaded || !Matches(entry, g)) continue;
            const bool wasGivenUp = IsGivenUp(entry);
            if (attempt(entry)) {
                if (wasGivenUp) ++pendingCount_;
                MarkLoaded(entry);
                return true;
            }
            if (!wasGivenUp) ++entry.failedAttempts;
            return false;
        }
        return false;
    }

protected:
    static bool Matches(const Entry& entry, int g) {
        // Compared at the entry's own width: a 16-bit graphic number matches
        // the request it was queued from.
        return entry.graphic == static_cast<decltype(entry.graphic)>(g);
    }

    static bool IsGivenUp(const Entry& entry) { return entry.failedAttempts == kGivenUpAttempts; }
    // At or above the bound, not only on it: a loader that counts several
    // failures in one step must still give the entry up, or it would stay
    // pending for ever.
    static bool IsDueToGiveUp(const Entry& entry) {
        return !IsGivenUp(entry) && entry.failedAttempts >= kAttemptsBeforeGivingUp;
    }

    void MarkLoaded(Entry& entry) {
        entry.loaded = 1;
        entry.age = 0;
        entry.failedAttempts = 0;
        --pendingCount_;
    }

    void GiveUp(Entry& entry) {
        entry.failedAttempts = kGivenUpAttempts;
        entry.FreeResource();
        --pendingCount_;
    }

    // An entry that stops waiting without being loaded or marked.
    void DropFromPending() { --pendingCount_; }

    std::vector<Entry>& Entries() { return entries_; }

private:
    std::vector<Entry> entries_;  // in the order they were queued
    int pendingCount_ = 0;        // queued and neither loaded nor given up
};
