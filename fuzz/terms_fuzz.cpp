// Any bytes as the localization package's translation tables file: parsed within its limits and loaded,
// every term looked up in every language. Must never crash, hang or leak; bad input gives an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/localization/TermTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Platform::TermTable table;
    std::string error;
    bool ok = Platform::TermTable::Parse(text, table, error);
    if (!ok && error.empty()) __builtin_trap();  // a refusal always says why
    if (ok != Platform::Localization::LoadTablesFromText(text, "fuzz.csv")) __builtin_trap();
    size_t seen = 0;
    for (const auto& [language, texts] : table.texts) {
        if (!Platform::Localization::UseLanguageForRun(language)) __builtin_trap();
        for (const auto& [term, value] : texts) {
            if (Platform::Localization::GetTerm(term).value_or("") != value) __builtin_trap();
            seen += Platform::Localization::ToUpper(value).size();
        }
    }
    Platform::Localization::Reset();
    return seen == SIZE_MAX ? -1 : 0;
}
