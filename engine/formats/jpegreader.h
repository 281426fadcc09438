#pragma once

#include "engine/files/fileidentity.h"
#include "engine/files/filewrite.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The JPEG files on disk, read for the codec, which works on memory alone.
namespace kestrova {

// Reads the JPEG file at `path` whole, for JpegImageFile::LoadFromMemory. An
// empty file gives no bytes. Only the first bytes of a file that does not start
// like a JPEG are read (the codec refuses those), and a file larger than
// MaxJpegFileBytes() fails at once. `identity`, when given, is set to the file
// as it was when opened. Throws Error "Cannot open file ...".
std::vector<std::uint8_t> ReadJpegFile(const std::string& path, FileIdentity* identity = nullptr);

// A photo file as the resize reads it: a JPEG, WebP or HEIF file (or one in no
// format read) whole in memory, a PNG or TIFF file kept open to be read as its
// rows are decoded.
struct PhotoFile {
    ImageFormat format = ImageFormat::Jpeg;
    std::vector<std::uint8_t> bytes; // the whole file, unless it is kept open
    OpenedFile opened;               // the file kept open, for PNG and TIFF
    std::time_t modified = 0;        // the file's modification time when it was opened
    // Where an ImageSource reads the file from; a JPEG source takes `bytes` over.
    FileBytes source()
    {
        if (opened.descriptor.get() >= 0)
            return {nullptr, opened.descriptor.get(), opened.size};
        return {bytes.data(), -1, bytes.size(), &bytes};
    }
};

// Opens the photo at `path` as PhotoFile says; a JPEG's bytes are those
// ReadJpegFile gives. Throws Error "Cannot open file ...".
PhotoFile ReadPhotoFile(const std::string& path, FileIdentity* identity = nullptr);

// Reads the header of the photo at `path` and nothing after it, so adding a
// large photo from a slow disk costs a few kilobytes: a file that starts like
// one of the other formats (imagesource.h) has the size its header gives
// (greyscale and progressive false); any other file is read as a JPEG's
// header. An empty file gives width and height 0, as it does once read whole.
// Throws Error "Cannot open file ..." or JpegError. `identity`, when given, is
// set to the file as it was when opened.
PhotoHeader ReadPhotoHeader(const std::string& path, FileIdentity* identity = nullptr);

} // namespace kestrova
