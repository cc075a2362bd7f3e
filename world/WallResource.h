#pragma once
// The picture of one wall: animated from 120 pixels wide.

#include "world/QuarteredResource.h"

class WallResource : public QuarteredResource<120> {};
