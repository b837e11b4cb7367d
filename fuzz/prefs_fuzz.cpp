// Any bytes as a stored preference file: checked and salvaged by the store's own code, then every key
// read back as each kind. Must never crash, hang or leak.
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Platform::SqlitePrefStore::Readout readout = Platform::SqlitePrefStore::ReadImage(data, size);
    Platform::MemoryPrefStore store(std::move(readout.values));
    size_t seen = 0;
    for (const auto& [key, value] : store.Values()) {
        seen += static_cast<size_t>(store.GetInt(key, 0));
        seen += static_cast<size_t>(store.GetFloat(key, 0.0f) != 0.0f);
        seen += store.GetString(key, "").size();
        seen += store.HasKey(key) ? 1 : 0;
    }
    return seen == SIZE_MAX ? -1 : 0;
}
