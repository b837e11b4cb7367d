// Any bytes as the project's settings file and the player's own over it (split at the first NUL), merged key
// by key, every key read as each kind, and the opened-address allow-list built from them and asked about the
// rest of the input as an address. Must never crash or hang; a bad document gives one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/data/backend/JsonParse.h"
#include "platform/device/ExternalUrl.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Platform::Settings;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t start = 0; parts.size() < 3;) {
        const size_t nul = input.find('\0', start);
        parts.push_back(input.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos) break;
        start = nul + 1;
    }
    parts.resize(3);
    Settings::Clear();
    size_t seen = 0;
    for (int i = 0; i < 2; ++i) {
        if (!Settings::MergeText(i == 0 ? "settings.json" : "user settings.json",
                                 parts[static_cast<size_t>(i)]))
            continue;
        nlohmann::json doc;
        std::string error;
        if (!Platform::Data::ParseJson(parts[static_cast<size_t>(i)], doc, error) || !doc.is_object())
            std::abort();  // the merge took a document the parser refuses
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            if (!Settings::Has(key) && !it.value().is_null()) std::abort();
            seen += static_cast<size_t>(Settings::GetInt(key, 0));
            seen += Settings::GetFloat(key, 0.0f) != 0.0f;
            seen += Settings::GetBool(key, false);
            seen += Settings::GetString(key, "").size();
            for (const std::string& s : Settings::GetStringList(key)) seen += s.size();
        }
    }
    for (const std::string& host : Platform::ExternalUrl::AllowedHosts()) seen += host.size();
    std::string why;
    seen += Platform::ExternalUrl::IsAllowed(parts[2], &why);
    seen += Platform::ExternalUrl::IsNonPublicAddress(parts[2]);
    Settings::Clear();
    return seen == SIZE_MAX ? -1 : 0;
}
