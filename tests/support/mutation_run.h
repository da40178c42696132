#pragma once
// A small deterministic mutation run for fuzz entry points (LLVMFuzzerTestOneInput-style functions), so
// the test command exercises them with a bounded number of inputs on any compiler; the libFuzzer build
// of the same entry points explores further by hand.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace QorvTest {

using FuzzInput = std::vector<std::uint8_t>;

// A seed from a text, or from a file's bytes (empty when the file cannot be read).
inline FuzzInput Text(const std::string& text) { return {text.begin(), text.end()}; }

inline FuzzInput FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Calls the target with every seed and then with `rounds` mutants (bit flips, byte changes, inserts,
// deletions, repeats and splices of seeds), the same inputs on every run.
inline void RunMutations(const std::vector<FuzzInput>& seeds, int rounds,
                         const std::function<void(const std::uint8_t*, std::size_t)>& target)
{
    std::mt19937 random(12345);
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (const auto& seed : seeds)
        target(seed.data(), seed.size());
    for (int round = 0; round < rounds; ++round) {
        FuzzInput input = seeds[pick(seeds.size())];
        const int edits = 1 + static_cast<int>(pick(4));
        for (int e = 0; e < edits; ++e) {
            switch (pick(6)) {
            case 0:
                if (!input.empty()) input[pick(input.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
                break;
            case 1:
                if (!input.empty()) input[pick(input.size())] = static_cast<std::uint8_t>(pick(256));
                break;
            case 2:
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(pick(input.size() + 1)),
                             static_cast<std::uint8_t>(pick(256)));
                break;
            case 3:
                if (!input.empty()) {
                    const std::size_t at = pick(input.size());
                    const std::size_t count = 1 + pick(std::min<std::size_t>(16, input.size() - at));
                    input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                                input.begin() + static_cast<std::ptrdiff_t>(at + count));
                }
                break;
            case 4:
                if (!input.empty() && input.size() < 4096) {
                    const std::size_t at = pick(input.size());
                    const std::size_t count = 1 + pick(std::min<std::size_t>(32, input.size() - at));
                    const FuzzInput part(input.begin() + static_cast<std::ptrdiff_t>(at),
                                         input.begin() + static_cast<std::ptrdiff_t>(at + count));
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(pick(input.size() + 1)), part.begin(),
                                 part.end());
                }
                break;
            default: {
                const FuzzInput& other = seeds[pick(seeds.size())];
                if (!other.empty()) {
                    const std::size_t from = pick(other.size());
                    input.resize(pick(input.size() + 1));
                    input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                }
            }
            }
        }
        target(input.data(), input.size());
    }
}

} // namespace QorvTest
