// The player: runs the game headless (or in a window with --window) and plays a script.
#include "player/Player.h"
#include "player/PlayerScript.h"

#include "Classes/GameApp.h"
#include "java/host/JavaHost.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

#include "PlayerPaths.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void printUsage() {
    std::puts("usage: player [--size WIDTHxHEIGHT] [--out DIR] [--script FILE] [--assets DIR] [--window]\n"
              "  --size    frame size in pixels (default 720x1280)\n"
              "  --out     folder for screenshots, the scene log and saved pictures (default out)\n"
              "  --script  the script to play (default: the main road)\n"
              "  --assets  the asset root (default: this build's content pack)\n"
              "  --window  open a window: the mouse is a finger, Escape the back key");
}

} // namespace

// Exits with 2 for bad arguments or a faulty script, 1 when no view can be opened, and otherwise
// with the result of play. Asset root, writable path and Java side are set up before the player
// and the game exist, so the game finds them in place when it launches.
int main(int argc, char** argv) {
    Player::Options options;
    std::string scriptPath = PlayerPaths::kDefaultScript;
    std::string assetRoot = PlayerPaths::kAssetRoot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches none of the branches below and ends
        // in the usage text: player --out exits with 2.
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue) {
            // Both numbers must be read and be positive: 720x1280 gives 2, while 720 alone gives 1
            // and is refused. The index has already moved on here, so the message prints the value
            // and not the option.
            if (std::sscanf(argv[++i], "%dx%d", &options.frameWidth, &options.frameHeight) != 2 ||
                options.frameWidth <= 0 || options.frameHeight <= 0) {
                std::fprintf(stderr, "bad --size %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--out" && hasValue) {
            options.outDir = argv[++i];
        } else if (arg == "--script" && hasValue) {
            scriptPath = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            assetRoot = argv[++i];
        } else if (arg == "--window") {
            options.window = true;
        } else {
            printUsage();
            // Asking for help is a success; any other argument that lands here is an error.
            return arg == "--help" ? 0 : 2;
        }
    }

    PlayerScript script;
    std::string error;
    // Read before any folder is made or the Java side starts, so a mistake in the script ends the
    // run with nothing left behind.
    if (!script.load(scriptPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    std::filesystem::create_directories(options.outDir);
    // Made absolute so that the paths built from it below hold even if the working directory
    // changes.
    const std::filesystem::path outDir = std::filesystem::absolute(options.outDir);
    engine::FileUtils::getInstance()->setAssetRoot(assetRoot);
    // The game's own files, its saved settings and the Java side's storage all go under the output
    // folder, which keeps a run's data together and apart from that of runs with another folder.
    engine::FileUtils::getInstance()->setWritablePath((outDir / "writable").string());
    engine::UserDefault::getInstance()->setFilePath((outDir / "writable" / "UserDefault.kv").string());

    JavaHost::Options javaOptions;
    javaOptions.behaviour = JavaHost::Behaviour::Phone;
    javaOptions.storagePath = (outDir / "storage").string();
    javaOptions.assetRoot = assetRoot;
    // A missing Java side is only a warning; the game still runs.
    if (!JavaHost::start(javaOptions)) {
        engine::Log::warn("player", "no Java side: every platform call answers its default");
    }

    Player player(options);
    if (!player.openView()) {
        return 1;
    }
    // Declared after the player, so it is destroyed first, while the player still holds the view
    // and its GL context.
    GameApp app;
    return player.play(app, script);
}
