#pragma once

#include <climits>
#include <cstdint>

namespace kestrova {

// a * b / c with a 64-bit intermediate, rounded to the nearest integer, exact
// halves away from zero. c must not be 0.
constexpr std::int64_t MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t product = a * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t num = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t den = static_cast<std::uint64_t>(c < 0 ? -c : c);
    const auto rounded = static_cast<std::int64_t>((num + den / 2) / den);
    return negative ? -rounded : rounded;
}

// The 32-bit form: like the platform's MulDiv, -1 when the result does not fit.
constexpr int MulDiv(int a, int b, int c)
{
    const std::int64_t result = MulDiv64(a, b, c);
    return (result > INT_MAX || result < INT_MIN) ? -1 : static_cast<int>(result);
}

} // namespace kestrova
