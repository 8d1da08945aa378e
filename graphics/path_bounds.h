// The bounding boxes of a path's points. Both stop at a cubic segment that lacks points.

#pragma once

#include <span>

#include "core/geometry/rect.h"
#include "graphics/path_data.h"

namespace graphics {

CKV_FloatRect FillBounds(std::span<const KV_PathPoint> points);

// The first point starts a subpath whatever its flag.
CKV_FloatRect StrokeBounds(std::span<const KV_PathPoint> points, float line_width,
                           float miter_limit);

}  // namespace graphics
