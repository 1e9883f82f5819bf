/*
 * Parses comma-separated text into rows of strings held in memory and serves cells from them.
 * create loads the file through loadFile and loadData, which cuts the bytes into lines and hands
 * each to split. split lets advquoted or advplain read one field at a time and moves on from the
 * position they return. Lookups by name first find the column in row 0, then read the cell by
 * index.
 */
#include "Classes/codebase_mine/core/utils/CSVParse.h"

#include "engine/base/Create.h"
#include "engine/base/FileUtils.h"

#include <algorithm>

using namespace engine;

namespace {
// Shared result for missing cells, so callers get a valid pointer and never null.
const char* const kEmptyCell = "";
}

CSVParse* CSVParse::create(const std::string& path) {
    return engine::createWith<CSVParse>(&CSVParse::loadFile, path);
}

bool CSVParse::loadFile(const std::string& path) {
    return loadData(FileUtils::getInstance()->getDataFromFile(path));
}

bool CSVParse::loadData(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return false;
    }
    // Loading again replaces the old table, and pointers handed out by getData end with it.
    rows_.clear();
    cols_ = 0;
    // Any of CR LF, CR and LF ends a line, so tables saved on any system read alike.
    std::string line;
    auto storeLine = [this, &line]() {
        // Blank lines are dropped, so row numbers count stored lines and can differ from line
        // numbers in the file.
        if (!line.empty()) {
            std::vector<std::string> fields;
            split(fields, line);
            cols_ = std::max(cols_, static_cast<int>(fields.size()));
            rows_.push_back(std::move(fields));
        }
        line.clear();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\r') {
            storeLine();
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            storeLine();
        } else {
            line.push_back(c);
        }
    }
    // Stores a last line that has no line ending.
    storeLine();
    return true;
}

const char* CSVParse::getDatas(unsigned int row, const std::string& columnName) const {
    const int column = findColsData(row, columnName);
    if (column < 0) {
        return kEmptyCell;
    }
    return getData(row, static_cast<unsigned int>(column));
}

// The row plays no part, since names are looked up in the header alone.
int CSVParse::findColsData(unsigned int /*row*/, const std::string& columnName) const {
    if (rows_.empty()) {
        return -1;
    }
    const std::vector<std::string>& header = rows_.front();
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == columnName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const char* CSVParse::getData(unsigned int row, unsigned int column) const {
    if (row >= rows_.size() || column >= rows_[row].size()) {
        return kEmptyCell;
    }
    return rows_[row][column].c_str();
}

void CSVParse::split(std::vector<std::string>& fields, const std::string& line) const {
    if (line.empty()) {
        return;
    }
    const int length = static_cast<int>(line.size());
    int i = 0;
    int end = 0;
    do {
        std::string field;
        // The bound matters after a trailing comma: for "a," the second pass starts at 2, the
        // length, and adds an empty last field.
        if (i < length && line[i] == '"') {
            end = advquoted(line, field, i + 1);
        } else {
            end = advplain(line, field, i);
        }
        fields.push_back(std::move(field));
        i = end + 1;
    } while (end < length);
}

int CSVParse::advquoted(const std::string& line, std::string& field, int start) const {
    const std::size_t close = line.find('"', static_cast<std::size_t>(start));
    if (close == std::string::npos) {
        // No closing quote: an empty field, and the text after the quote is read as plain fields.
        field.clear();
        // Pointing at the opening quote makes split continue right behind it: a quote followed by
        // ab gives an empty field and then "ab".
        return start - 1;
    }
    field = line.substr(static_cast<std::size_t>(start), close - static_cast<std::size_t>(start));
    return static_cast<int>(close) + 1;
}

int CSVParse::advplain(const std::string& line, std::string& field, int start) const {
    std::size_t end = line.find(separator_, static_cast<std::size_t>(start));
    if (end == std::string::npos) {
        end = line.size();
    }
    field = line.substr(static_cast<std::size_t>(start), end - static_cast<std::size_t>(start));
    return static_cast<int>(end);
}
