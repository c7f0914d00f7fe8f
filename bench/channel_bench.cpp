// Channel throughput: 262,144 single-byte writes (the snapshot's old way of writing), their
// write-back at the close, and 262,144 positioned single-byte reads. Each is repeated and
// printed as its best and median time, the machine being shared; target under 10 ms each.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/channels.h"

namespace {

constexpr int32_t kBytes = 262'144;
constexpr int kRounds = 21;

struct Times {
    std::vector<double> ms;
    void add(const std::function<void()>& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-40s best %6.2f ms   median %6.2f ms\n", what, ms.front(), ms[ms.size() / 2]);
    }
};

}  // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("channel_bench_" + std::to_string(::getpid()));
    Channels files;
    Times writes, close, reads;
    long sum = 0;
    for (int round = 0; round < kRounds; ++round) {
        files.open_file(file.string(), 1);
        writes.add([&] {
            for (int32_t i = 0; i < kBytes; ++i) files.write_byte(1, i & 0xFF);
        });
        close.add([&] { files.close_file(1); });
        files.open_file(file.string(), 1);
        reads.add([&] {
            // A stride that is odd visits every position once, out of order.
            for (int32_t i = 0; i < kBytes; ++i) sum += files.read_byte(1, (i * 4099) % kBytes + 1);
        });
        files.close_file(1);
    }
    fs::remove(file);
    writes.print("262144 single-byte writes");
    close.print("their write-back at the close");
    reads.print("262144 positioned single-byte reads");
    std::printf("(checksum %ld)\n", sum);
    return 0;
}
