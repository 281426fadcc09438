#pragma once

#include "engine/base/problem.h"

#include <cstdint>
#include <string>

// The one memory and pixel limit of a picture, checked before anything of it
// is allocated: the source's pixels as a decoder holds them, the result's,
// the quality search's, the codec's whole-image buffers and the file itself.
namespace kestrova {

enum class ImageFormat; // imagesource.h

// The memory one picture may take, and the largest file the codec is given to
// read: the file is held in memory beside the decoder's whole-image buffers,
// which work within the same limit (2 GiB, or half the physical memory when
// that is less, unless SetPictureMemoryLimit set it).
std::uint64_t MaxJpegFileBytes();

// Sets the memory one picture may take, for the whole process (kestrova-cli's
// --memory-limit, for the rare panorama past the default); 0 restores the default.
void SetPictureMemoryLimit(std::uint64_t bytes);

// What a message says of a picture that needs `bytes` of memory, more than
// MaxJpegFileBytes(), as a problem a front end words: "need more memory than
// the program may use for one picture (3000 MB, where the limit is 2048 MB:
// half of the physical memory, at most 2 GiB; kestrova-cli --memory-limit MB
// raises it)".
Problem PastMemoryLimitProblem(std::uint64_t bytes);

// Throws Error naming the file unless a picture of `width` x `height` is one
// the program can make into a JPEG (each side from 1 to kMaxJpegSide) and,
// when `bytesPerPixel` is above 0, whole in memory at that many bytes a pixel
// within MaxJpegFileBytes().
void CheckPictureSize(const std::string& path, ImageFormat format, long long width, long long height,
                      int bytesPerPixel);

// Throws Error, naming the limit, when a result of `width` x `height` would
// need more memory for its pixels than MaxJpegFileBytes().
void CheckResultMemory(int width, int height);

// Throws Error, naming the limit, when choosing the quality needs `bytes`,
// more than MaxJpegFileBytes().
void CheckQualitySearchMemory(std::uint64_t bytes);

} // namespace kestrova
