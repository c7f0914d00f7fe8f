// Test-only decoder of the packed stream: each run byte stands for its high nibble repeated
// (low nibble + 1) times.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<int> unpack(const std::vector<uint8_t>& stream) {
    std::vector<int> values;
    for (uint8_t run : stream) values.insert(values.end(), (run & 15) + 1, run >> 4);
    return values;
}

// Values 0..15 in runs of random length, long runs included, so that runs of 16 and longer
// are cut as well as short ones.
template <class Random>
std::vector<int> random_runs(Random& random, int count) {
    std::vector<int> values;
    while (int(values.size()) < count) {
        const int value = int(random() % 16);
        const int length = random() % 4 == 0 ? int(random() % 40) + 1 : int(random() % 3) + 1;
        values.insert(values.end(), length, value);
    }
    values.resize(count);
    return values;
}
