/*
 * Registers each component on construction and removes it on destruction, so membership in the
 * list shows whether a pointer is still live.
 */
#include "runtime/forms/TApplicationEvents.h"

#include <algorithm>

namespace Appevnts {

namespace {

std::vector<TApplicationEvents*>& List() {
    static std::vector<TApplicationEvents*> list;
    return list;
}

}  // namespace

TApplicationEvents::TApplicationEvents(Classes::TComponent* owner) : TComponent(owner) { List().push_back(this); }

TApplicationEvents::~TApplicationEvents() {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<TApplicationEvents*> TApplicationEvents::Snapshot() { return List(); }

// The pointer is compared and not followed, so it may name a component already destroyed.
bool TApplicationEvents::Exists(const TApplicationEvents* events) {
    const auto& list = List();
    return std::find(list.begin(), list.end(), events) != list.end();
}

}  // namespace Appevnts
