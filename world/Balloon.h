#pragma once
// A speech balloon over a character. The list entry owns it; a snapshot of
// the record only points at it.

class Balloon {
public:
    Balloon() = default;
    Balloon(const Balloon&) = delete;
    Balloon& operator=(const Balloon&) = delete;
};
