#pragma once
// The description of a sound buffer the main form keeps for its buffers.
// The buffers of this system take their format from the WAV file, so only
// the flags are kept, and nothing reads them.

#include <cstdint>

#include "runtime/classes/TComponent.h"

class TDSBufferDesc : public Classes::TComponent {
public:
    explicit TDSBufferDesc(Classes::TComponent* owner) : TComponent(owner) {}

    uint32_t flags = 0;
};
