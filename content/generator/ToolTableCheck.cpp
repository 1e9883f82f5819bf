/*
 * Checks a tool table against the loader's column lists, the manifest's files and, when given, the
 * game's registered names. The header is checked first, then each cell by the kind of column it
 * stands under. Faults are collected and not thrown, so one run reports as many as it finds; only
 * a table without rows ends the check early. The name list is parsed separately and passed in by
 * the caller.
 */
#include "content/generator/ToolTableCheck.h"

#include "Classes/components/runtimetool/ToolTableLoader.h"

#include <algorithm>
#include <sstream>

namespace content {
namespace {

constexpr const char* kSearchPath = "content/";

bool declared(const std::set<std::string>& paths, const std::string& name) {
    return paths.count(name) > 0 || paths.count(kSearchPath + name) > 0;
}

// Compares through ==, so it serves the loader's constant lists as well as a header of strings.
template <class List> bool listed(const List& list, const std::string& name) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

} // namespace

std::optional<ToolTableCheck::RuntimeNames> ToolTableCheck::parseNames(const std::string& text) {
    RuntimeNames names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        std::istringstream words(line);
        std::string kind;
        std::string name;
        std::string extra;
        // Exactly two words are needed: a third word, or a line of nothing but spaces, rejects the
        // whole text. Empty lines are skipped above, so an empty text gives empty sets and not
        // null.
        if (!(words >> kind >> name) || (words >> extra)) {
            return std::nullopt;
        }
        if (kind == "effect") {
            names.effects.insert(name);
        } else if (kind == "logic") {
            names.logics.insert(name);
        } else {
            return std::nullopt;
        }
    }
    return names;
}

std::vector<std::string> ToolTableCheck::check(const Manifest::Table& table, const Manifest& manifest,
                                               const std::optional<RuntimeNames>& names) {
    std::vector<std::string> faults;
    const std::string where = table.origin + ": " + table.path;
    if (table.rows.empty()) {
        faults.push_back(where + ": a tool table needs a header row");
        return faults;
    }
    const std::vector<std::string>& header = table.rows.front();
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string& column = header[c];
        // An unknown column is reported as unknown even if it is also repeated. A known column
        // that appears twice is reported at both places.
        if (column != ToolTableLoader::kTagColumn && !listed(ToolTableLoader::kColumns, column)) {
            faults.push_back(where + ": header column " + std::to_string(c + 1) + " \"" + column +
                             "\" is no tool table column");
        } else if (std::count(header.begin(), header.end(), column) > 1) {
            faults.push_back(where + ": header column \"" + column + "\" is named twice");
        }
    }
    for (std::string_view column : ToolTableLoader::kColumns) {
        if (!listed(header, std::string(column))) {
            faults.push_back(where + ": the header lacks the column \"" + std::string(column) + "\"");
        }
    }

    // Paths are gathered into sets once, so each cell below needs just a lookup or two.
    std::set<std::string> pictures;
    for (const PictureEntry& picture : manifest.pictures) {
        pictures.insert(picture.path);
    }
    std::set<std::string> particles;
    for (const Manifest::ParticleFile& particle : manifest.particles) {
        particles.insert(particle.path);
    }
    // Row 0 is the header, so the row number in a message counts data rows from 1.
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        // Stops at the shorter of header and row, so rows of uneven length are never read past
        // their end.
        for (std::size_t c = 0; c < header.size() && c < row.size(); ++c) {
            const std::string& column = header[c];
            const std::string& cell = row[c];
            const std::string at = where + " row " + std::to_string(r) + ", column \"" + column + "\": ";
            if (listed(ToolTableLoader::kPictureColumns, column)) {
                if (!cell.empty() && !declared(pictures, cell)) {
                    faults.push_back(at + "picture \"" + cell + "\" is not in the pack");
                } else if (cell.empty() && column == "defaultImg") {
                    faults.push_back(at + "a tool needs its default picture");
                }
            } else if (column == ToolTableLoader::kParticleColumn) {
                if (!cell.empty() && !declared(particles, cell)) {
                    faults.push_back(at + "particle \"" + cell + "\" is not in the pack");
                }
            } else if (names && listed(ToolTableLoader::kEffectColumns, column)) {
                if (cell != "none" && names->effects.count(cell) == 0) {
                    faults.push_back(at + "\"" + cell + "\" is no registered effect");
                }
            } else if (names && column == ToolTableLoader::kLogicColumn) {
                // Logic cells have no "none" exception: the name itself must be registered.
                if (names->logics.count(cell) == 0) {
                    faults.push_back(at + "\"" + cell + "\" is no registered logic");
                }
            }
        }
    }
    return faults;
}

} // namespace content
