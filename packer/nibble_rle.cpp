// push takes one value at a time. push_words finds the runs of many values at once: 64 values
// a step with AVX-512 where the processor has it, else from 64-bit masks of value changes,
// with SSSE3 byte shuffles 8 values a step where the processor has them and a run at a time
// elsewhere. All give exactly push's bytes; values that would make a run byte above 255 go
// through push, so that the encoding stops at that byte.
#include "nibble_rle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define NIBBLE_RLE_WIDE
#endif

namespace {

// Value bits that make a run byte above 255: the value modulo 4096 is 16 or more.
constexpr uint16_t invalid_bits = 0x0FF0;
constexpr size_t group = 64;  // values per change mask
// At most this many changes in 64 values: long runs, whose few bytes the wide path puts one
// at a time.
constexpr int kFewChanges = 3;

uint16_t word_at(const uint8_t* words, size_t i) {
    return uint16_t(words[2 * i] | words[2 * i + 1] << 8);
}

// Bit j of changes[k] is set when value 64k + j + 1 differs from value 64k + j, for values
// 0..count-1 ANDed with mask (changes starts zeroed). Returns the OR of all those values.
uint16_t find_changes(const uint8_t* words, size_t count, uint16_t mask, uint64_t* changes) {
    uint16_t seen = count > 0 ? uint16_t(word_at(words, 0) & mask) : 0;
    size_t i = 0;  // the value each change is measured against
#ifdef __SSE2__
    const __m128i masks = _mm_set1_epi16(int16_t(mask));
    __m128i all = _mm_setzero_si128();
    auto load = [&](size_t at) {
        return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 2 * at)),
                             masks);
    };
    for (; i + group < count; i += group) {
        uint64_t bits = 0;
        for (size_t k = 0; k < group; k += 16) {
            const __m128i next_low = load(i + k + 1), next_high = load(i + k + 9);
            const __m128i equal = _mm_packs_epi16(_mm_cmpeq_epi16(load(i + k), next_low),
                                                  _mm_cmpeq_epi16(load(i + k + 8), next_high));
            bits |= uint64_t(~_mm_movemask_epi8(equal) & 0xFFFF) << k;
            all = _mm_or_si128(all, _mm_or_si128(next_low, next_high));
        }
        changes[i / group] = bits;
    }
    alignas(16) uint16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all);
    for (uint16_t lane : lanes) seen |= lane;
#endif
    for (; i + 1 < count; ++i) {
        const uint16_t next = word_at(words, i + 1) & mask;
        changes[i / group] |= uint64_t((word_at(words, i) & mask) != next) << (i % group);
        seen |= next;
    }
    return seen;
}

// The places where pieces end: the changes, and every 16th value of a run after its start
// (the first run starts at last_end + 1; the open run at the end goes up to last).
uint64_t piece_ends(uint64_t changes, int64_t last_end, int last) {
    uint64_t ends = changes;
    int64_t start = last_end + 1;
    for (uint64_t bits = changes;; bits &= bits - 1) {
        const int64_t end = bits != 0 ? std::countr_zero(bits) : last;
        if (end - start >= 15) {
            const uint64_t every_16th =
                std::rotl(uint64_t(0x0001000100010001), int((start + 15) & 15));
            ends |= every_16th & (~uint64_t(0) << (start + 15)) & (~uint64_t(0) >> (63 - end));
        }
        if (bits == 0) return ends;
        start = end + 1;
    }
}

// More than kFewChanges changes among a group's 64 values.
bool more_than_few(uint64_t changes) {
    for (int i = 0; i < kFewChanges; ++i) changes &= changes - 1;
    return changes != 0;
}

// True when some 16 values in a row of a group of 64 hold no piece end (runs ending at
// `changes`; the piece before the group ended at last_end, -16..-1): a run there is cut into
// pieces that end where no value changes.
bool has_long_piece(uint64_t changes, int64_t last_end) {
    uint64_t covered = changes | changes << 1;  // bit j: an end among values j - 15 .. j
    covered |= covered << 2;
    covered |= covered << 4;
    covered |= covered << 8;
    covered |= (uint64_t(1) << (last_end + 16)) - 1;
    return ~covered != 0;
}

#ifdef NIBBLE_RLE_WIDE
#define SHUFFLE_TARGET __attribute__((target("ssse3,popcnt")))

bool shuffle_available() {
    static const bool available =
        __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    return available;
}

// Entry m: the numbers of the set bits of m, lowest first, one a byte.
constexpr auto set_bit_numbers = [] {
    std::array<uint64_t, 256> numbers{};
    for (int m = 0; m < 256; ++m) {
        int count = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (m >> bit & 1) numbers[m] |= uint64_t(bit) << (8 * count++);
    }
    return numbers;
}();

// Puts the bytes of the pieces ending in the 64 values at `words` (bit j of ends: value j ends
// a piece of at most 16; last_end: where the piece before them ended, -16..-1), 8 values a
// step. Each value gives value * 16 + its place; a piece's byte is that of its last value less
// the place of the end before it, less 1. Every step stores 8 bytes and keeps its pieces'.
// Returns where the bytes end.
SHUFFLE_TARGET uint8_t* put_pieces(const uint8_t* words, uint64_t ends, int64_t last_end,
                                   uint8_t* out) {
    const __m128i low_bytes = _mm_set1_epi16(0x00FF), high_nibbles = _mm_set1_epi8(char(0xF0));
    const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int first16 = 0; first16 < 64; first16 += 16) {
        const __m128i* at = reinterpret_cast<const __m128i*>(words + 2 * first16);
        const __m128i values = _mm_packus_epi16(_mm_and_si128(_mm_loadu_si128(at), low_bytes),
                                                _mm_and_si128(_mm_loadu_si128(at + 1), low_bytes));
        const __m128i bytes = _mm_add_epi8(_mm_and_si128(_mm_slli_epi16(values, 4), high_nibbles),
                                           _mm_add_epi8(places, _mm_set1_epi8(char(first16))));
        for (int first = first16; first < first16 + 16; first += 8) {
            const unsigned step_ends = unsigned(ends >> first) & 0xFF;
            const uint64_t ends_before = ends & ((uint64_t(1) << first) - 1);
            const int64_t end_before =
                ends_before != 0 ? 63 - std::countl_zero(ends_before) : last_end;
            const __m128i numbers = _mm_cvtsi64_si128(int64_t(set_bit_numbers[step_ends]));
            const __m128i taken = _mm_shuffle_epi8(
                bytes, _mm_add_epi8(numbers, _mm_set1_epi8(char(first - first16))));
            // The place of the end before each piece: the one before in this step, else
            // end_before.
            const __m128i previous =
                _mm_or_si128(_mm_slli_si128(_mm_add_epi8(numbers, _mm_set1_epi8(char(first))), 1),
                             _mm_cvtsi32_si128(int(end_before) & 0xFF));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                             _mm_sub_epi8(_mm_sub_epi8(taken, previous), _mm_set1_epi8(1)));
            out += std::popcount(step_ends);
        }
    }
    return out;
}
#endif

#ifdef NIBBLE_RLE_WIDE
// The same encoding 64 values at a time with AVX-512, for processors that have it. A piece
// ends at each change of value (a mask from two compares) and after 16 equal values (added to
// the mask only where runs are that long). The lane numbers of the piece ends, compressed,
// give each piece's end, their differences its length, and the values compressed the same
// way its value.
#define WIDE_TARGET \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,popcnt")))

// Every feature that WIDE_TARGET lets the compiler use: popcnt for the count of bytes, and
// AVX2, which avx512f brings in with it. MOSAIKO_NO_AVX512 (any value) turns the path off,
// so that benchmarks and tests can measure and check the other one in the same build.
bool wide_available() {
    static const bool available =
        std::getenv("MOSAIKO_NO_AVX512") == nullptr && __builtin_cpu_supports("avx512f") &&
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
        __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("avx2");
    return available;
}

// The 64 masked words from at, of which the lanes in `lanes` are loaded (the rest are 0).
WIDE_TARGET void wide_load(const uint8_t* at, __mmask64 lanes, __m512i masks, __m512i& low,
                           __m512i& high) {
    low = _mm512_and_si512(_mm512_maskz_loadu_epi16(__mmask32(lanes), at), masks);
    high = _mm512_and_si512(_mm512_maskz_loadu_epi16(__mmask32(lanes >> 32), at + 64), masks);
}

// The place, counted from the first value, of the last value that ended a piece: the open
// run (value, length) goes on into the first value, or is closed by it (its byte goes to out).
int64_t last_end_before(uint16_t first, uint16_t value, int length, uint8_t*& out) {
    if (length > 0 && first == value) return -1 - length;
    if (length > 0) *out++ = uint8_t((value << 4) + length - 1);
    return -1;
}

// Lanes 0..count - 1.
__mmask64 first_lanes(int count) {
    return count >= 64 ? ~__mmask64(0) : (__mmask64(1) << count) - 1;
}

// Puts count (0..4) pieces of 16 values that hold high in their top four bits. With room for
// four bytes at out, without a branch that could be mispredicted.
void put_full_pieces(uint8_t high, int64_t count, bool room, uint8_t*& out) {
    if (!room) {
        for (; count > 0; --count) *out++ = high | 15;
        return;
    }
    const uint32_t four = uint32_t(high | 15) * 0x01010101u;
    std::memcpy(out, &four, sizeof four);
    out += count;
}

// Puts the bytes of the pieces up to `last` from the changes one at a time, as suits long
// runs: a run's pieces of 16, then the rest at its change, and the open run's full pieces of
// 16 at the end (no run reaches back further than 16 values before the step, so a step has
// at most four full pieces a run). values: the step's 64 words; room: four bytes more than
// the pieces may be written. Returns where the last piece ended.
int64_t put_long_runs(const uint8_t* values, uint64_t changes, int64_t last_end, int last,
                      bool room, uint8_t*& out) {
    for (uint64_t bits = changes; bits != 0; bits &= bits - 1) {
        const int change = std::countr_zero(bits);
        const uint8_t high = uint8_t(values[2 * change] << 4);
        const int64_t length = change - last_end;
        put_full_pieces(high, (length - 1) / 16, room, out);
        *out++ = uint8_t(high + (length - 1) % 16);
        last_end = change;
    }
    const int64_t full = (last - last_end) / 16;
    put_full_pieces(uint8_t(values[2 * last] << 4), full, room, out);
    return last_end + 16 * full;
}

// The length of each piece from its end in `at` (the lanes of the piece ends, in order): its
// end less the end before it, last_end for the first.
WIDE_TARGET __m512i piece_lengths(__m512i at, int64_t last_end, __m512i lane_before) {
    return _mm512_sub_epi8(at, _mm512_mask_permutexvar_epi8(_mm512_set1_epi8(char(last_end)),
                                                            ~__mmask64(1), lane_before, at));
}

// Puts the bytes of the pieces up to `last` of the 64 values in low and high with vector
// steps, as suits short runs. Returns where the last piece ended.
WIDE_TARGET inline int64_t put_short_runs(__m512i low, __m512i high, uint64_t changes,
                                          int64_t last_end, int last, uint8_t*& out) {
    static constexpr auto lanes = [] {
        std::array<uint8_t, 64> numbers{};
        for (int j = 0; j < 64; ++j) numbers[j] = uint8_t(j);
        return numbers;
    }();
    const __m512i lane = _mm512_loadu_si512(lanes.data());
    const __m512i lane_before = _mm512_sub_epi8(lane, _mm512_set1_epi8(1));
    // Where runs are short, the pieces end at the changes: none longer than 16, and none open
    // at the end that is.
    uint64_t ends = changes;
    __m512i at = _mm512_maskz_compress_epi8(ends, lane);
    __m512i lengths = piece_lengths(at, last_end, lane_before);
    if (last - (63 - std::countl_zero(changes)) >= 16 ||
        _mm512_mask_cmpgt_epu8_mask(first_lanes(std::popcount(ends)), lengths,
                                    _mm512_set1_epi8(16)) != 0) {
        ends = piece_ends(changes, last_end, last);
        at = _mm512_maskz_compress_epi8(ends, lane);
        lengths = piece_lengths(at, last_end, lane_before);
    }
    // Each piece's value: byte 2j of the two words vectors, in the top four bits.
    const __m512i highs = _mm512_permutex2var_epi8(
        _mm512_slli_epi16(low, 4), _mm512_add_epi8(lane, lane), _mm512_slli_epi16(high, 4));
    const __m512i bytes = _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(~__mmask64(0), at, highs),
                                          _mm512_sub_epi8(lengths, _mm512_set1_epi8(1)));
    const int pieces = std::popcount(ends);
    _mm512_mask_storeu_epi8(out, first_lanes(pieces), bytes);
    out += pieces;
    return 63 - std::countl_zero(ends);
}

// Encodes values after the open run (value, length), 64 at a time, up to the first 64 that
// hold a value making a run byte above 255. Returns how many values it took, leaves their open
// run in value and length, and moves out past the bytes it put there.
WIDE_TARGET size_t wide_runs(const uint8_t* words, size_t count, uint16_t mask, uint16_t& value,
                             int& length, uint8_t*& out) {
    const __m512i masks = _mm512_set1_epi16(int16_t(mask));
    const __m512i invalid = _mm512_set1_epi16(int16_t(invalid_bits));

    int64_t last_end = 0;  // where the last piece ended, counted from value i; -16..-1
    size_t i = 0;
    for (; i < count; i += 64) {
        const size_t left = count - i;
        const __mmask64 lanes = first_lanes(int(std::min<size_t>(left, 64)));
        const __mmask64 with_next = left > 64 ? ~__mmask64(0) : lanes >> 1;
        const int last = left >= 64 ? 63 : int(left) - 1;
        __m512i low, high, next_low, next_high;
        wide_load(words + 2 * i, lanes, masks, low, high);
        if (_mm512_test_epi16_mask(_mm512_or_si512(low, high), invalid) != 0) break;
        if (i == 0) last_end = last_end_before(word_at(words, 0) & mask, value, length, out);
        wide_load(words + 2 * i + 2, with_next, masks, next_low, next_high);
        const uint64_t changes = (uint64_t(_mm512_cmpneq_epi16_mask(low, next_low)) |
                                  uint64_t(_mm512_cmpneq_epi16_mask(high, next_high)) << 32) &
                                 with_next;
        // Bytes so far are at most one a value before the step's end, and one more for the
        // run open before the first value; with 72 values left there is room for four more.
        last_end = std::popcount(changes) <= kFewChanges
                       ? put_long_runs(words + 2 * i, changes, last_end, last, left >= 72, out)
                       : put_short_runs(low, high, changes, last_end, last, out);
        last_end -= 64;
    }
    if (i == 0) return 0;
    const size_t taken = std::min(i, count);
    value = word_at(words, taken - 1) & mask;
    length = int(int64_t(taken) - 1 - (int64_t(i) + last_end));
    return taken;
}
#endif

}  // namespace

std::optional<uint16_t> NibbleRunEncoder::push(int16_t value) {
    std::optional<uint16_t> done;
    if (length_ > 0 && value != value_) {
        done = run_byte();
        length_ = 0;
    }
    if (length_ == 0) value_ = value;
    if (++length_ == max_run) {
        done = run_byte();
        length_ = 0;
    }
    return done;
}

std::optional<uint16_t> NibbleRunEncoder::finish() {
    if (length_ == 0) return std::nullopt;
    const uint16_t last = run_byte();
    length_ = 0;
    return last;
}

NibbleRunEncoder::Pushed NibbleRunEncoder::push_words(std::span<const uint8_t> words, uint16_t mask,
                                                      uint8_t* out) {
    const size_t count = words.size() / 2;
    if (count == 0) return {};
    const bool open_run_valid = length_ == 0 || (value_ & invalid_bits) == 0;
#ifdef NIBBLE_RLE_WIDE
    if (vectors_ == Vectors::widest && wide_available()) {
        uint16_t value = uint16_t(value_);
        uint8_t* next = out;
        const size_t taken =
            open_run_valid ? wide_runs(words.data(), count, mask, value, length_, next) : 0;
        value_ = int16_t(value);
        const Pushed rest = push_each(words.subspan(2 * taken), mask, next);
        return {size_t(next - out) + rest.count, rest.invalid};
    }
#endif
    std::vector<uint64_t> changes((count + group - 1) / group);
    const uint16_t seen = find_changes(words.data(), count, mask, changes.data());
    if (!open_run_valid || (seen & invalid_bits) != 0) return push_each(words, mask, out);
    return {push_runs(words, mask, changes, out), {}};
}

// One value at a time, up to the first run byte above 255.
NibbleRunEncoder::Pushed NibbleRunEncoder::push_each(std::span<const uint8_t> words, uint16_t mask,
                                                     uint8_t* out) {
    Pushed pushed;
    for (size_t i = 0; i < words.size() / 2; ++i) {
        const std::optional<uint16_t> run = push(int16_t(word_at(words.data(), i) & mask));
        if (!run) continue;
        if (*run > 0xFF) {
            pushed.invalid = run;
            break;
        }
        out[pushed.count++] = uint8_t(*run);
    }
    return pushed;
}

// A run at a time, from the masks of value changes; every value and the open run must make
// valid run bytes, and there is at least one value. A valid value's run byte takes only its
// low 4 bits, which are those of its first byte.
size_t NibbleRunEncoder::push_runs(std::span<const uint8_t> words, uint16_t mask,
                                   std::span<const uint64_t> changes, uint8_t* out) {
    const uint8_t* values = words.data();
    const int64_t count = int64_t(words.size() / 2);
    uint8_t* next = out;
    // The open run goes on into these values, or is closed by the first of them.
    int64_t start = 0;
    if (length_ > 0 && uint16_t(value_) == (word_at(values, 0) & mask))
        start = -length_;
    else if (length_ > 0)
        *next++ = uint8_t(run_byte());
#ifdef NIBBLE_RLE_WIDE
    const bool shuffles = vectors_ != Vectors::none && shuffle_available();
#endif
    for (size_t k = 0; k < changes.size(); ++k) {
        const int64_t first = int64_t(k * group);
#ifdef NIBBLE_RLE_WIDE
        // Short runs go 8 values a step; a group with few changes, a run at a time. A step
        // stores 8 bytes: room for them while one more value follows the group.
        if (shuffles && first + int64_t(group) < count && more_than_few(changes[k])) {
            // Pieces of 16 the run before the group filled (taken a run at a time) go first.
            for (; first - start >= max_run; start += max_run)
                *next++ = uint8_t(values[2 * (first - 1)] << 4) | (max_run - 1);
            const int64_t last_end = start - 1 - first;  // -16..-1
            const uint64_t ends = has_long_piece(changes[k], last_end)
                                      ? piece_ends(changes[k], last_end, group - 1)
                                      : changes[k];
            next = put_pieces(values + 2 * first, ends, last_end, next);
            start = first + int64_t(group) - std::countl_zero(ends);
            continue;
        }
#endif
        const int64_t first_change = first + 1;
        for (uint64_t bits = changes[k]; bits != 0; bits &= bits - 1) {
            const int64_t change = first_change + std::countr_zero(bits);
            const uint8_t high = uint8_t(values[2 * (change - 1)] << 4);
            int64_t length = change - start;
            start = change;
            for (; length > max_run; length -= max_run) *next++ = high | (max_run - 1);
            *next++ = uint8_t(high + length - 1);
        }
    }
    // The last run stays open, less the pieces of 16 it has already filled.
    value_ = int16_t(word_at(values, size_t(count - 1)) & mask);
    const uint8_t high = uint8_t(values[2 * (count - 1)] << 4);
    int64_t length = count - start;
    for (; length >= max_run; length -= max_run) *next++ = high | (max_run - 1);
    length_ = int(length);
    return size_t(next - out);
}
