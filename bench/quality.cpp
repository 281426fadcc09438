// kestrova-quality: the measurements behind bench/quality.sh.
//
//   kestrova-quality zoneplate WIDTH HEIGHT OUT.jpg
//       writes a zone plate whose rings reach the Nyquist limit (half a cycle
//       per pixel) at the far corner, grey, at JPEG quality 100
//   kestrova-quality ssim A B
//       prints the mean SSIM of the luma of two pictures of the same size
//   kestrova-quality alias RESIZED SOURCE-WIDTH SOURCE-HEIGHT
//       prints the RMS distance from mid-grey, in grey levels, of the resized
//       zone plate's pixels whose rings are finer than the resized picture can
//       hold (beyond 1.25 times its Nyquist limit): a resizer should leave them
//       flat grey, and what is there was aliased down from finer rings
//
// Pictures are JPEG files or binary PPM (P6) files, as ImageMagick writes them.
#include "engine/files/filewrite.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/pixels/image24.h"
#include "support/wholeimage.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace kestrova;

constexpr double kPi = 3.14159265358979323846;

// Luma (Rec. 601 weights) of a picture, row after row.
struct Luma {
    int width = 0;
    int height = 0;
    std::vector<double> values;
    double at(int x, int y) const { return values[std::size_t(y) * width + x]; }
};

Luma FromBgr(const Image24& image)
{
    Luma luma{image.width(), image.height(), {}};
    luma.values.reserve(std::size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = image.row(y) + x * 3;
            luma.values.push_back(0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2]);
        }
    return luma;
}

Luma ReadPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
        throw std::runtime_error(path + ": not an 8-bit binary PPM");
    Image24 image(width, height);
    std::vector<char> rgb(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        if (!in.read(rgb.data(), std::streamsize(rgb.size())))
            throw std::runtime_error(path + ": cut short");
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.row(y)[x * 3 + c] = static_cast<std::uint8_t>(rgb[std::size_t(x) * 3 + 2 - c]);
    }
    return FromBgr(image);
}

Luma Read(const std::string& path)
{
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0)
        return ReadPpm(path);
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(path));
    const testkit::DecodedImage decoded = testkit::DecodeWholeImage(file);
    if (const auto* image = std::get_if<Image24>(&decoded))
        return FromBgr(*image);
    return FromBgr(ToImage24(std::get<PaletteImage>(decoded)));
}

// Mean SSIM with the usual 11 x 11 Gaussian window (sigma 1.5) over every
// position where the window fits (Wang, Bovik, Sheikh and Simoncelli, 2004).
double Ssim(const Luma& a, const Luma& b)
{
    if (a.width != b.width || a.height != b.height)
        throw std::runtime_error("the two pictures differ in size");
    constexpr int radius = 5;
    double window[2 * radius + 1];
    double total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += window[i + radius] = std::exp(-i * i / (2 * 1.5 * 1.5));
    for (double& w : window)
        w /= total;
    const double c1 = std::pow(0.01 * 255, 2);
    const double c2 = std::pow(0.03 * 255, 2);

    double sum = 0;
    long count = 0;
    for (int y = radius; y + radius < a.height; ++y)
        for (int x = radius; x + radius < a.width; ++x) {
            double ma = 0, mb = 0, aa = 0, bb = 0, ab = 0;
            for (int j = -radius; j <= radius; ++j)
                for (int i = -radius; i <= radius; ++i) {
                    const double w = window[i + radius] * window[j + radius];
                    const double va = a.at(x + i, y + j);
                    const double vb = b.at(x + i, y + j);
                    ma += w * va;
                    mb += w * vb;
                    aa += w * va * va;
                    bb += w * vb * vb;
                    ab += w * va * vb;
                }
            const double varA = aa - ma * ma;
            const double varB = bb - mb * mb;
            const double cov = ab - ma * mb;
            sum += (2 * ma * mb + c1) * (2 * cov + c2) / ((ma * ma + mb * mb + c1) * (varA + varB + c2));
            ++count;
        }
    return sum / double(count);
}

double ZonePlateFrequency(double x, double y, double farthest) { return 0.5 * std::hypot(x, y) / farthest; }

void WriteZonePlate(int width, int height, const std::string& path)
{
    const double farthest = std::hypot(width - 1, height - 1);
    const double k = kPi * 0.5 / farthest; // phase k r^2: local frequency k r / pi cycles per pixel
    Image24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto v =
                static_cast<std::uint8_t>(std::lround(127.5 + 127.0 * std::cos(k * (double(x) * x + double(y) * y))));
            for (int c = 0; c < 3; ++c)
                image.row(y)[x * 3 + c] = v;
        }
    ReplaceFileContents(path, JpegImageFile::EncodeToMemory(image, 100));
}

double AliasRms(const Luma& resized, int sourceWidth, int sourceHeight)
{
    const double scaleX = double(sourceWidth) / resized.width;
    const double scaleY = double(sourceHeight) / resized.height;
    const double farthest = std::hypot(sourceWidth - 1, sourceHeight - 1);
    double energy = 0;
    long count = 0;
    for (int y = 0; y < resized.height; ++y)
        for (int x = 0; x < resized.width; ++x) {
            const double frequency = ZonePlateFrequency((x + 0.5) * scaleX - 0.5, (y + 0.5) * scaleY - 0.5, farthest);
            if (frequency * std::max(scaleX, scaleY) < 0.5 * 1.25)
                continue;
            const double d = resized.at(x, y) - 127.5;
            energy += d * d;
            ++count;
        }
    return std::sqrt(energy / double(count));
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 4 && args[0] == "zoneplate") {
            WriteZonePlate(std::stoi(args[1]), std::stoi(args[2]), args[3]);
        } else if (args.size() == 3 && args[0] == "ssim") {
            std::printf("%.4f\n", Ssim(Read(args[1]), Read(args[2])));
        } else if (args.size() == 4 && args[0] == "alias") {
            std::printf("%.2f\n", AliasRms(Read(args[1]), std::stoi(args[2]), std::stoi(args[3])));
        } else {
            std::cerr << "usage: kestrova-quality zoneplate W H OUT.jpg | ssim A B | alias RESIZED SOURCE-W SOURCE-H\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "kestrova-quality: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
