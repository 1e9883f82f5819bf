#pragma once

#include "engine/base/Create.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

// A comma-separated table whose first row names the columns; cells are fetched by row and column
// name. Rows keep the number of fields they had in the file.
class CSVParse : public engine::Ref {
    friend struct engine::CreateAccess;

public:
    // Null when the file cannot be read.
    static CSVParse* create(const std::string& path);

    bool loadFile(const std::string& path);
    // The same from the file's bytes; false when there are none.
    bool loadData(const std::vector<std::uint8_t>& bytes);
    // Stored rows, the header included.
    unsigned int getRows() const { return static_cast<unsigned int>(rows_.size()); }
    int getCols() const { return cols_; }
    // The cell of the row in the named column; "" for an unknown column or a cell out of range.
    const char* getDatas(unsigned int row, const std::string& columnName) const;
    // Index of the first header field equal to the name, or -1.
    int findColsData(unsigned int row, const std::string& columnName) const;
    const char* getData(unsigned int row, unsigned int column) const;

    // Splits one line into fields; quoted fields may hold the separator.
    void split(std::vector<std::string>& fields, const std::string& line) const;
    // Reads a quoted field starting at `start` (just after the opening quote); returns where the
    // scan goes on.
    int advquoted(const std::string& line, std::string& field, int start) const;
    // Reads a plain field up to the next separator; returns the separator's position (or the end).
    int advplain(const std::string& line, std::string& field, int start) const;

protected:
    CSVParse() = default;

private:
    int cols_ = 0;
    std::string separator_ = ",";
    std::vector<std::vector<std::string>> rows_;
};
