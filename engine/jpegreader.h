#pragma once

#include "fileidentity.h"
#include "jpegfile.h"

#include <cstdint>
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

// Reads the photo at `path` whole, for JpegImageFile::LoadFromMemory or, when
// it starts like one of the other formats (imagesource.h), for OpenImageSource;
// otherwise as ReadJpegFile does.
std::vector<std::uint8_t> ReadImageFile(const std::string& path, FileIdentity* identity = nullptr);

// Reads the header of the JPEG file at `path` and nothing after it, so adding a
// large photo from a slow disk costs a few kilobytes. An empty file gives width
// and height 0, as it does once read whole. Throws Error "Cannot open file ..."
// or JpegError. `identity`, when given, is set to the file as it was when opened.
JpegHeader ReadJpegHeader(const std::string& path, FileIdentity* identity = nullptr);

// ReadJpegHeader for a photo in any format the program reads: a file that
// starts like one of the other formats (imagesource.h) has the size its header
// gives (greyscale and progressive false), read without decoding pixels; any
// other file is read as ReadJpegHeader does. Throws Error or JpegError.
JpegHeader ReadImageHeader(const std::string& path, FileIdentity* identity = nullptr);

} // namespace kestrova
