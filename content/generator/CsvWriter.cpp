/*
 * Builds the whole table as one string in memory, stopping at the first cell that cannot be
 * written.
 */
#include "content/generator/CsvWriter.h"

namespace content {

std::string CsvWriter::write(const std::vector<std::vector<std::string>>& rows, std::string& error) {
    error.clear();
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& cell = rows[r][c];
            if (cell.find_first_of("\"\r\n") != std::string::npos) {
                error = "row " + std::to_string(r) + ", cell " + std::to_string(c) +
                        ": quotes and line breaks cannot be written";
                // Rows already built are dropped. An empty table also gives an empty string, so a
                // caller must test `error` to tell the two apart.
                return {};
            }
            if (c > 0) {
                out += ',';
            }
            out += cell.find(',') != std::string::npos ? "\"" + cell + "\"" : cell;
        }
        out += "\r\n";
    }
    return out;
}

} // namespace content
