// Channel throughput: 262,144 single-byte writes then the close, and 262,144 positioned
// single-byte reads. Target: under 10 ms each.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/channels.h"

namespace {

constexpr int32_t kBytes = 262'144;

template <class Step>
double milliseconds(Step step) {
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("channel_bench_" + std::to_string(::getpid()));
    Channels files;
    double write_ms = milliseconds([&] {
        files.open_file(file.string(), 1);
        for (int32_t i = 0; i < kBytes; ++i) files.write_byte(1, i & 0xFF);
        files.close_file(1);
    });
    long sum = 0;
    files.open_file(file.string(), 1);
    double read_ms = milliseconds([&] {
        // A stride that is odd visits every position once, out of order.
        for (int32_t i = 0; i < kBytes; ++i) sum += files.read_byte(1, (i * 4099) % kBytes + 1);
    });
    files.close_file(1);
    fs::remove(file);
    std::printf("%d single-byte writes and close: %.2f ms\n", kBytes, write_ms);
    std::printf("%d positioned single-byte reads: %.2f ms (checksum %ld)\n", kBytes, read_ms, sum);
    return 0;
}
