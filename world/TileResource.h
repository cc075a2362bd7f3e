#pragma once
// The picture of one ground tile: animated from 250 pixels wide.

#include "world/QuarteredResource.h"

class TileResource : public QuarteredResource<250> {};
