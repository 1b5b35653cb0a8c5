// The graphics canvas as a PNG image.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"

namespace png {

// The canvas encoded as PNG bytes (black background, colour indices as the
// 16 standard colours).
std::string encode(const gfx::Canvas& canvas);
// Writes encode(canvas) to path; false on any failure.
bool write(const std::string& path, const gfx::Canvas& canvas);

}  // namespace png
