// libFuzzer harness: the streamed resize against the whole-image decode.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrova::fuzz::CheckStreamingMatchesWholeDecode(data, size);
    return 0;
}
