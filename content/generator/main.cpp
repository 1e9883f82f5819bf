// Generates the placeholder content pack: reads the manifest folder and writes the asset tree.
//
//   content_generator --manifest FOLDER --out ASSET_ROOT [--font FILE] [--runtime-names FILE]
//
// The font writes each picture's name on it; without --font the engine's default font search is
// used (ENGINE_FONT_FILE, then DejaVuSans.ttf under the XDG data folders). The runtime names
// (written by runtime_names from the game library) let tool tables' effect and logic cells be
// checked.

#include "content/generator/ContentGenerator.h"
#include "content/generator/ManifestReader.h"
#include "content/generator/PicturePainter.h"
#include "content/generator/TextPainter.h"
#include "engine/2d/Label.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

int usage() {
    std::fputs(
        "usage: content_generator --manifest FOLDER --out ASSET_ROOT [--font FILE] [--runtime-names FILE]\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string manifestFolder;
    std::string assetRoot;
    std::string fontFile;
    std::string namesFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        if (arg == "--manifest") {
            manifestFolder = argv[++i];
        } else if (arg == "--out") {
            assetRoot = argv[++i];
        } else if (arg == "--font") {
            fontFile = argv[++i];
        } else if (arg == "--runtime-names") {
            namesFile = argv[++i];
        } else {
            return usage();
        }
    }
    if (manifestFolder.empty() || assetRoot.empty()) {
        return usage();
    }

    content::ManifestReader reader;
    if (!reader.readFolder(manifestFolder)) {
        for (const std::string& error : reader.errors()) {
            std::fprintf(stderr, "content_generator: %s\n", error.c_str());
        }
        return 1;
    }

    if (fontFile.empty()) {
        fontFile = engine::Label::findDefaultFontFile();
    }
    content::TextPainter text;
    if (fontFile.empty() || !text.open(fontFile)) {
        std::fprintf(stderr, "content_generator: warning: no font (%s); pictures get no names\n",
                     fontFile.empty() ? "none found" : text.error().c_str());
    }
    const content::PicturePainter painter(&text);
    content::ContentGenerator generator(painter);
    if (!namesFile.empty()) {
        std::ifstream stream(namesFile);
        std::ostringstream text;
        text << stream.rdbuf();
        std::optional<content::ToolTableCheck::RuntimeNames> names =
            content::ToolTableCheck::parseNames(text.str());
        if (!stream || !names) {
            std::fprintf(stderr, "content_generator: %s: not a list of runtime names\n", namesFile.c_str());
            return 1;
        }
        generator.setRuntimeNames(std::move(names));
    }
    const bool ok = generator.generate(reader.manifest(), assetRoot);
    for (const std::string& warning : generator.warnings()) {
        std::fprintf(stderr, "content_generator: warning: %s\n", warning.c_str());
    }
    if (!ok) {
        for (const std::string& error : generator.errors()) {
            std::fprintf(stderr, "content_generator: %s\n", error.c_str());
        }
        return 1;
    }
    std::printf("content pack: %d files in %s\n", generator.filesWritten(), assetRoot.c_str());
    return 0;
}
