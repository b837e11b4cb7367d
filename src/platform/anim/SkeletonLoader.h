#pragma once
// Reads skeleton files (assets/anim/FORMAT.md) into shared SkeletonData, checked and cached by path.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/SkeletonData.h"

namespace Platform::Anim {

class SkeletonLoader {
  public:
    // Parses and checks a whole file. On failure returns nullptr and sets `error` to one line naming
    // `source` and the place: "anim/x.json: /bones/2/parent: no bone 'hip'" or "anim/x.json: line 3,
    // column 9: ...". Never asserts on bad input; nesting deeper than 64 fails at parse time.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, const std::string& source,
                                                     std::string& error);
    // The asset at `path` (relative to the assets root), parsed once and shared; a file that cannot be
    // read or parsed writes one log line and gives nullptr (and is tried again on the next call).
    static std::shared_ptr<const SkeletonData> Load(const std::string& path);
    // Forgets the cached files (tests; instances keep the data they hold).
    static void ClearCache();
};

}  // namespace Platform::Anim
