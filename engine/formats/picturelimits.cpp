/*
 * Turns picture dimensions into byte counts and throws when they exceed one process-wide limit.
 * The limit lives in an atomic that the setter writes and MaxJpegFileBytes() reads afresh on each
 * call, so a change applies from the next check on. The checks allocate no pixels themselves:
 * callers run them before they do. Two of them nest the problem built by PastMemoryLimitProblem()
 * inside their own.
 */
#include "engine/formats/picturelimits.h"

#include "engine/base/errors.h"
#include "engine/formats/imageformats.h"
#include "engine/formats/imagesource.h"
#include "engine/pixels/image24.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <unistd.h>

namespace kestrova {

namespace {

// A header may declare 65500 x 65500 pixels on a few bytes of data, which would
// ask for some 13 GB; past this limit a picture is refused before any of it is
// allocated. 2 GiB, or half the physical memory when that is less, unless set.
std::atomic<std::uint64_t> pictureMemoryLimit{0};

} // namespace

std::uint64_t MaxJpegFileBytes()
{
    // The codec takes the limit as a long.
    constexpr std::uint64_t longest = std::uint64_t(std::numeric_limits<long>::max());
    // Zero means unset. A set value replaces the default outright, so it may exceed half the
    // physical memory.
    if (const std::uint64_t set = pictureMemoryLimit.load(std::memory_order_relaxed); set != 0)
        return std::min(set, longest);
    constexpr long cap = 2L << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Dividing both sides keeps pages * pageSize from overflowing. With 4096-byte pages and 262144
    // of them, 131072 < 524288 gives 512 MiB. A failed sysconf returns -1 and leaves the cap.
    if (pages > 0 && pageSize > 0 && pages / 2 < cap / pageSize)
        return std::uint64_t(pages / 2 * pageSize);
    return std::uint64_t(cap);
}

void SetPictureMemoryLimit(std::uint64_t bytes) { pictureMemoryLimit.store(bytes, std::memory_order_relaxed); }

Problem PastMemoryLimitProblem(std::uint64_t bytes)
{
    // Rounds up: one byte past 2048 MB reads 2049 MB, not the limit's own number.
    const auto megabytes = [](std::uint64_t count) { return std::to_string((count + (1u << 20) - 1) >> 20) + " MB"; };
    const bool set = pictureMemoryLimit.load(std::memory_order_relaxed) != 0;
    return {set ? ProblemKind::PastSetMemoryLimit : ProblemKind::PastMemoryLimit,
            {megabytes(bytes), megabytes(MaxJpegFileBytes())},
            {}};
}

void CheckPictureSize(const std::string& path, ImageFormat format, long long width, long long height, int bytesPerPixel)
{
    using formats::ReadError;
    // Must precede the unsigned casts below, which would turn a negative side into a huge one.
    if (width < 1 || height < 1)
        throw ReadError(path, format, Problem{ProblemKind::NoPixels, {}, {}});
    if (width > kMaxJpegSide || height > kMaxJpegSide)
        throw ReadError(path, format,
                        Problem{ProblemKind::SideTooLong,
                                {std::to_string(width), std::to_string(height), std::to_string(kMaxJpegSide)},
                                {}});
    // Zero bytes per pixel makes this 0, so only the sides are checked.
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(bytesPerPixel);
    if (bytes > MaxJpegFileBytes())
        throw ReadError(path, format,
                        Problem{ProblemKind::PixelsPastMemory,
                                {std::to_string(width), std::to_string(height)},
                                {PastMemoryLimitProblem(bytes)}});
}

void CheckResultMemory(int width, int height)
{
    // Widened before multiplying: 50000 x 50000 already overflows a 32-bit int.
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 3;
    if (bytes > MaxJpegFileBytes())
        throw Error(Problem{ProblemKind::ResultPastMemory,
                            {std::to_string(width), std::to_string(height)},
                            {PastMemoryLimitProblem(bytes)}});
}

void CheckQualitySearchMemory(std::uint64_t bytes)
{
    if (bytes > MaxJpegFileBytes())
        throw Error(Problem{ProblemKind::QualitySearchPastMemory,
                            {std::to_string(bytes >> 20), std::to_string(MaxJpegFileBytes() >> 20)},
                            {}});
}

} // namespace kestrova
