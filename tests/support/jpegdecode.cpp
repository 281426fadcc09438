/*
 * Lets tests that hold a loaded JPEG use the engine's functions on ImageSource: each helper opens
 * the file's bytes afresh through JpegSourceOf and hands the source on.
 */
#include "support/jpegdecode.h"

#include "engine/formats/imageformats.h"
#include "engine/resize.h"

namespace kestrova {

std::unique_ptr<ImageSource> JpegSourceOf(const JpegImageFile& file)
{
    return OpenImageSource(ImageFormat::Jpeg, file.Bytes(), "photo.jpg");
}

Image24 DecodeResized(const JpegImageFile& file, int size, bool lowColourScreen, ResampleFilter filter,
                      DecodeWarnings* warnings, bool stopAtFirstWarning)
{
    DecodePlan plan;
    // Captures `size` by value, as it runs later, once a width and height are known.
    plan.target = [size](int width, int height) { return TargetSizeFor(width, height, size); };
    plan.filter = filter;
    plan.lowColourScreen = lowColourScreen;
    plan.stopAtFirstWarning = stopAtFirstWarning;
    // The temporary source lives until the call returns. Passing an ImageSource picks the engine's
    // overload, not this function again.
    return DecodeResized(*JpegSourceOf(file), plan, warnings);
}

PhotoInfo ReadPhotoInfo(const JpegImageFile& file) { return ReadPhotoInfo(*JpegSourceOf(file)); }

std::optional<std::vector<std::uint8_t>> KeptOriginal(const JpegImageFile& file, const ResizeOptions& options,
                                                      std::vector<std::string>* dropped)
{
    return KeptOriginal(*JpegSourceOf(file), options, dropped);
}

DecodeSettings LanczosDecodeSettings(const JpegImageFile& file, TargetSize target, bool lowColourScreen)
{
    RowsRequest request;
    request.fineFilter = true;
    request.lowColourScreen = lowColourScreen;
    // The shrink depends on the file as well as the target, so a source is opened just to ask for
    // it.
    request.shrink = JpegSourceOf(file)->shrinkOnLoad(target.width, target.height);
    return formats::JpegDecodeSettings(request);
}

} // namespace kestrova
