#pragma once

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

#include <functional>

namespace engine {
class Node;
class Scene;
} // namespace engine

class LoadingScene;

// The loading screen's timing: at least the minimum time on screen, and while an interstitial is
// pending until it closes (at most the maximum time when it never opens); then the hand-over to
// the next scene. Time is counted in whole seconds of the engine's wall clock.
class SceneController : public engine::Ref, public engine::Singleton<SceneController> {
    friend class engine::Singleton<SceneController>;

public:
    using SceneFactory = std::function<engine::Scene*()>;

    static constexpr float kCheckInterval = 0.25f;
    static constexpr const char* kCheckKey = "timeCheckSchedule";
    static constexpr float kWhiteFadeSeconds = 0.5f;

    ~SceneController() override;

    // A white fade of 0.5 s into a new loading scene holding the layer.
    virtual void pushLoaing(engine::Node* layer);
    virtual void replaceLoaing(engine::Node* layer);
    virtual LoadingScene* getLoadingScene(engine::Node* layer);
    // Ignored while a transition or a loading scene runs.
    virtual void pushScene(engine::Scene* scene);
    virtual void replaceScene(engine::Scene* scene);
    // Runs the next-scene factory; null when there is none.
    virtual engine::Scene* getNextScene();
    virtual void setNextScene(SceneFactory factory);
    virtual void timeCheckSchedule(float delta);
    virtual float getLoadingMaxTime() const { return loadingMaxTime_; }
    virtual void setLoadingMaxTime(float seconds) { loadingMaxTime_ = seconds; }
    virtual float getLoadingMinTime() const { return loadingMinTime_; }
    virtual void setLoadingMinTime(float seconds) { loadingMinTime_ = seconds; }
    // Ends the loading; false while a transition runs.
    virtual bool gotoNextScene();
    virtual void checkGotoNext();

    void enterLoading() { inLoading_ = true; }
    void exitLoading() { inLoading_ = false; }
    bool isInloading() const { return inLoading_; }
    void loadingComplete() { resourcesLoaded_ = true; }
    void resLoading() { resourcesLoaded_ = false; }
    void setAdClose(bool closed) { adClosed_ = closed; }
    void setAdsShow() { adShowing_ = true; }

    bool isResourcesLoaded() const { return resourcesLoaded_; }
    bool isMinimumTimeReached() const { return minimumTimeReached_; }
    bool isAdClosed() const { return adClosed_; }
    bool isAdShowing() const { return adShowing_; }
    bool hasNextScene() const { return static_cast<bool>(nextScene_); }
    bool isChecking() const;

private:
    SceneController() = default;

    void startLoading();

    float loadingMaxTime_ = 5.0f;
    float loadingMinTime_ = 2.0f;
    SceneFactory nextScene_;
    bool resourcesLoaded_ = false;
    bool minimumTimeReached_ = false;
    bool adClosed_ = false;
    bool adShowing_ = false;
    bool inLoading_ = false;
    engine::WallTime startTime_;
};
