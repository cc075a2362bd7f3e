#pragma once
// The sound table. So far only its construction.

class SoundMapper {
public:
};
