/*
 * Turns the text of a translation table into a TermTable in one pass: CsvReader cuts the text into
 * records of cells, and Parse checks them and files each text under its language and term. The
 * first record is the header, and its order decides which language a column belongs to in all
 * later rows. Work stops at the first fault found, so a caller gets a whole table or an empty one.
 */
#include "platform/localization/TermTable.h"

#include <set>

#include "platform/localization/Utf8.h"

namespace Platform {

namespace {

// Splits the file into records of cells, tracking the line each record starts on.
class CsvReader {
  public:
    explicit CsvReader(std::string_view text) : text_(text) {
        // A byte-order mark would otherwise become part of the first cell, and the header test for
        // "term" would fail.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    // The next record that is not blank or a comment; false at the end or on error (error() then set).
    bool Next(std::vector<std::string>& cells, size_t& line) {
        while (pos_ < text_.size()) {
            // Taken before the record is read, because a quoted cell with line breaks moves line_
            // on.
            line = line_;
            // Tested only at the start of a record, so a '#' later in a row is plain text, and a
            // term that begins with '#' can be written in quotes.
            if (text_[pos_] == '#' || text_[pos_] == '\n' || text_.substr(pos_, 2) == "\r\n") {
                SkipLine();
                continue;
            }
            return Record(cells);
        }
        return false;
    }
    const std::string& error() const { return error_; }

  private:
    void SkipLine() {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        if (pos_ < text_.size()) ++pos_;
        ++line_;
    }

    bool Fail(const std::string& reason) {
        error_ = "line " + std::to_string(line_) + ": " + reason;
        return false;
    }

    bool Record(std::vector<std::string>& cells) {
        cells.clear();
        for (;;) {
            std::string cell;
            if (pos_ < text_.size() && text_[pos_] == '"') {
                ++pos_;
                for (;;) {
                    if (pos_ >= text_.size()) return Fail("a quoted cell is not closed");
                    char c = text_[pos_++];
                    if (c == '"') {
                        // Two quotes in a row stand for one literal quote; a single one closes the
                        // cell.
                        if (pos_ < text_.size() && text_[pos_] == '"') {
                            cell += '"';
                            ++pos_;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line_;
                    cell += c;
                    if (cell.size() > TermTable::kMaxTextBytes) return Fail("a cell is too long");
                }
            } else {
                // A lone carriage return stays in the cell; a comma, a line feed or the CR LF pair
                // ends it.
                while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' &&
                       text_.substr(pos_, 2) != "\r\n") {
                    if (text_[pos_] == '"') return Fail("a quote inside an unquoted cell");
                    cell += text_[pos_++];
                    if (cell.size() > TermTable::kMaxTextBytes) return Fail("a cell is too long");
                }
            }
            cells.push_back(std::move(cell));
            // The extra one is the term column: with 32 languages allowed, the 34th cell fails.
            if (cells.size() > TermTable::kMaxLanguages + 1) return Fail("too many cells");
            // The last row needs no line break. After a trailing comma the loop runs once more and
            // adds an empty cell, so "a," gives two cells.
            if (pos_ >= text_.size()) return true;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (text_.substr(pos_, 2) == "\r\n") ++pos_;
            if (text_[pos_] == '\n') {
                ++pos_;
                ++line_;
                return true;
            }
            // Only a quoted cell can get here, since an unquoted one stops at a comma, a line end
            // or the end of the text.
            return Fail("a quoted cell is followed by text");
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t line_ = 1;
    std::string error_;
};

}  // namespace

bool TermTable::Parse(std::string_view text, TermTable& table, std::string& error) {
    table = TermTable{};
    if (text.size() > kMaxBytes) {
        error = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    auto fail = [&](const std::string& reason) {
        error = reason;
        table = TermTable{};
        return false;
    };
    CsvReader reader(text);
    std::vector<std::string> cells;
    size_t line = 1;
    if (!reader.Next(cells, line)) return fail(reader.error().empty() ? "no header row" : reader.error());
    const std::string at = "line " + std::to_string(line) + ": ";
    if (cells.empty() || cells[0] != "term") return fail(at + "the header must start with \"term\"");
    if (cells.size() < 2) return fail(at + "the header names no language");
    for (size_t i = 1; i < cells.size(); ++i) {
        const std::string& name = cells[i];
        if (name.empty() || !Utf8::IsCleanText(name))
            return fail(at + "a language name is empty or not text");
        for (const std::string& seen : table.languages)
            if (seen == name) return fail(at + "the language \"" + name + "\" appears twice");
        table.languages.push_back(name);
    }
    // Kept apart from table.texts, because a term whose cells are all empty leaves no trace there
    // and its repeat would go unseen.
    std::set<std::string> terms;
    while (reader.Next(cells, line)) {
        const std::string where = "line " + std::to_string(line) + ": ";
        // Guards the index below: cells[i] belongs to languages[i - 1], so two languages need
        // exactly three cells.
        if (cells.size() != table.languages.size() + 1)
            return fail(where + std::to_string(cells.size()) + " cells, the header has " +
                        std::to_string(table.languages.size() + 1));
        for (const std::string& cell : cells)
            if (!Utf8::IsCleanText(cell)) return fail(where + "a cell is not valid UTF-8 text");
        const std::string& term = cells[0];
        if (term.empty()) return fail(where + "the term is empty");
        if (!terms.insert(term).second) return fail(where + "the term \"" + term + "\" appears twice");
        if (terms.size() > kMaxTerms)
            return fail(where + "more than " + std::to_string(kMaxTerms) + " terms");
        // A language whose cells are all empty stays in languages but gets no entry in texts.
        for (size_t i = 1; i < cells.size(); ++i)
            if (!cells[i].empty()) table.texts[table.languages[i - 1]][term] = cells[i];
    }
    // Next returns false for a malformed record as well as at the end, so only an unset error
    // marks a normal end.
    if (!reader.error().empty()) return fail(reader.error());
    return true;
}

}  // namespace Platform
