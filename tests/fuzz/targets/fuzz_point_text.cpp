// The stored pendant position: the point text reader over arbitrary text, and the writer's
// round trip for whatever point the reader gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "pendant/point_text.h"

namespace {

void checkRoundTrip(const Point& point)
{
    const auto back = pointFromText(pointText(point));
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->x == point.x && back->y == point.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto point = pointFromText(text)) {
        FUZZ_CHECK(std::isfinite(point->x) && std::isfinite(point->y));
        checkRoundTrip(*point);
    }

    // The same bytes as two raw doubles: every finite pair must survive the writer and reader.
    if (size >= 2 * sizeof(double)) {
        Point raw;
        std::memcpy(&raw.x, data, sizeof(double));
        std::memcpy(&raw.y, data + sizeof(double), sizeof(double));
        if (std::isfinite(raw.x) && std::isfinite(raw.y)) checkRoundTrip(raw);
    }
    return 0;
}
