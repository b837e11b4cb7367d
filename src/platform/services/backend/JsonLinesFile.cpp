/*
 * Keeps the latest lines in memory and, once OpenDir has named a folder, appends each to disk as
 * well, opening and closing the file per line so that no handle stays open.
 */
#include "platform/services/backend/JsonLinesFile.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace Platform::Backend {

void JsonLinesFile::OpenDir(const std::string& dir) {
    warned_ = false;
    if (dir.empty()) {
        path_.clear();
        return;
    }
    path_ = dir.back() == '/' ? dir + fileName_ : dir + "/" + fileName_;
}

void JsonLinesFile::Append(const std::string& line) {
    recent_.push_back(line);
    while (recent_.size() > kept_) recent_.pop_front();
    if (path_.empty()) return;
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
        // fclose stands first so that it runs even after a failed write; it also reports errors
        // from the final flush.
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok && !warned_) {
        warned_ = true;
        Log::Warn("cannot append to " + fileName_ + " in the data folder; its lines stay in memory");
    }
}

void JsonLinesFile::Clear() {
    recent_.clear();
    path_.clear();
    warned_ = false;
}

}  // namespace Platform::Backend
