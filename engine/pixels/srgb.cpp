#include "engine/pixels/srgb.h"

#include <lcms2.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace kestrova {

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// True when `transform` gives back every colour of a grid within one level: a
// profile of sRGB, whose conversion would only round.
bool KeepsColours(cmsHTRANSFORM transform)
{
    constexpr int kSteps[] = {0, 48, 96, 160, 208, 255};
    std::vector<std::uint8_t> grid;
    for (const int blue : kSteps)
        for (const int green : kSteps)
            for (const int red : kSteps)
                grid.insert(grid.end(), {std::uint8_t(blue), std::uint8_t(green), std::uint8_t(red)});
    std::vector<std::uint8_t> converted(grid.size());
    cmsDoTransform(transform, grid.data(), converted.data(), static_cast<cmsUInt32Number>(grid.size() / 3));
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (std::abs(int(grid[i]) - int(converted[i])) > 1)
            return false;
    return true;
}

} // namespace

void* TransformToSrgb(const std::vector<std::uint8_t>& iccProfile, std::uint32_t colourSpace, std::uint32_t inputFormat)
{
    if (iccProfile.empty())
        return nullptr;
    const ProfileHandle source(
        cmsOpenProfileFromMem(iccProfile.data(), static_cast<cmsUInt32Number>(iccProfile.size())));
    if (!source || std::uint32_t(cmsGetColorSpace(source.get())) != colourSpace)
        return nullptr;
    const ProfileHandle srgb(cmsCreate_sRGBProfile());
    if (!srgb)
        return nullptr;
    return cmsCreateTransform(source.get(), inputFormat, srgb.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
}

SrgbConversion::SrgbConversion(const std::vector<std::uint8_t>& iccProfile)
{
    cmsHTRANSFORM transform = TransformToSrgb(iccProfile, cmsSigRgbData, TYPE_BGR_8);
    if (!transform)
        return;
    if (KeepsColours(transform)) {
        cmsDeleteTransform(transform);
        return;
    }
    transform_ = transform;
}

SrgbConversion::~SrgbConversion()
{
    if (transform_)
        cmsDeleteTransform(transform_);
}

void SrgbConversion::apply(Image24& image) const
{
    if (!transform_)
        return;
    // Little CMS reads and writes separate buffers.
    std::vector<std::uint8_t> row(std::size_t(image.width()) * 3);
    for (int y = 0; y < image.height(); ++y) {
        std::copy(image.row(y), image.row(y) + row.size(), row.begin());
        cmsDoTransform(transform_, row.data(), image.row(y), static_cast<cmsUInt32Number>(image.width()));
    }
}

namespace {

// The header's creation date and time (ICC.1 7.2.1: six big-endian 16-bit
// numbers at byte 24), set to 2026-12-15 00:00:00.
constexpr std::size_t kProfileDateOffset = 24;
constexpr std::uint8_t kProfileDate[12] = {0x07, 0xEA, 0, 12, 0, 15, 0, 0, 0, 0, 0, 0};

} // namespace

const std::vector<std::uint8_t>& SrgbProfile()
{
    static const std::vector<std::uint8_t> bytes = [] {
        const ProfileHandle srgb(cmsCreate_sRGBProfile());
        cmsUInt32Number size = 0;
        std::vector<std::uint8_t> saved;
        if (srgb && cmsSaveProfileToMem(srgb.get(), nullptr, &size) && size > 0) {
            saved.resize(size);
            if (!cmsSaveProfileToMem(srgb.get(), saved.data(), &size))
                saved.clear();
        }
        // lcms2 dates a profile when it is made; a fixed date keeps a photo's
        // result the same bytes whenever it is made.
        if (saved.size() >= kProfileDateOffset + sizeof kProfileDate)
            std::copy(std::begin(kProfileDate), std::end(kProfileDate), saved.begin() + kProfileDateOffset);
        return saved;
    }();
    return bytes;
}

} // namespace kestrova
