#pragma once
// An append-only file of one JSON document per line in the data folder, with the last lines kept in memory.

#include <deque>
#include <string>
#include <vector>

namespace Platform::Backend {

class JsonLinesFile {
  public:
    explicit JsonLinesFile(std::string fileName, size_t keptLines = 256)
        : fileName_(std::move(fileName)), kept_(keptLines) {}

    // Lines go to <dir>/<fileName> from now on (a trailing '/' is optional); empty keeps them in memory
    // only. A file that cannot be opened for appending gives one warning and the lines stay in memory.
    void OpenDir(const std::string& dir);
    // Appends one line (a compact JSON text without a line break) and flushes it.
    void Append(const std::string& line);
    // The last lines appended since Clear, oldest first.
    std::vector<std::string> Recent() const { return {recent_.begin(), recent_.end()}; }
    const std::string& path() const { return path_; }
    void Clear();

  private:
    std::string fileName_;
    std::string path_;
    size_t kept_;
    bool warned_ = false;
    std::deque<std::string> recent_;
};

}  // namespace Platform::Backend
