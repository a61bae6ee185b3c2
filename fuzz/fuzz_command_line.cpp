// Fuzzes the command line and the small text parsers that read outside values: the input, split at NUL
// bytes, is the argument list; each argument (and the whole input) also goes through the date, date-time,
// integer and comma-list readers. Besides crashes it checks their promises: a date read back prints as the
// same text, the comma list joins back to its input, a read integer (and a read seed) reads the same from
// its own digits, --frames stays within its limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "controller/CommandLine.h"
#include "base/Utils.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace {

constexpr int kNoNumber = -7;   // the reader's fallback; any value works, the check reads it back

void ReadValue(const std::string& text) {
    if (auto date = engine::Date::Parse(text)) {
        FUZZ_CHECK(date->ToString() == text);
        FUZZ_CHECK(date->DayOfWeek() >= 0 && date->DayOfWeek() < 7);
        FUZZ_CHECK(date->AddDays(1) > *date && date->AddDays(-1) < *date);
        FUZZ_CHECK(engine::Date::Parse(date->AddDays(1).ToString()) == date->AddDays(1) ||
              date->AddDays(1).year > 9999);
    }
    if (auto moment = engine::LocalDateTime::Parse(text)) FUZZ_CHECK(moment->ToString() == text);

    const int number = Utils::ParserInt(text, kNoNumber);
    if (number != kNoNumber) {
        FUZZ_CHECK(Utils::ParserInt(std::to_string(number), kNoNumber - 1) == number);
        FUZZ_CHECK(Utils::ParserInt(" " + text + "\t", kNoNumber) == number);
    }

    const auto pieces = Utils::SplitStr(text);
    FUZZ_CHECK(pieces.has_value() == !text.empty());
    if (pieces) {
        std::string joined;
        for (size_t i = 0; i < pieces->size(); ++i) joined += (i ? "," : "") + (*pieces)[i];
        FUZZ_CHECK(joined == text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    size_t start = 0;
    for (;;) {
        size_t nul = text.find('\0', start);
        args.push_back(text.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos) break;
        start = nul + 1;
    }

    std::string error;
    const auto parsed = CommandLine::Parse(args, error);
    if (!parsed) {
        FUZZ_CHECK(!error.empty());
    } else {
        if (parsed->date) FUZZ_CHECK(engine::Date::Parse(parsed->date->ToString()) == parsed->date);
        FUZZ_CHECK(parsed->frames >= -1 && parsed->frames <= 1'000'000'000L);
        // A seed reads back the same from its own digits, over the whole unsigned 64-bit range.
        if (parsed->seed) {
            std::string again;
            auto reread = CommandLine::Parse({"--seed", std::to_string(*parsed->seed)}, again);
            FUZZ_CHECK(reread && reread->seed == parsed->seed);
        }
        FUZZ_CHECK(parsed->dataDir.empty() || std::find(args.begin(), args.end(), "--data-dir") != args.end());
        FUZZ_CHECK(!parsed->demo.empty() == (parsed->demo == "widgets"));
    }

    ReadValue(text);
    for (const std::string& arg : args) ReadValue(arg);
    return 0;
}
