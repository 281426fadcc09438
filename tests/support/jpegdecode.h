#pragma once

#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/pixels/image24.h"
#include "engine/pixels/resample.h"
#include "engine/rules/jobs.h"
#include "engine/rules/photoinfo.h"
#include "engine/rules/targetsize.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A loaded JPEG file through the engine's one decoder interface, for tests that
// hold the file itself: each opens the file's bytes as an ImageSource.
namespace kestrova {

// `file` as an ImageSource read from "photo.jpg".
std::unique_ptr<ImageSource> JpegSourceOf(const JpegImageFile& file);

// DecodeResized into an image whose shorter side is `size` (TargetSizeFor).
Image24 DecodeResized(const JpegImageFile& file, int size, bool lowColourScreen = false,
                      ResampleFilter filter = ResampleFilter::Bilinear, DecodeWarnings* warnings = nullptr,
                      bool stopAtFirstWarning = false);

// ReadPhotoInfo of `file`.
PhotoInfo ReadPhotoInfo(const JpegImageFile& file);

// KeptOriginal of `file`.
std::optional<std::vector<std::uint8_t>> KeptOriginal(const JpegImageFile& file, const ResizeOptions& options,
                                                      std::vector<std::string>* dropped = nullptr);

// How the fine filter decodes `file` for a target of `target`: shrunk on load,
// integer inverse DCT, greyscale as 256 greys.
DecodeSettings LanczosDecodeSettings(const JpegImageFile& file, TargetSize target, bool lowColourScreen);

} // namespace kestrova
