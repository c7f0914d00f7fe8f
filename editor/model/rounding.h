// Division rounded to nearest with ties to even, the rounding of every stored quotient.
#pragma once

#include <cstdint>

// numerator >= 0, denominator > 0.
constexpr int divide_half_even(int numerator, int denominator) {
    const int quotient = numerator / denominator;
    const int twice_rest = 2 * (numerator % denominator);
    if (twice_rest > denominator || (twice_rest == denominator && quotient % 2 == 1))
        return quotient + 1;
    return quotient;
}

static_assert(divide_half_even(31, 2) == 16 && divide_half_even(5, 2) == 2 &&
              divide_half_even(3, 2) == 2 && divide_half_even(4, 8) == 0 &&
              divide_half_even(12, 8) == 2);

// n / 8 rounded to nearest, ties to even, for any sign.
constexpr int64_t eighths_half_even(int64_t n) {
    int64_t quotient = n >= 0 ? n / 8 : -((7 - n) / 8);  // floor
    const int64_t twice_rest = 2 * (n - quotient * 8);
    if (twice_rest > 8 || (twice_rest == 8 && quotient % 2 != 0)) ++quotient;
    return quotient;
}

static_assert(eighths_half_even(-12) == -2 && eighths_half_even(-4) == 0 &&
              eighths_half_even(12) == 2 && eighths_half_even(20) == 2);
