// libFuzzer harness: a TIFF file through its reader and the whole resize.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrova::fuzz::CheckOtherFormat(kestrova::ImageFormat::Tiff, data, size);
    return 0;
}
