#pragma once

#include "content/generator/Manifest.h"
#include "content/generator/ToolTableCheck.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

class PicturePainter;

// Turns a manifest into the asset tree. First it checks everything: no path declared twice (a
// picture may be declared again with the same drawing), every particle and armature file readable
// by the engine's own readers. Only then is the tree written, into a fresh folder beside the
// target that replaces the old tree at the end, so a failed run leaves the previous tree whole and
// a removed entry leaves no stale file. The top folders always exist, empty or not.
class ContentGenerator {
public:
    explicit ContentGenerator(const PicturePainter& painter) : painter_(painter) {}

    bool generate(const Manifest& manifest, const std::filesystem::path& assetRoot);
    // The game's registered logic and effect names; without them tool tables' name cells are
    // not checked.
    void setRuntimeNames(std::optional<ToolTableCheck::RuntimeNames> names) {
        runtimeNames_ = std::move(names);
    }

    // Faults stop the run; warnings (a picture referenced but not in the pack) do not.
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    int filesWritten() const { return filesWritten_; }

private:
    struct TextFile {
        std::string path;
        std::string text;
    };

    void planText(const std::string& path, std::string text, const std::string& origin);
    void checkReference(const std::string& picture, const std::string& origin);
    // Loads the layout with the engine's layout reader and finds the widgets the game looks up.
    void checkLayout(const Manifest::Layout& layout);
    bool writeTree(const std::filesystem::path& folder);

    const PicturePainter& painter_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    int filesWritten_ = 0;
    std::optional<ToolTableCheck::RuntimeNames> runtimeNames_;

    std::vector<const PictureEntry*> pictures_;
    std::vector<TextFile> texts_;
    // Path -> where it is declared.
    std::vector<std::pair<std::string, std::string>> declared_;
};

} // namespace content
