// Runs the fuzz target once on each file of the given folders, for builds
// without libFuzzer (arm64 under emulation, the web under Node.js): the
// fuzzer's property checked on a fixed corpus. A failed check aborts, as
// under the fuzzer.
//   convert_corpus FOLDER...

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    for (int arg = 1; arg < argc; ++arg) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[arg], error)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), {}};
            std::printf("%s: %zu bytes\n", entry.path().c_str(), data.size());
            LLVMFuzzerTestOneInput(data.data(), data.size());
            ++inputs;
        }
        if (error) {
            std::fprintf(stderr, "%s: %s\n", argv[arg], error.message().c_str());
            return 1;
        }
    }
    std::printf("%zu input(s), all held\n", inputs);
    return inputs > 0 ? 0 : 1;
}
