#pragma once

#include <string>
#include <vector>

namespace content {

// Writes a table as CSV: cells separated by commas, every row ended by CR LF. A cell holding a
// comma is quoted; quotes and line breaks inside cells are refused, since the game's reader does
// not unescape them.
class CsvWriter {
public:
    // Empty `error` on success.
    static std::string write(const std::vector<std::vector<std::string>>& rows, std::string& error);
};

} // namespace content
