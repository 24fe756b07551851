// Reading and writing collection codes. The guard figure is fromCode of the largest valid letter:
// every text unit a control character, which the JSON writer escapes in six bytes, so its code is
// the longest any valid letter gets.
#include <benchmark/benchmark.h>

#include <string>

#include "gift/gift.h"

namespace {

Gift largestLetter() { return Gift{1, 12, 31, std::string(48, '\x01'), std::string(440, '\x01'), "seed"}; }

// 48 and 440 characters of three UTF-8 bytes each: the largest letter a user would type.
Gift fullChineseLetter()
{
    std::string who, note;
    for (int i = 0; i < 48; ++i) who += "雪";
    for (int i = 0; i < 440; ++i) note += "花";
    return Gift{1, 2, 29, who, note, "seed"};
}

Gift workedExample() { return Gift{1, 3, 8, "小雪", "生日快乐", "seed"}; }

void fromCode(benchmark::State& state, const Gift& letter)
{
    const std::string code = *letter.code();
    if (Gift::fromCode(code) != letter) {
        state.SkipWithError("the code does not read back");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Gift::fromCode(code));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * code.size()));
    state.counters["code_bytes"] = static_cast<double>(code.size());
}

void code(benchmark::State& state, const Gift& letter)
{
    for (auto _ : state) benchmark::DoNotOptimize(letter.code());
}

void decode(benchmark::State& state, const Gift& letter)
{
    const std::string json = *letter.json();
    for (auto _ : state) benchmark::DoNotOptimize(Gift::decode(json));
    state.counters["json_bytes"] = static_cast<double>(json.size());
}

}  // namespace

BENCHMARK_CAPTURE(fromCode, largest_valid_letter, largestLetter());
BENCHMARK_CAPTURE(fromCode, full_chinese_letter, fullChineseLetter());
BENCHMARK_CAPTURE(fromCode, worked_example, workedExample());
BENCHMARK_CAPTURE(code, largest_valid_letter, largestLetter());
BENCHMARK_CAPTURE(decode, largest_valid_letter, largestLetter());
