/*
 * Keeps one process-wide span and searches it row by row, so the earliest match answers.
 */
#include "runtime/res/OwnResources.h"

namespace morvane::res {

namespace {
std::span<const OwnResource> g_table;
}

std::span<const OwnResource> OwnResources::Install(std::span<const OwnResource> table) {
    const std::span<const OwnResource> before = g_table;
    g_table = table;
    return before;
}

std::span<const OwnResource> OwnResources::Table() { return g_table; }

OwnResourceBytes OwnResources::Find(int type, int id) {
    for (const OwnResource& row : g_table) {
        if (row.type != type || row.id != id) continue;
        // A matching row with a null start or reversed bounds ends the search with an empty
        // result.
        if (row.begin == nullptr || row.end < row.begin) return {};
        return {row.begin, static_cast<size_t>(row.end - row.begin)};
    }
    return {};
}

}  // namespace morvane::res
