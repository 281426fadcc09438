// libFuzzer harness: the engine's whole path on in-memory data.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrova::fuzz::CheckResize(data, size);
    return 0;
}
