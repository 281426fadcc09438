/*
 * Decodes a JPEG file in one call, for tests that compare whole pictures: it starts a decoder,
 * reads the rows from top to bottom into a palette or 24-bit image, whichever the decoder reports,
 * and finishes it.
 */
#include "wholeimage.h"

#include <utility>

namespace kestrova::testkit {

DecodedImage DecodeWholeImage(const JpegImageFile& file, const DecodeSettings& settings)
{
    const auto decoder = file.StartDecode(settings);
    DecodedImage result;
    if (decoder->indexed()) {
        PaletteImage image(decoder->width(), decoder->height());
        image.palette = decoder->palette();
        for (int y = 0; y < image.height; ++y)
            decoder->readRow(image.row(y));
        result = std::move(image);
    } else {
        Image24 image(decoder->width(), decoder->height());
        for (int y = 0; y < image.height(); ++y)
            decoder->readRow(image.row(y));
        result = std::move(image);
    }
    // Comes after the last row has been read, in both cases.
    decoder->finish();
    return result;
}

DecodedImage DecodeWholeImage(const JpegImageFile& file, bool quantizeForLowColourScreen)
{
    DecodeSettings settings;
    settings.quantizeForLowColourScreen = quantizeForLowColourScreen;
    return DecodeWholeImage(file, settings);
}

} // namespace kestrova::testkit
