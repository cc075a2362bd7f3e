#pragma once
// Moves bitmap resources onto surfaces. So far only its construction.

class GfxTransfers {
public:
};
