#pragma once

#include "engine/2d/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/GLView.h"
#include "engine/base/NullGLView.h"

#include <gtest/gtest.h>

namespace engine::test {

// A fresh Director for each test: no scenes, no schedules, a ManualClock at its epoch, frames of
// 1/60 s, and a headless 640 x 960 view (design resolution the same, no-border policy).
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        director->setOpenGLView(NullGLView::create("test", 640, 960));
        director->getOpenGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    }

    void TearDown() override {
        director->reset();
        director->setOpenGLView(nullptr);
    }

    // Runs n whole frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director->mainLoop();
        }
    }

    // Seconds the manual clock has advanced since the test began.
    double elapsed() const { return static_cast<ManualClock&>(director->getClock()).elapsed(); }

    Director* director = nullptr;
};

} // namespace engine::test
