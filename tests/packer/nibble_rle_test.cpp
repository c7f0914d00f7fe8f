// The nibble run-length encoder: run bytes, the moment each is handed out, round trips.
#include "packer/nibble_rle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "unpack.h"

namespace {

std::vector<int> repeat(int value, int count) { return std::vector<int>(count, value); }

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint16_t> encode(const std::vector<int>& values) {
    NibbleRunEncoder encoder;
    std::vector<uint16_t> bytes;
    for (int v : values) {
        if (auto run = encoder.push(int16_t(v))) bytes.push_back(*run);
    }
    if (auto run = encoder.finish()) bytes.push_back(*run);
    return bytes;
}

struct EncodeCase {
    const char* what;
    std::vector<int> values;
    std::vector<uint16_t> bytes;
};

TEST(NibbleRunEncoder, RunBytes) {
    const EncodeCase cases[] = {
        {"no values", {}, {}},
        {"one value", {5}, {0x50}},
        {"short run", {5, 5, 5}, {0x52}},
        {"value change", {1, 2}, {0x10, 0x20}},
        {"run of 16", repeat(7, 16), {0x7F}},
        {"run of 17", repeat(7, 17), {0x7F, 0x70}},
        {"run of 32", repeat(7, 32), {0x7F, 0x7F}},
        {"run of 33 zeros", repeat(0, 33), {0x0F, 0x0F, 0x00}},
        {"15 then other", join(repeat(3, 15), {4}), {0x3E, 0x40}},
        {"highest byte", repeat(15, 16), {0xFF}},
        {"runs compare whole words", {3, 3 + 4096}, {0x30, 0x30}},
        {"-4096 wraps to value 0", {-4096, -4096}, {0x01}},
        {"16 gives a byte above 255", {16}, {0x100}},
        {"-1 gives a byte above 255", {-1, -1}, {0xFFF1}},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encode(c.values), c.bytes);
    }
}

TEST(NibbleRunEncoder, HandsOutEachByteWhenItsRunCloses) {
    NibbleRunEncoder encoder;
    for (int i = 1; i < 16; ++i) EXPECT_FALSE(encoder.push(7)) << "value " << i;
    EXPECT_EQ(encoder.push(7), 0x7F);  // the 16th closes the run at once
    EXPECT_FALSE(encoder.push(7));     // and an equal value opens a new one
    EXPECT_EQ(encoder.push(8), 0x70);
    EXPECT_EQ(encoder.finish(), 0x80);
    EXPECT_FALSE(encoder.finish());
    EXPECT_EQ(encoder.push(2), std::nullopt);  // fresh after the end signal
    EXPECT_EQ(encoder.finish(), 0x20);
}

// Values with runs from 1 to several hundred, now and then a value that makes an invalid run
// byte (in the whole-word rule) or differs only above bit 12 (3 and 4099).
std::vector<int> mixed_values(std::mt19937& random, int count) {
    std::vector<int> values = random_runs(random, count);
    for (int& v : values) {
        const unsigned pick = random() % 4000;
        if (pick == 0) v = 16;
        if (pick == 1) v = -1;
        if (pick < 40 && pick > 1) v += 4096;
    }
    for (int long_runs = 0; long_runs < 3; ++long_runs) {
        const size_t at = random() % (values.size() + 1);
        values.insert(values.begin() + std::ptrdiff_t(at), size_t(random() % 700),
                      int(random() % 16));
    }
    return values;
}

// Words taken in blocks give the bytes that the same words give one by one, up to the first
// invalid run byte, a run at a time and with each kind of vector step the processor has.
TEST(NibbleRunEncoder, WordBlocksGiveTheBytesOfSingleValues) {
    std::mt19937 random(9);
    for (Vectors vectors : {Vectors::none, Vectors::ssse3, Vectors::widest}) {
        for (int round = 0; round < 400; ++round) {
            SCOPED_TRACE(testing::Message() << "vectors " << int(vectors) << " round " << round);
            const uint16_t mask = random() % 2 ? 0xFFFF : 0x000F;
            const std::vector<int> values = mixed_values(random, int(random() % 3000));

            NibbleRunEncoder single;
            std::vector<uint16_t> expected;
            for (int v : values) {
                if (expected.empty() || expected.back() <= 0xFF) {
                    if (auto run = single.push(int16_t(v & mask))) expected.push_back(*run);
                }
            }
            if (expected.empty() || expected.back() <= 0xFF) {
                if (auto run = single.finish()) expected.push_back(*run);
            }

            NibbleRunEncoder blocks(vectors);
            std::vector<uint16_t> got;
            size_t next = 0;
            bool failed = false;
            while (next < values.size() && !failed) {
                // Small blocks meet every boundary; large ones run many steps of 64 in one.
                const size_t most = round % 2 ? 300 : 3000;
                const size_t take = std::min(values.size() - next, size_t(random() % most));
                std::vector<uint8_t> words;
                for (size_t i = next; i < next + take; ++i) {
                    words.push_back(uint8_t(values[i]));
                    words.push_back(uint8_t(values[i] >> 8));
                }
                std::vector<uint8_t> out(take + 8, 0xA5);
                const auto pushed = blocks.push_words(words, mask, out.data());
                ASSERT_LE(pushed.count, take);
                ASSERT_EQ(std::vector<uint8_t>(out.begin() + std::ptrdiff_t(take), out.end()),
                          std::vector<uint8_t>(8, 0xA5));  // nothing past one byte a word
                got.insert(got.end(), out.begin(), out.begin() + std::ptrdiff_t(pushed.count));
                if (pushed.invalid) {
                    got.push_back(*pushed.invalid);
                    failed = true;
                }
                next += take;
            }
            if (!failed) {
                if (auto run = blocks.finish()) got.push_back(*run);
            }
            ASSERT_EQ(got, expected);
        }
    }
}

TEST(NibbleRunEncoder, RandomRoundTrips) {
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        const std::vector<int> values = random_runs(random, int(random() % 600));
        const std::vector<uint16_t> bytes = encode(values);
        std::vector<uint8_t> stream;
        for (size_t i = 0; i < bytes.size(); ++i) {
            ASSERT_LE(bytes[i], 0xFF);
            stream.push_back(uint8_t(bytes[i]));
            // Runs are as long as possible: a run byte is followed by one of the same value
            // only when it holds a full 16.
            if (i > 0 && bytes[i] >> 4 == bytes[i - 1] >> 4) {
                ASSERT_EQ(bytes[i - 1] & 15, 15);
            }
        }
        ASSERT_EQ(unpack(stream), values) << "round " << round;
    }
}

}  // namespace
