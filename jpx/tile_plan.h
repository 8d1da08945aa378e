// How a tile is decoded under the current options: up to which level, and in which sample format.
#pragma once

#include "jpx/handle.h"

// For a tile whose components are made.
void JpxLib_PlanTile(const JpxLib_Handle& handle, JpxLib_Tile& tile);
