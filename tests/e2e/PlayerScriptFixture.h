#pragma once

#include "TextFile.h"

#include "engine/renderer/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

// The player run as a user runs it, into a folder of the test's own: its output under "out", its
// console under "player.log".
class PlayerScriptFixture : public ::testing::Test {
protected:
    explicit PlayerScriptFixture(std::string name) : name_(std::move(name)) {}

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / (name_ + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    int runPlayer(const std::string& arguments) {
        const std::string command = std::string(PLAYER_BINARY) + " --out " + (folder_ / "out").string() +
                                    " " + arguments + " > " + (folder_ / "player.log").string() + " 2>&1";
        return std::system(command.c_str());
    }
    // A 9:16 frame as the scene scripts are written for, small to keep the runs short.
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    // The player started in the scene of that class on a script of player/scripts.
    int playSceneScript(const std::string& scene, const std::string& script) {
        return runPlayer("--scene " + scene + " --size " + std::to_string(kWidth) + "x" +
                         std::to_string(kHeight) + " --script " + PLAYER_SCRIPTS "/" + script);
    }
    // Each text found in the log after the one before it.
    static ::testing::AssertionResult inOrder(const std::string& log,
                                              std::initializer_list<const char*> texts) {
        std::size_t at = 0;
        for (const char* text : texts) {
            at = log.find(text, at);
            if (at == std::string::npos) {
                return ::testing::AssertionFailure() << text << " missing or out of order in\n" << log;
            }
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
    std::string read(const std::filesystem::path& path) { return readTextFile(path); }
    std::filesystem::path shot(const std::string& name) const { return folder_ / "out" / name; }
    // How many pixels of the picture are within a few steps of the colour.
    static int pixelsOf(const std::filesystem::path& picture, int r, int g, int b, int tolerance = 6) {
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile(picture.string())) << picture;
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                const engine::Color4B pixel = image.getPixel(x, y);
                count += std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
                         std::abs(pixel.b - b) <= tolerance;
            }
        }
        return count;
    }

    std::filesystem::path folder_;

private:
    std::string name_;
};
