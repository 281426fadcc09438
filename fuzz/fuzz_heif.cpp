// libFuzzer harness: a HEIF file through its reader and the whole resize.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrova::fuzz::CheckOtherFormat(kestrova::ImageFormat::Heif, data, size);
    return 0;
}
