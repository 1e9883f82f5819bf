/*
 * Turns JSON text into checked records, passing control from folder to file to text to one reader
 * per list. Each list reader hands its entries to eachEntry, which runs a lambda on them one at a
 * time. The helpers throw on the first fault, and eachEntry turns that into a line in errors_
 * before going on to the next entry. Good entries stay in manifest_ even when a call returns
 * false, so a caller must look at the result or at errors() before using the manifest.
 */
#include "content/generator/ManifestReader.h"

#include "content/generator/AssetTree.h"
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content {
namespace {

using Json = nlohmann::json;

// Carries the fault of one entry, or of a file's top level, up to the catch that adds the origin.
// The message itself therefore need not say where the entry is.
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Since this does not return, code after a failed check can rely on the condition that was
// checked. It must run under a catch for ManifestError, as in eachEntry and readText.
[[noreturn]] void fail(const std::string& message) {
    throw ManifestError(message);
}

// Every key of the object must be one of the allowed ones ("note" is always allowed).
void checkKeys(const Json& object, std::initializer_list<const char*> allowed, const std::string& what) {
    // The type is tested first because items() also walks arrays, giving indexes as keys, which
    // would then be reported as unknown keys.
    if (!object.is_object()) {
        fail(what + " must be an object");
    }
    for (const auto& [key, value] : object.items()) {
        // An unknown key is a fault rather than ignored, so a misspelt optional key such as
        // "lable" is reported instead of silently leaving the default in place.
        const bool known = key == "note" || std::any_of(allowed.begin(), allowed.end(),
                                                        [&key](const char* name) { return key == name; });
        if (!known) {
            fail("unknown key \"" + key + "\" in " + what);
        }
    }
}

// Returns a reference into `object`, so the result is usable only while that object lives and the
// key is not erased.
const Json& required(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        fail(std::string("\"") + key + "\" is required");
    }
    return *it;
}

// A relative path under one of the top folders, with one of the extensions (any when none given).
std::string checkPath(const Json& value, std::initializer_list<const char*> extensions) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        fail("\"path\" must be a non-empty string");
    }
    const std::string path = value.get<std::string>();
    // A trailing slash has to be caught here: getline yields no empty last part, so "ui/" would
    // pass the loop below as the single part "ui". The non-empty check above is what allows
    // front() and back().
    if (path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos) {
        fail("path \"" + path + "\" must be relative to the asset root, with \"/\" between folders");
    }
    std::stringstream parts(path);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, '/')) {
        // A doubled slash, as in "ui//a.png", shows up as an empty part. Refusing ".." keeps the
        // joined path from climbing out of the asset root.
        if (part.empty() || part == "." || part == "..") {
            fail("path \"" + path + "\" has an empty, \".\" or \"..\" part");
        }
        // Just the first part is compared with the top folders; deeper folders may have any other
        // name.
        if (first && std::find(AssetTree::kTopFolders.begin(), AssetTree::kTopFolders.end(), part) ==
                         AssetTree::kTopFolders.end()) {
            fail("path \"" + path +
                 "\" must begin with a top folder: content/, studio/, bg/, ui/, particle/, sound/ or "
                 "moregames/");
        }
        first = false;
    }
    // A bare "ui" gets through the loop, since its one part is a top folder, so it needs its own
    // check.
    if (path.find('/') == std::string::npos) {
        fail("path \"" + path + "\" names a top folder, not a file in it");
    }
    if (extensions.size() > 0) {
        // The allowed extensions are lowered before comparing, so ".ExportJson" is compared as
        // ".exportjson". A match therefore needs getFileExtension to give the extension in lower
        // case with its dot.
        const std::string extension = engine::FileUtils::getFileExtension(path);
        const bool ok = std::any_of(extensions.begin(), extensions.end(), [&](const char* allowed) {
            std::string lower(allowed);
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return extension == lower;
        });
        if (!ok) {
            std::string list;
            for (const char* allowed : extensions) {
                list += (list.empty() ? "" : ", ") + std::string(allowed);
            }
            fail("path \"" + path + "\" must end in " + list);
        }
    }
    return path;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; the caller must test for -1 before
// combining two digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// [r, g, b], [r, g, b, a] (0..255) or "#rrggbb" / "#rrggbbaa".
engine::Color4B readColor(const Json& value) {
    // Alpha starts at 255, so the forms without a fourth channel come out opaque.
    uint8_t channels[4] = {0, 0, 0, 255};
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            fail("colour \"" + text + "\" must be #rrggbb or #rrggbbaa");
        }
        // `i` steps over digit pairs, with the "#" shifting them by one. For "#ff8000", i = 2
        // reads '8' and '0', giving 8 * 16 + 0 = 128 in channels[1]. Seven characters fill three
        // channels and nine fill four, so the length check above keeps the index within the array.
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) {
                fail("colour \"" + text + "\" must be #rrggbb or #rrggbbaa");
            }
            channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (size_t i = 0; i < value.size(); ++i) {
            // The integer test comes first because get<int>() would quietly cut 12.5 down to 12
            // and throw on a string.
            if (!value[i].is_number_integer() || value[i].get<int>() < 0 || value[i].get<int>() > 255) {
                fail("colour channels must be whole numbers from 0 to 255");
            }
            channels[i] = static_cast<uint8_t>(value[i].get<int>());
        }
    } else {
        fail("\"color\" must be [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// The file name without its extension; a bare number also names its folder ("icon/3").
std::string defaultLabel(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name. The same wrap serves the folder lookup below when there is a single folder.
    const auto slash = path.rfind('/');
    std::string name = path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // A dot in first place starts the name rather than an extension, so such a name is kept whole.
    if (dot != std::string::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    const bool number = !name.empty() && std::all_of(name.begin(), name.end(),
                                                     [](unsigned char c) { return std::isdigit(c) != 0; });
    // For "ui/icon/3.png" the name is "3" and the folders are "ui/icon", which gives "icon/3".
    // This keeps numbered pictures in different folders apart when their labels are drawn.
    if (number && slash != std::string::npos) {
        const std::string folders = path.substr(0, slash);
        return folders.substr(folders.rfind('/') + 1) + "/" + name;
    }
    return name;
}

// The search goes on after the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty, or the loop would find a match at each position
// without end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The drawing keys of a picture: size, color, shape, label.
PictureEntry readDrawing(const Json& object, const std::string& path, const std::string& origin) {
    PictureEntry drawing;
    drawing.path = path;
    drawing.origin = origin;
    // The order of the tests matters: the array's shape and element types are settled before the
    // numbers are read. Both bounds are inclusive, so 1 and 4096 pass.
    const Json& size = required(object, "size");
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
        !size[1].is_number_integer() || size[0].get<int>() < 1 || size[1].get<int>() < 1 ||
        size[0].get<int>() > 4096 || size[1].get<int>() > 4096) {
        fail("\"size\" must be [width, height], whole numbers from 1 to 4096");
    }
    drawing.width = size[0].get<int>();
    drawing.height = size[1].get<int>();
    drawing.color = readColor(required(object, "color"));
    if (const auto shape = object.find("shape"); shape != object.end()) {
        // Comparing the JSON value directly means a value of another type is just unequal and ends
        // in the message below. With no "shape" key the default of PictureEntry stands.
        if (*shape == "rect") {
            drawing.shape = PictureEntry::Shape::Rect;
        } else if (*shape == "ellipse") {
            drawing.shape = PictureEntry::Shape::Ellipse;
        } else if (*shape == "rounded") {
            drawing.shape = PictureEntry::Shape::Rounded;
        } else {
            fail("\"shape\" must be \"rect\", \"ellipse\" or \"rounded\"");
        }
    }
    if (const auto inset = object.find("inset"); inset != object.end()) {
        // The drawing must keep at least one pixel between the insets. For a 64 by 40 picture, 19
        // passes (38 < 40) and 20 fails (40 >= 40). Width and height must already be set at this
        // point.
        if (!inset->is_number_integer() || inset->get<int>() < 0 ||
            2 * inset->get<int>() >= std::min(drawing.width, drawing.height)) {
            fail("\"inset\" must be a whole number from 0 to less than half the picture's shorter side");
        }
        drawing.inset = inset->get<int>();
    }
    if (const auto falloff = object.find("falloff"); falloff != object.end()) {
        if (*falloff != "radial" && *falloff != "none") {
            fail("\"falloff\" must be \"radial\" or \"none\"");
        }
        drawing.radialFalloff = *falloff == "radial";
    }
    // The path supplies the label first and an explicit one then replaces it. An explicit empty
    // string counts as given, so it yields an empty label, not the default.
    drawing.label = defaultLabel(path);
    if (const auto label = object.find("label"); label != object.end()) {
        if (!label->is_string()) {
            fail("\"label\" must be a string");
        }
        drawing.label = label->get<std::string>();
    }
    return drawing;
}

// Runs `read` for each entry of a list, collecting faults per entry.
void eachEntry(const Json& list, const std::string& source, const char* listName,
               const std::function<void(const Json&, const std::string&)>& read,
               std::vector<std::string>& errors) {
    if (!list.is_array()) {
        errors.push_back(source + ": \"" + listName + "\" must be a list");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string origin = source + ": " + listName + "[" + std::to_string(i) + "]";
        // The try block sits inside the loop, so a fault ends the current entry and not the list.
        // An entry reports just its first fault. Readers should add to the manifest after their
        // checks, because nothing here undoes what an entry has already added.
        try {
            read(list[i], origin);
        } catch (const ManifestError& error) {
            errors.push_back(origin + ": " + error.what());
        } catch (const Json::exception& error) {
            // The JSON library throws its own exceptions when a value has the wrong type, for
            // example a bone whose "name" is a number. They are treated like the reader's own
            // faults.
            errors.push_back(origin + ": " + error.what());
        }
    }
}

} // namespace

bool ManifestReader::readFolder(const std::filesystem::path& folder) {
    std::error_code code;
    if (!std::filesystem::is_directory(folder, code)) {
        errors_.push_back(folder.string() + ": no such folder");
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.is_regular_file() && item.path().extension() == ".json") {
            files.push_back(item.path());
        }
    }
    // Directory iteration has no defined order. Sorting gives the entries and messages the same
    // order on each run over the same files.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& file : files) {
        // readFile stands left of && so that it runs even after an earlier file failed; the other
        // way round, the remaining files would be skipped and their faults not shown. A folder
        // with no matching file gives true.
        ok = readFile(file) && ok;
    }
    return ok;
}

bool ManifestReader::readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        errors_.push_back(file.string() + ": cannot be read");
        return false;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    // Messages use the fixed prefix "manifest/" with the bare file name, whatever folder was
    // passed in. An empty file arrives as empty text and is reported as invalid JSON.
    return readText(text.str(), "manifest/" + file.filename().string());
}

bool ManifestReader::readText(const std::string& text, const std::string& source) {
    // errors_ grows across calls, so the count at the start is what lets the result speak for this
    // text alone.
    const size_t errorsBefore = errors_.size();
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        errors_.push_back(source + ": not valid JSON: " + error.what());
        return false;
    }
    try {
        // An unknown key at the top level rejects the file before a single list is read, unlike a
        // fault inside an entry.
        checkKeys(document, {"pictures", "layouts", "armatures", "particles", "tables", "texts"}, "the file");
    } catch (const ManifestError& error) {
        errors_.push_back(source + ": " + error.what());
        return false;
    }
    // The lists are read in this fixed order, whatever their order in the document. A new list
    // needs a line here and its name in the checkKeys call above.
    const std::pair<const char*, void (ManifestReader::*)(const Json&, const std::string&)> lists[] = {
        {"pictures", &ManifestReader::readPictures},   {"layouts", &ManifestReader::readLayouts},
        {"armatures", &ManifestReader::readArmatures}, {"particles", &ManifestReader::readParticles},
        {"tables", &ManifestReader::readTables},       {"texts", &ManifestReader::readTexts},
    };
    for (const auto& [name, read] : lists) {
        if (const auto list = document.find(name); list != document.end()) {
            (this->*read)(*list, source);
        }
    }
    return errors_.size() == errorsBefore;
}

void ManifestReader::readPictures(const Json& list, const std::string& source) {
    eachEntry(
        list, source, "pictures",
        [this](const Json& entry, const std::string& origin) {
            checkKeys(entry,
                      {"path", "size", "color", "shape", "label", "inset", "falloff", "count", "first"},
                      "a picture");
            // The path is checked once, while it may still hold "{n}" or "{p}". Numbers put in
            // later consist of digits, so they cannot add a slash or a ".." part.
            const std::string path = checkPath(required(entry, "path"), {".png", ".jpg", ".jpeg"});
            if (!entry.contains("count")) {
                if (entry.contains("first")) {
                    fail("\"first\" needs \"count\"");
                }
                manifest_.pictures.push_back(readDrawing(entry, path, origin));
                return;
            }
            const Json& count = entry["count"];
            if (count.is_array()) {
                readPictureGrid(entry, path, origin);
                return;
            }
            if (!count.is_number_integer() || count.get<int>() < 1 || count.get<int>() > 10000) {
                fail("\"count\" must be a whole number from 1 to 10000, or [pages, items]");
            }
            int first = 1;
            if (const auto value = entry.find("first"); value != entry.end()) {
                if (!value->is_number_integer() || value->get<int>() < 0) {
                    fail("\"first\" must be a whole number from 0 up");
                }
                first = value->get<int>();
            }
            // Without the placeholder all pictures of the set would get the same path.
            if (path.find("{n}") == std::string::npos) {
                fail("a picture with \"count\" needs \"{n}\" in its path");
            }
            // With "count" 3 and "first" 5, the path "ui/icon/{n}.png" gives the pictures 5, 6 and
            // 7. They all share the origin of the one entry.
            for (int n = first; n < first + count.get<int>(); ++n) {
                const std::string number = std::to_string(n);
                // The number goes into the path before readDrawing, so the default label is made
                // from the final name: "icon/5", not "{n}". An explicit label such as "Item {n}"
                // still holds its placeholder and is filled in on the next line.
                PictureEntry drawing = readDrawing(entry, replaceAll(path, "{n}", number), origin);
                drawing.label = replaceAll(drawing.label, "{n}", number);
                manifest_.pictures.push_back(drawing);
            }
        },
        errors_);
}

void ManifestReader::readPictureGrid(const Json& entry, const std::string& path, const std::string& origin) {
    const Json& count = entry["count"];
    // Tests the type before the value, and caps it at 10000 for both counts and first numbers.
    const auto wholeFrom = [](const Json& value, int low) {
        return value.is_number_integer() && value.get<int>() >= low && value.get<int>() <= 10000;
    };
    // The size is tested before the elements are indexed, and each count is capped before the two
    // are multiplied, so the product is at most 100000000 and fits an int. [100, 100] passes with
    // exactly 10000 pictures; [101, 100] fails.
    if (count.size() != 2 || !wholeFrom(count[0], 1) || !wholeFrom(count[1], 1) ||
        count[0].get<int>() * count[1].get<int>() > 10000) {
        fail("\"count\" [pages, items] must be two whole numbers from 1 up, at most 10000 pictures");
    }
    int firstPage = 1;
    int firstItem = 1;
    if (const auto value = entry.find("first"); value != entry.end()) {
        if (!value->is_array() || value->size() != 2 || !wholeFrom((*value)[0], 0) ||
            !wholeFrom((*value)[1], 0)) {
            fail("\"first\" of a [pages, items] count must be [page, item], whole numbers from 0 up");
        }
        firstPage = (*value)[0].get<int>();
        firstItem = (*value)[1].get<int>();
    }
    if (path.find("{p}") == std::string::npos || path.find("{n}") == std::string::npos) {
        fail("a picture with a [pages, items] count needs \"{p}\" and \"{n}\" in its path");
    }
    // Pages form the outer loop and item numbers start again on each page. A count of [2, 3] gives
    // 1/1, 1/2, 1/3, 2/1, 2/2, 2/3 when "first" is absent.
    for (int p = firstPage; p < firstPage + count[0].get<int>(); ++p) {
        for (int n = firstItem; n < firstItem + count[1].get<int>(); ++n) {
            auto number = [p, n](const std::string& text) {
                return replaceAll(replaceAll(text, "{p}", std::to_string(p)), "{n}", std::to_string(n));
            };
            // As in the plain numbered set, the path is filled in before the drawing is read and
            // the label afterwards.
            PictureEntry drawing = readDrawing(entry, number(path), origin);
            drawing.label = number(drawing.label);
            manifest_.pictures.push_back(drawing);
        }
    }
}

void ManifestReader::readLayouts(const Json& list, const std::string& source) {
    eachEntry(
        list, source, "layouts",
        [this](const Json& entry, const std::string& origin) {
            checkKeys(entry, {"path", "layout", "widgets"}, "a layout");
            const std::string path = checkPath(required(entry, "path"), {".json"});
            // The content is just required to be an object here; its keys are not examined and it
            // is stored as given.
            const Json& layout = required(entry, "layout");
            if (!layout.is_object()) {
                fail("\"layout\" must be an object (the layout file's content)");
            }
            std::vector<std::string> widgets;
            if (const auto names = entry.find("widgets"); names != entry.end()) {
                // The names are tested one by one so that a bad one gives this message instead of
                // a conversion error from the library. An empty list passes and means the same as
                // no list.
                if (!names->is_array() || !std::all_of(names->begin(), names->end(), [](const Json& name) {
                        return name.is_string() && !name.get<std::string>().empty();
                    })) {
                    fail("\"widgets\" must be a list of widget names");
                }
                widgets = names->get<std::vector<std::string>>();
            }
            manifest_.layouts.push_back({path, layout, origin, std::move(widgets)});
        },
        errors_);
}

void ManifestReader::readArmatures(const Json& list, const std::string& source) {
    eachEntry(
        list, source, "armatures",
        [this](const Json& entry, const std::string& origin) {
            checkKeys(entry, {"path", "export"}, "an armature");
            const std::string path = checkPath(required(entry, "path"), {".ExportJson", ".json"});
            // This is a copy, not a reference, because the picture keys are erased from it below
            // while the parsed document is const.
            Json exportData = required(entry, "export");
            if (!exportData.is_object()) {
                fail("\"export\" must be an object (the export file's content)");
            }
            // Pictures declared on image displays become pictures of the pack; the key goes, since
            // it is no part of the export format.
            std::vector<PictureEntry> pictures;
            if (auto armatures = exportData.find("armatures");
                armatures != exportData.end() && armatures->is_array()) {
                for (Json& armature : *armatures) {
                    auto bones = armature.find("bones");
                    // Parts without the expected structure are skipped, not refused, and stay in
                    // the export as they are. The find() before the is_object() test is fine,
                    // since on a non-object it returns end().
                    if (!armature.is_object() || bones == armature.end() || !bones->is_array()) {
                        continue;
                    }
                    for (Json& bone : *bones) {
                        auto displays = bone.find("displays");
                        if (!bone.is_object() || displays == bone.end() || !displays->is_array()) {
                            continue;
                        }
                        for (Json& display : *displays) {
                            if (!display.is_object() || !display.contains("picture")) {
                                continue;
                            }
                            const std::string boneName = bone.value("name", std::string("?"));
                            // A display with no "type" reads as an empty string here and is
                            // refused too.
                            if (display.value("type", std::string()) != "image") {
                                fail("bone \"" + boneName +
                                     "\": only an image display may declare a picture");
                            }
                            const Json& picture = display["picture"];
                            checkKeys(picture, {"size", "color", "shape", "label", "inset", "falloff"},
                                      "the picture of bone \"" + boneName + "\"");
                            // The picture's file is the one the display already refers to, so its
                            // path is taken from the display and must meet the pack's path rules.
                            // A "path" inside "picture" would be an unknown key.
                            const std::string picturePath =
                                checkPath(required(display, "path"), {".png", ".jpg", ".jpeg"});
                            pictures.push_back(
                                readDrawing(picture, picturePath, origin + " (bone \"" + boneName + "\")"));
                            // `picture` refers into this display, so the erase must come after the
                            // last use of it.
                            display.erase("picture");
                        }
                    }
                }
            }
            // Pictures were gathered in a local list, so an armature that fails at a later bone
            // leaves neither itself nor its earlier pictures in the manifest.
            manifest_.armatures.push_back({path, std::move(exportData), origin});
            manifest_.pictures.insert(manifest_.pictures.end(), pictures.begin(), pictures.end());
        },
        errors_);
}

void ManifestReader::readParticles(const Json& list, const std::string& source) {
    eachEntry(
        list, source, "particles",
        [this](const Json& entry, const std::string& origin) {
            checkKeys(entry, {"path", "emitter", "picture"}, "a particle");
            const std::string path = checkPath(required(entry, "path"), {".plist"});
            const Json& emitter = required(entry, "emitter");
            if (!emitter.is_object()) {
                fail("\"emitter\" must be an object of emitter settings");
            }
            // The picture stands beside the emitter rather than in it, so nothing has to be
            // removed from the emitter before it is stored.
            if (const auto picture = entry.find("picture"); picture != entry.end()) {
                checkKeys(*picture, {"size", "color", "shape", "label", "inset", "falloff"},
                          "the particle's picture");
                const auto texture = emitter.find("texture");
                if (texture == emitter.end()) {
                    fail("a particle with a \"picture\" needs a \"texture\" path in its emitter");
                }
                // The emitter's own "texture" names the file to draw. Both helpers run before
                // push_back, so a fault in either leaves the manifest unchanged.
                manifest_.pictures.push_back(
                    readDrawing(*picture, checkPath(*texture, {".png", ".jpg", ".jpeg"}), origin));
            }
            manifest_.particles.push_back({path, emitter, origin});
        },
        errors_);
}

void ManifestReader::readTables(const Json& list, const std::string& source) {
    eachEntry(
        list, source, "tables",
        [this](const Json& entry, const std::string& origin) {
            checkKeys(entry, {"path", "rows", "tools"}, "a table");
            const std::string path = checkPath(required(entry, "path"), {".csv"});
            const Json& rows = required(entry, "rows");
            if (!rows.is_array()) {
                fail("\"rows\" must be a list of rows");
            }
            Manifest::Table table{path, {}, origin};
            if (const auto tools = entry.find("tools"); tools != entry.end()) {
                if (!tools->is_boolean()) {
                    fail("\"tools\" must be true or false");
                }
                table.toolTable = tools->get<bool>();
            }
            // Rows may be empty or differ in length; the cells' types are all that is checked
            // here. One bad cell drops the whole table, since it is added after the last row.
            for (size_t r = 0; r < rows.size(); ++r) {
                if (!rows[r].is_array()) {
                    fail("row " + std::to_string(r) + " must be a list of cells");
                }
                std::vector<std::string> cells;
                for (const Json& cell : rows[r]) {
                    if (cell.is_string()) {
                        cells.push_back(cell.get<std::string>());
                    } else if (cell.is_number()) {
                        // Numbers become text in JSON form, so 5 gives "5" and 1.5 gives "1.5".
                        // True, false, null and nested values are refused below.
                        cells.push_back(cell.dump());
                    } else {
                        fail("row " + std::to_string(r) + ": cells must be strings or numbers");
                    }
                }
                table.rows.push_back(std::move(cells));
            }
            manifest_.tables.push_back(std::move(table));
        },
        errors_);
}

void ManifestReader::readTexts(const Json& list, const std::string& source) {
    eachEntry(
        list, source, "texts",
        [this](const Json& entry, const std::string& origin) {
            checkKeys(entry, {"path", "text"}, "a text");
            // The empty list turns off the extension test, so a text file may have any extension
            // or none; the folder rules still hold.
            const std::string path = checkPath(required(entry, "path"), {});
            const Json& text = required(entry, "text");
            if (!text.is_string()) {
                fail("\"text\" must be a string");
            }
            // The text is stored unchanged, and an empty string is accepted.
            manifest_.texts.push_back({path, text.get<std::string>(), origin});
        },
        errors_);
}

} // namespace content
