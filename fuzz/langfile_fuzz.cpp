// Any bytes as a language file of the game's own texts: parsed within its limits, then every entry read
// back and cased as a LocalizedText would. Must never crash, hang or leak; bad input gives an error.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "localization/LanguageFile.h"
#include "platform/core/Log.h"
#include "platform/localization/TextCase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> entries;
    std::string error;
    bool ok = Assets::Larkspan::Script::LanguageFile::Parse(text, entries, error);
    if (!ok && error.empty()) __builtin_trap();  // a refusal always says why
    size_t seen = 0;
    for (const auto& [key, value] : entries) {
        seen += Platform::TextCase::ToUpper(value, "vi").size();
        seen += Platform::TextCase::ToTitle(value, "en_US").size();
        seen += Platform::TextCase::FirstLetterUpper(value, "tr").size() + key.size();
    }
    return seen == SIZE_MAX ? -1 : 0;
}
