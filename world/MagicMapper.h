#pragma once
// The spell-effect table. So far only its construction.

class MagicMapper {
public:
};
