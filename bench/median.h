// The median the benchmarks report: robust to the odd slow run on a shared machine.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kestrova::bench {

// The middle value (the mean of the two middle ones of an even count);
// `values` must not be empty.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace kestrova::bench
