// Division rounded to nearest with ties to even, the rounding of every stored quotient.
#pragma once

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
