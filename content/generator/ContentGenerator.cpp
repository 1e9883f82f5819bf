/*
 * Checks a manifest of pictures, layouts, armatures, particles, tables and texts, then writes it
 * out as one asset tree. Everything is first planned in memory: pictures as pointers into the
 * manifest, the rest as finished text, with each path noted beside its origin. Pictures are
 * planned first because the reference checks search them. Layouts, armatures and particles pass
 * through the engine's own readers, so what those refuse becomes an error here. Errors are
 * gathered rather than ending the run at the first; a missing picture is only a warning. Only a
 * plan without errors reaches the disk, in a sibling folder that then replaces the asset root.
 */
#include "content/generator/ContentGenerator.h"

#include "content/generator/AssetTree.h"
#include "content/generator/CsvWriter.h"
#include "content/generator/PicturePainter.h"
#include "content/generator/PlistWriter.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"
#include "engine/particle/ParticleFileReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace content {
namespace {

namespace fs = std::filesystem;

// Widget keys of the layout format that name pictures.
constexpr const char* kLayoutPictureKeys[] = {
    "backgroundImage", "normal",        "pressed",           "disabled",           "background",
    "cross",           "crossDisabled", "backgroundPressed", "backgroundDisabled", "image"};

// Walks the widget tree depth first, adding a widget's own pictures before those of its children.
// Repeats are kept, so a missing picture named by two widgets is warned about twice.
void collectLayoutPictures(const nlohmann::json& widget, std::vector<std::string>& out) {
    if (!widget.is_object()) {
        return;
    }
    for (const char* key : kLayoutPictureKeys) {
        if (const auto value = widget.find(key);
            value != widget.end() && value->is_string() && !value->empty()) {
            out.push_back(value->get<std::string>());
        }
    }
    if (const auto children = widget.find("children"); children != widget.end() && children->is_array()) {
        for (const auto& child : *children) {
            collectLayoutPictures(child, out);
        }
    }
}

// Descends from armatures to bones to displays. An absent list counts as empty, so a bone without
// displays simply adds nothing.
void collectArmaturePictures(const nlohmann::json& exportData, std::vector<std::string>& out) {
    const auto armatures = exportData.find("armatures");
    if (armatures == exportData.end() || !armatures->is_array()) {
        return;
    }
    for (const auto& armature : *armatures) {
        for (const auto& bone : armature.value("bones", nlohmann::json::array())) {
            for (const auto& display : bone.value("displays", nlohmann::json::array())) {
                // A display without a type falls back to an empty string and is skipped, like
                // those of other types.
                if (display.value("type", std::string()) == "image" && display.contains("path") &&
                    display["path"].is_string()) {
                    out.push_back(display["path"].get<std::string>());
                }
            }
        }
    }
}

} // namespace

// Keeps texts_ and declared_ in step: a text added to one alone would either escape the path
// checks or never be written. Pictures do not come through here and are declared by generate()
// itself.
void ContentGenerator::planText(const std::string& path, std::string text, const std::string& origin) {
    declared_.emplace_back(path, origin);
    texts_.push_back({path, std::move(text)});
}

// The game finds bare names through the "content/" search path, so a reference may omit it.
void ContentGenerator::checkReference(const std::string& picture, const std::string& origin) {
    // A reference to "a.png" is met by a drawing at "a.png" or "content/a.png", but not by one at
    // "ui/a.png".
    const bool found = std::any_of(pictures_.begin(), pictures_.end(), [&](const PictureEntry* drawing) {
        return drawing->path == picture || drawing->path == "content/" + picture;
    });
    if (!found) {
        warnings_.push_back(origin + ": picture \"" + picture + "\" is not in the pack");
    }
}

void ContentGenerator::checkLayout(const Manifest::Layout& layout) {
    // Loaded as the game loads it. The pictures are not written yet, so the reader's lines about
    // them are no fault here (references are checked on their own); its one error line is.
    engine::LogCapture log;
    // The capture above must already exist when this runs, because a null result carries no reason
    // and the log is the only place to find one.
    engine::RefPtr<engine::Widget> root =
        engine::LayoutReader::widgetFromString(layout.layout.dump(), layout.path);
    if (!root) {
        // Stands unless an error line names this layout's path; if several do, the last one wins.
        std::string reason = "the layout reader refused it";
        for (const engine::LogCapture::Line& line : log.lines()) {
            if (line.priority == engine::LogPriority::Error &&
                line.message.find(layout.path) != std::string::npos) {
                reason = line.message;
            }
        }
        errors_.push_back(layout.origin + ": \"" + layout.path + "\" would not load: " + reason);
    } else {
        for (const std::string& name : layout.widgets) {
            if (engine::Helper::seekWidgetByName(root.get(), name) == nullptr) {
                errors_.push_back(layout.origin + ": \"" + layout.path + "\" has no widget \"" + name +
                                  "\", which the game looks up");
            }
        }
    }
    // Dropping the reference before draining the pool lets this layout's widgets go before the
    // next one loads. The drain covers the whole pool, so a caller of generate() must hold its own
    // reference to any autoreleased object it still needs.
    root = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
}

// Returns true only once the new tree stands at assetRoot; otherwise errors_ says why. The lists
// are cleared first, so one generator can run repeatedly. pictures_ points into the manifest,
// which must therefore stay alive and unchanged during the run.
bool ContentGenerator::generate(const Manifest& manifest, const fs::path& assetRoot) {
    errors_.clear();
    warnings_.clear();
    pictures_.clear();
    texts_.clear();
    declared_.clear();
    filesWritten_ = 0;

    std::map<std::string, const PictureEntry*> pictureByPath;
    for (const PictureEntry& drawing : manifest.pictures) {
        // The first declaration of a path wins. An identical repeat is dropped without being
        // declared again, so two origins may share a picture and the one-file-per-path check below
        // does not object.
        const auto [it, added] = pictureByPath.emplace(drawing.path, &drawing);
        if (added) {
            pictures_.push_back(&drawing);
            declared_.emplace_back(drawing.path, drawing.origin);
        } else if (!it->second->sameDrawingAs(drawing)) {
            errors_.push_back(drawing.origin + ": picture \"" + drawing.path +
                              "\" is declared differently in " + it->second->origin);
        }
    }

    for (const auto& layout : manifest.layouts) {
        checkLayout(layout);
        planText(layout.path, layout.layout.dump(2) + "\n", layout.origin);
        std::vector<std::string> references;
        // A layout without a "root" yields an empty object and so no references.
        collectLayoutPictures(layout.layout.value("root", nlohmann::json::object()), references);
        for (const auto& picture : references) {
            checkReference(picture, layout.origin);
        }
    }
    for (const auto& armature : manifest.armatures) {
        std::string text = armature.exportData.dump(2) + "\n";
        const engine::ArmatureFileReader::Result read = engine::ArmatureFileReader::read(text);
        // No early exit: the text is still planned, so path clashes involving this armature show
        // up in the same run.
        if (!read.ok()) {
            errors_.push_back(armature.origin + ": \"" + armature.path + "\" would not load: " + read.error);
        }
        std::vector<std::string> references;
        collectArmaturePictures(armature.exportData, references);
        for (const auto& picture : references) {
            checkReference(picture, armature.origin);
        }
        planText(armature.path, std::move(text), armature.origin);
    }
    for (const auto& particle : manifest.particles) {
        std::string error;
        std::string text = PlistWriter::write(particle.emitter, error);
        // The reader is tried only on text the writer accepted. Both steps share one error string,
        // so a particle yields at most one load error.
        if (error.empty()) {
            const engine::ParticleFileReader::Result read = engine::ParticleFileReader::read(text);
            error = read.error;
            if (read.ok() && !read.definition.texture.empty()) {
                checkReference(read.definition.texture, particle.origin);
            }
        }
        if (!error.empty()) {
            errors_.push_back(particle.origin + ": \"" + particle.path + "\" would not load: " + error);
        }
        planText(particle.path, std::move(text), particle.origin);
    }
    for (const auto& table : manifest.tables) {
        std::string error;
        std::string text = CsvWriter::write(table.rows, error);
        if (!error.empty()) {
            errors_.push_back(table.origin + ": " + error);
        }
        // Faults are added to the common list, so a bad tool table blocks the write like any other
        // error.
        if (table.toolTable) {
            const std::vector<std::string> faults = ToolTableCheck::check(table, manifest, runtimeNames_);
            errors_.insert(errors_.end(), faults.begin(), faults.end());
        }
        planText(table.path, std::move(text), table.origin);
    }
    for (const auto& text : manifest.texts) {
        planText(text.path, text.text, text.origin);
    }

    // One file per path; a path may not be a folder of another either.
    std::map<std::string, std::string> owners;
    // The map keeps the first origin of each path. A second declaration from another origin names
    // both; one from the same origin is reported as declared twice.
    for (const auto& [path, origin] : declared_) {
        const auto [it, added] = owners.emplace(path, origin);
        if (!added && it->second != origin) {
            errors_.push_back(origin + ": \"" + path + "\" is also declared in " + it->second);
        } else if (!added) {
            errors_.push_back(origin + ": \"" + path + "\" is declared twice");
        }
    }
    for (const auto& [path, origin] : owners) {
        // Tries each prefix that ends before a slash: for "ui/a/b.png" these are "ui" and "ui/a".
        // If either is itself a planned file, it could not also be a folder.
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            if (const auto folder = owners.find(path.substr(0, slash)); folder != owners.end()) {
                errors_.push_back(origin + ": \"" + path + "\" lies inside the file \"" + folder->first +
                                  "\" of " + folder->second);
            }
        }
    }
    // Nothing on disk has been touched up to here, so a faulty manifest leaves the existing tree
    // as it was.
    if (!errors_.empty()) {
        return false;
    }

    fs::path fresh = assetRoot;
    // Appends to the last name instead of adding a level: "out/assets" becomes "out/assets.new",
    // beside the target, so a rename can move it into place.
    fresh += ".new";
    if (!writeTree(fresh)) {
        std::error_code ignored;
        // The cause is already in errors_, so a failure to clean up the partial tree is not
        // reported as well.
        fs::remove_all(fresh, ignored);
        return false;
    }
    std::error_code code;
    // The old tree has to go first, since a rename does not replace a folder that has contents. An
    // asset root that does not exist yet is no error. If removal fails the rename is skipped,
    // which keeps the first cause in the code.
    fs::remove_all(assetRoot, code);
    if (!code) {
        fs::rename(fresh, assetRoot, code);
    }
    if (code) {
        errors_.push_back(assetRoot.string() + ": cannot replace the tree: " + code.message());
        return false;
    }
    return true;
}

// Starts by clearing what an earlier run may have left in the folder, then makes every top folder,
// so each exists even when no file lands in it. Stops at the first failure and leaves the partial
// tree for generate() to remove.
bool ContentGenerator::writeTree(const fs::path& folder) {
    std::error_code code;
    fs::remove_all(folder, code);
    for (std::string_view top : AssetTree::kTopFolders) {
        fs::create_directories(folder / top, code);
        if (code) {
            errors_.push_back((folder / top).string() + ": " + code.message());
            return false;
        }
    }
    // Makes the parent folders and returns the full path. An empty path means failure, with the
    // error already recorded, so callers just return false.
    const auto prepare = [&](const std::string& path) {
        const fs::path file = folder / path;
        fs::create_directories(file.parent_path(), code);
        if (code) {
            errors_.push_back(file.parent_path().string() + ": " + code.message());
            return fs::path();
        }
        return file;
    };
    for (const PictureEntry* drawing : pictures_) {
        const fs::path file = prepare(drawing->path);
        if (file.empty()) {
            return false;
        }
        if (!painter_.write(*drawing, file.string())) {
            errors_.push_back(drawing->origin + ": cannot write " + file.string());
            return false;
        }
        ++filesWritten_;
    }
    for (const TextFile& text : texts_) {
        const fs::path file = prepare(text.path);
        if (file.empty()) {
            return false;
        }
        // Binary mode keeps "\n" from being translated, so the files have the same bytes on every
        // platform.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text.text;
        if (!out) {
            errors_.push_back("cannot write " + file.string());
            return false;
        }
        ++filesWritten_;
    }
    return true;
}

} // namespace content
