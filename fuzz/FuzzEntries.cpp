/*
 * Feeds arbitrary bytes to the readers, one reader per entry, and uses what was read just far
 * enough to exercise the code behind it; an entry returns 0 whether its input was accepted or
 * rejected. All entries but playerScript first call prepare(), which sets up the shared engine
 * state once per process. Readers that take a path get their bytes through scratchFile(), which
 * overwrites a fixed name per reader, so inputs have to run one after another.
 */
#include "fuzz/FuzzEntries.h"

#include "Classes/codebase_mine/core/utils/CSVParse.h"
#include "engine/2d/Director.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/NullGLView.h"
#include "engine/base/UserDefault.h"
#include "engine/particle/ParticleFileReader.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/Image.h"
#include "engine/ui/LayoutReader.h"
#include "player/PlayerScript.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Empty until prepare() fills it, so scratchFile() may only be called after prepare().
fs::path& scratchFolder() {
    static fs::path folder;
    return folder;
}

// The length comes from size, not from a terminator, so zero bytes inside the input reach the
// reader too.
std::string textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A CSV table made without a file.
class BytesTable : public CSVParse {
public:
    BytesTable() = default;
};

} // namespace

void FuzzEntries::prepare() {
    // The initialiser of a static local runs once, even when several threads arrive together.
    static const bool ready = [] {
        // Comes first so that messages from the set-up steps below are dropped as well.
        engine::Log::setSink([](engine::LogPriority, std::string_view, std::string_view) {});
        // Process 1234 gets the folder fuzz-1234, so fuzzers running side by side do not overwrite
        // each other's files.
        scratchFolder() = fs::temp_directory_path() / ("fuzz-" + std::to_string(::getpid()));
        fs::create_directories(scratchFolder() / "assets");
        engine::FileUtils::getInstance()->setAssetRoot((scratchFolder() / "assets").string());
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::NullGLView::create("fuzz", 640, 960));
        director->getOpenGLView()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);
        return true;
    }();
    (void)ready;
}

std::string FuzzEntries::scratchFile(const char* name, const uint8_t* data, size_t size) {
    const fs::path path = scratchFolder() / "assets" / name;
    // The temporary stream closes at the end of this statement, so the bytes are on file before a
    // reader gets the path. Truncating matters because names are reused: 10 bytes written after an
    // input of 100 leave a file of 10.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

int FuzzEntries::layout(const uint8_t* data, size_t size) {
    prepare();
    engine::LayoutReader::widgetFromString(textOf(data, size), "fuzz");
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}

int FuzzEntries::armature(const uint8_t* data, size_t size) {
    prepare();
    // This first parse supplies the armature names; the manager then loads the same bytes from the
    // scratch file, and create() finds the armatures by those names.
    const engine::ArmatureFileReader::Result result = engine::ArmatureFileReader::read(textOf(data, size));
    if (result.ok()) {
        // Building each armature exercises nesting and fan-out; it needs the file in the cache.
        engine::ArmatureDataManager* manager = engine::ArmatureDataManager::getInstance();
        const std::string path = scratchFile("fuzz.ExportJson", data, size);
        manager->addArmatureFileInfo(path);
        for (const auto& armature : result.armatures) {
            engine::Armature::create(armature->name);
        }
        // The next input arrives under the same path and must not meet this one's data.
        manager->removeArmatureFileInfo(path);
    }
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}

int FuzzEntries::particle(const uint8_t* data, size_t size) {
    prepare();
    const engine::ParticleFileReader::Result result = engine::ParticleFileReader::read(textOf(data, size));
    // Large emitters are read but not run, so one input stays fast.
    if (result.ok() && result.definition.capacity <= 2000) {
        // A capacity of 2000 still gets here, 2001 does not. The result is const, so the texture
        // is cleared on a copy.
        engine::ParticleDefinition definition = result.definition;
        definition.texture.clear();
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::createWithDefinition(definition);
        if (system != nullptr) {
            system->onEnter();
            // One ordinary frame, a stall of half a second and a jump of ten seconds: three
            // updates cover a time span that would take about 630 frames at 60 per second.
            for (const float dt : {1.0f / 60.0f, 0.5f, 10.0f}) {
                system->update(dt);
            }
            system->onExit();
        }
    }
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}

int FuzzEntries::csv(const uint8_t* data, size_t size) {
    prepare();
    BytesTable table;
    if (table.loadData(std::vector<uint8_t>(data, data + size))) {
        // At most eight rows are read, so a huge table costs no more lookups than a small one. The
        // input need not have an "id" column or a column 1, so missing cells are tried as well.
        for (unsigned int row = 0; row < table.getRows() && row < 8; ++row) {
            table.getDatas(row, "id");
            table.getData(row, 1);
        }
    }
    return 0;
}

int FuzzEntries::keyValue(const uint8_t* data, size_t size) {
    prepare();
    engine::UserDefault store(scratchFile("fuzz.kv", data, size));
    store.getBool("AllAudio");
    store.getInt("count");
    store.getFloat("volume");
    store.getString("name");
    return 0;
}

int FuzzEntries::picture(const uint8_t* data, size_t size) {
    prepare();
    engine::Image image;
    if (image.initWithImageData(data, size, "fuzz")) {
        // The last pixel, (3, 2) in a 4 by 3 picture, lies at the far end of the decoded data,
        // where a buffer too short for its stated size would show.
        image.getPixel(image.getWidth() - 1, image.getHeight() - 1);
    }
    return 0;
}

int FuzzEntries::playerScript(const uint8_t* data, size_t size) {
    PlayerScript script;
    std::string error;
    script.parse(textOf(data, size), error);
    return 0;
}

const std::vector<FuzzEntries::Target>& FuzzEntries::targets() {
    // Names must stay unique: the fuzz program compares its own name with "fuzz_" plus each of
    // these and keeps the last match.
    static const std::vector<Target> all = {
        {"layout", &layout},     {"armature", &armature}, {"particle", &particle}, {"csv", &csv},
        {"keyvalue", &keyValue}, {"png", &picture},       {"jpeg", &picture},      {"script", &playerScript},
    };
    return all;
}
