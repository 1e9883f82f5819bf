// The player: runs the game headless (or in a window with --window) and plays a script.
#include "player/Player.h"
#include "player/PlayerScript.h"

#include "Classes/GameApp.h"
#include "Classes/SceneRegistry.h"
#include "java/host/JavaHost.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

#include "PlayerPaths.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Every run draws the same random numbers unless told otherwise.
constexpr long kDefaultSeed = 1;

void printUsage() {
    std::puts("usage: player [--size WIDTHxHEIGHT] [--out DIR] [--script FILE] [--assets DIR] [--window]\n"
              "              [--scene CLASS] [--seed N] [--no-java]\n"
              "  --size    frame size in pixels (default 720x1280)\n"
              "  --out     folder for screenshots, the scene log and saved pictures (default out)\n"
              "  --script  the script to play (default: the main road)\n"
              "  --assets  the asset root (default: this build's content pack)\n"
              "  --window  open a window: the mouse is a finger, Escape the back key\n"
              "  --scene   start in the scene of that class (e.g. HiddScene) instead of the home scene\n"
              "  --seed    seed the game's random generator (lrand48) with N (default 1)\n"
              "  --no-java start no JVM: every platform call answers its default");
}

} // namespace

int main(int argc, char** argv) {
    Player::Options options;
    std::string scriptPath = PlayerPaths::kDefaultScript;
    std::string assetRoot = PlayerPaths::kAssetRoot;
    long seed = kDefaultSeed;
    bool withJava = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue) {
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
        } else if (arg == "--scene" && hasValue) {
            options.startScene = argv[++i];
            if (!SceneRegistry::getInstance()->has(options.startScene)) {
                std::string known;
                for (const std::string& name : SceneRegistry::getInstance()->names()) {
                    known += " " + name;
                }
                std::fprintf(stderr, "unknown scene %s; the scenes are:%s\n", argv[i], known.c_str());
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            const std::string text = argv[++i];
            const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (fault != std::errc() || end != text.data() + text.size()) {
                std::fprintf(stderr, "bad --seed %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--no-java") {
            withJava = false;
        } else {
            printUsage();
            return arg == "--help" ? 0 : 2;
        }
    }

    PlayerScript script;
    std::string error;
    if (!script.load(scriptPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    std::filesystem::create_directories(options.outDir);
    const std::filesystem::path outDir = std::filesystem::absolute(options.outDir);
    engine::FileUtils::getInstance()->setAssetRoot(assetRoot);
    engine::FileUtils::getInstance()->setWritablePath((outDir / "writable").string());
    engine::UserDefault::getInstance()->setFilePath((outDir / "writable" / "UserDefault.kv").string());

    JavaHost::Options javaOptions;
    javaOptions.behaviour = JavaHost::Behaviour::Phone;
    javaOptions.storagePath = (outDir / "storage").string();
    javaOptions.assetRoot = assetRoot;
    if (!withJava) {
        engine::Log::warn("player", "no Java side (--no-java): every platform call answers its default");
    } else if (!JavaHost::start(javaOptions)) {
        engine::Log::warn("player", "no Java side: every platform call answers its default");
    }

    Player player(options);
    if (!player.openView()) {
        return 1;
    }
    GameApp app;
    srand48(seed);
    return player.play(app, script);
}
