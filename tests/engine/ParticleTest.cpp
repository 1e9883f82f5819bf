/*
 * Checks particle effects from property list text through to rendered pixels. Small helpers build
 * the text and write it into a folder per test; one group of tests loads such files and inspects
 * the settings, or the log line a bad file leaves. A second group builds definitions in code and
 * steps a manual clock, comparing particle counts and states with arithmetic at 1/60 s a frame.
 * The last group renders: it draws one frame to emit the particle and samples pixels of a later
 * one.
 */
#include "engine/2d/Layer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"
#include "engine/particle/ParticleFileReader.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/ui/Widget.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The body goes in as it stands, which lets a test pass damaged content on purpose, such as a key
// with no value after it.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// The value is pasted in unescaped, so the caller passes the whole typed element and has to escape
// characters such as an ampersand itself.
std::string entry(const std::string& key, const std::string& value) {
    return "  <key>" + key + "</key>" + value + "\n";
}

// A folder of its own for each test, removed afterwards.
fs::path testFolder() {
    // GoogleTest reports a current test only while one is running, so this function has to be
    // called from SetUp or a test body. Suite name and test name together keep the folders of
    // different tests apart.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder =
        fs::temp_directory_path() / (std::string("particle_") + info->test_suite_name() + "_" + info->name());
    // Clears what a run that ended before its TearDown may have left, so old files can't mix with
    // new ones.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string writeFile(const fs::path& path, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before a reader gets the path. Binary mode keeps newlines from being translated.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// A still emitter: particles are born at its origin and stay there, living `life` seconds.
ParticleDefinition stillEmitter(int capacity, float rate, float life) {
    ParticleDefinition definition;
    definition.capacity = capacity;
    definition.emissionRate = rate;
    // The second number is the variance. Zero here and in the size takes chance out of the result,
    // so tests can predict counts and sizes exactly.
    definition.life = {life, 0.0f};
    definition.startSize = {8.0f, 0.0f};
    return definition;
}

// --- Reading files ---------------------------------------------------------------------------------

class ParticleFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder = testFolder(); }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// The numbers are written partly as integer and partly as real elements, because a field such as
// the start size accepts either. The texture name carries an escaped ampersand that has to come
// back as a plain one.
TEST_F(ParticleFileTest, EverySettingIsReadFromTheFile) {
    const std::string path = writeFile(
        folder / "full.plist",
        plist(entry("capacity", "<integer>40</integer>") + entry("duration", "<real>2.5</real>") +
              entry("emissionRate", "<real>12</real>") + entry("life", "<real>1.5</real>") +
              entry("lifeVariance", "<real>0.25</real>") + entry("startSize", "<integer>20</integer>") +
              entry("startSizeVariance", "<real>4</real>") + entry("endSize", "<real>-1</real>") +
              entry("startColor",
                    "<array><integer>255</integer><integer>0</integer><integer>51</integer></array>") +
              entry("endColor", "<array><real>0</real><real>255</real><real>0</real><real>0</real></array>") +
              entry("angle", "<real>45</real>") + entry("angleVariance", "<real>10</real>") +
              entry("speed", "<real>80</real>") +
              entry("gravity", "<array><real>0</real><real>-30</real></array>") +
              entry("radialAcceleration", "<real>-5</real>") +
              entry("tangentialAcceleration", "<real>7</real>") +
              entry("positionVariance", "<array><real>100</real><real>2</real></array>") +
              entry("positionType", "<string>grouped</string>") + entry("mode", "<string>radius</string>") +
              entry("startRadius", "<real>50</real>") + entry("endRadius", "<real>0</real>") +
              entry("rotatePerSecond", "<real>90</real>") +
              entry("texture", "<string>particle/bath bubble &amp; foam.png</string>") +
              entry("blendSource", "<string>SRC_ALPHA</string>") +
              entry("blendDestination", "<string>ONE</string>")));

    const std::optional<ParticleDefinition> read = ParticleFileReader::readFile(path);
    ASSERT_TRUE(read);
    const ParticleDefinition& d = *read;
    EXPECT_EQ(d.capacity, 40);
    EXPECT_FLOAT_EQ(d.duration, 2.5f);
    EXPECT_FLOAT_EQ(d.emissionRate, 12.0f);
    EXPECT_FLOAT_EQ(d.life.value, 1.5f);
    EXPECT_FLOAT_EQ(d.life.variance, 0.25f);
    EXPECT_FLOAT_EQ(d.startSize.value, 20.0f);
    EXPECT_FLOAT_EQ(d.startSize.variance, 4.0f);
    // The -1 in the file is the marker for "same as the start". It is stored as that marker and
    // not replaced by the start size of 20.
    EXPECT_FLOAT_EQ(d.endSize.value, ParticleDefinition::kSameAsStart);
    // Channels run from 0 to 255 in the file and from 0 to 1 in memory: 51 / 255 = 0.2.
    EXPECT_EQ(d.startColor, Color4F(1.0f, 0.0f, 0.2f, 1.0f)); // a missing alpha is opaque
    EXPECT_EQ(d.endColor, Color4F(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(d.angle.value, 45.0f);
    EXPECT_FLOAT_EQ(d.angle.variance, 10.0f);
    EXPECT_FLOAT_EQ(d.speed.value, 80.0f);
    EXPECT_EQ(d.gravity, Vec2(0.0f, -30.0f));
    EXPECT_FLOAT_EQ(d.radialAcceleration.value, -5.0f);
    EXPECT_FLOAT_EQ(d.tangentialAcceleration.value, 7.0f);
    EXPECT_EQ(d.positionVariance, Vec2(100.0f, 2.0f));
    EXPECT_EQ(d.positionType, ParticleDefinition::PositionType::Grouped);
    EXPECT_EQ(d.mode, ParticleDefinition::Mode::Radius);
    EXPECT_FLOAT_EQ(d.startRadius.value, 50.0f);
    EXPECT_FLOAT_EQ(d.endRadius.value, 0.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecond.value, 90.0f);
    EXPECT_EQ(d.texture, "particle/bath bubble & foam.png");
    // The two factors come from separate keys and together have to equal this predefined pair.
    EXPECT_EQ(d.blendFunc, BlendFunc::ADDITIVE);
}

TEST_F(ParticleFileTest, MissingKeysTakeTheirDefaults) {
    const std::string path =
        writeFile(folder / "small.plist",
                  plist(entry("capacity", "<integer>30</integer>") + entry("life", "<real>2</real>") +
                        entry("startColor", "<array><real>0</real><real>0</real><real>255</real>"
                                            "<real>128</real></array>")));
    const std::optional<ParticleDefinition> read = ParticleFileReader::readFile(path);
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->emissionRate, 15.0f); // capacity / life: a full system in one life
    EXPECT_FLOAT_EQ(read->duration, ParticleDefinition::kForever);
    // Without an end colour the start colour is taken over whole, its alpha of 128 / 255 included,
    // so a particle keeps its colour for life.
    EXPECT_EQ(read->endColor, read->startColor);
    EXPECT_EQ(read->mode, ParticleDefinition::Mode::Gravity);
    EXPECT_EQ(read->positionType, ParticleDefinition::PositionType::Free);
    EXPECT_EQ(read->blendFunc, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(read->texture.empty());
}

TEST_F(ParticleFileTest, BadFilesGiveNullAndOneLineNamingTheFile) {
    // A body that loads by itself. Many rows below append one bad entry to it, so that entry is
    // the only thing wrong with the file.
    const std::string good = entry("capacity", "<integer>10</integer>") + entry("life", "<real>1</real>");
    struct Case {
        const char* name;
        std::string text;
        // A piece of text that the logged message has to contain, next to the path of the file.
        const char* fault;
    };
    // The "cut short" row keeps 60 characters: 39 for the XML header with its newline and 21 for
    // the opening plist tag, so the root is opened and never closed. A zero life has to be refused
    // because the default emission rate is the capacity divided by the life.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"blank", " \n\t\n", "empty"},
        {"not xml", "capacity = 10", "XML"},
        {"cut short", plist(good).substr(0, 60), "XML"},
        {"wrong root", "<dict><key>capacity</key><integer>1</integer></dict>", "<plist>"},
        {"two dicts", "<plist><dict/><dict/></plist>", "exactly one"},
        {"no capacity", plist(entry("life", "<real>1</real>")), "capacity"},
        {"no life", plist(entry("capacity", "<integer>10</integer>")), "life"},
        {"zero life", plist(entry("capacity", "<integer>10</integer>") + entry("life", "<real>0</real>")),
         "life"},
        {"unknown key", plist(good + entry("maxParticle", "<integer>3</integer>")), "maxParticle"},
        {"key twice", plist(good + entry("life", "<real>2</real>")), "twice"},
        {"value missing", plist(good + "<key>speed</key>"), "speed"},
        {"string for a number", plist(good + entry("speed", "<string>fast</string>")), "speed"},
        {"bad real", plist(good + entry("speed", "<real>1.2.3</real>")), "speed"},
        {"fraction in integer", plist(good + entry("angle", "<integer>1.5</integer>")), "angle"},
        {"fractional capacity",
         plist(entry("capacity", "<real>2.5</real>") + entry("life", "<real>1</real>")), "capacity"},
        {"negative rate", plist(good + entry("emissionRate", "<real>-1</real>")), "emissionRate"},
        {"short colour", plist(good + entry("startColor", "<array><real>1</real><real>1</real></array>")),
         "startColor"},
        {"channel over 255",
         plist(good + entry("endColor", "<array><real>300</real><real>0</real><real>0</real></array>")),
         "endColor"},
        {"gravity of three",
         plist(good + entry("gravity", "<array><real>0</real><real>0</real><real>0</real></array>")),
         "gravity"},
        {"unknown mode", plist(good + entry("mode", "<string>orbit</string>")), "mode"},
        {"unknown position type", plist(good + entry("positionType", "<string>relative</string>")),
         "positionType"},
        {"unknown blend factor", plist(good + entry("blendSource", "<string>ONE_PLUS</string>")), "ONE_PLUS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFile(folder / (std::string(c.name) + ".plist"), c.text);
        // A new capture for each row makes the line count below cover this load alone. It has to
        // exist before the load it observes.
        LogCapture log;
        EXPECT_EQ(ParticleSystemQuad::create(path), nullptr);
        // An assertion that ends the test, because the next checks index the first line and would
        // read past the end of an empty log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].message.find(path), std::string::npos) << log.lines()[0].message;
        EXPECT_NE(log.lines()[0].message.find(c.fault), std::string::npos) << log.lines()[0].message;
    }
}

TEST_F(ParticleFileTest, MissingFileGivesNullAndOneLine) {
    LogCapture log;
    EXPECT_EQ(ParticleSystemQuad::create((folder / "nowhere.plist").string()), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("nowhere.plist"), 1);
    // The log was counted above, so this requires null for an empty path and leaves open whether
    // anything is logged.
    EXPECT_EQ(ParticleSystemQuad::create(""), nullptr);
}

TEST_F(ParticleFileTest, AGoodFileMakesARunningSystem) {
    const std::string path =
        writeFile(folder / "good.plist",
                  plist(entry("capacity", "<integer>5</integer>") + entry("life", "<real>1</real>")));
    LogCapture log;
    ParticleSystemQuad* system = ParticleSystemQuad::create(path);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getFile(), path);
    EXPECT_EQ(system->getTotalParticles(), 5);
    EXPECT_TRUE(system->isActive());
    // Loading arms the emitter without emitting: particles are born as frames run, and none has
    // run yet.
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(log.lines().empty());
}

// --- Emission under the manual clock -----------------------------------------------------------

class ParticleEmissionTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because `director` is used right after it. The one frame
        // spent below means that a test starts counting with the scene already running.
        EngineFixture::SetUp();
        scene = Scene::create();
        director->runWithScene(scene.get());
        frames(1);
    }
    void TearDown() override {
        // Gives up the fixture's reference to the scene before the base fixture tears down what it
        // set up.
        scene = nullptr;
        EngineFixture::TearDown();
    }

    // The scene keeps the system alive and the caller gets a plain pointer, which may dangle once
    // the system has left the scene. A test that looks at the system after that needs a RefPtr of
    // its own.
    ParticleSystemQuad* addSystem(const ParticleDefinition& definition) {
        ParticleSystemQuad* system = ParticleSystemQuad::createWithDefinition(definition);
        scene->addChild(system);
        return system;
    }

    RefPtr<Scene> scene;
};

TEST_F(ParticleEmissionTest, ParticlesAliveFollowRateCapacityAndLife) {
    struct Case {
        int capacity;
        float rate;
        float life;
        int frames;
        int alive;
    };
    // At 10 a second, births fall on frames 6, 12, 18 and so on. Frames 33 and 63 lie midway
    // between two births, so 5 and 10 don't hang on rounding. In the half-second row 123 frames
    // make 2.05 s: the particles born at 1.6, 1.7, 1.8, 1.9 and 2.0 s are alive, and the one born
    // at 1.5 s died at 2.0 s.
    const Case cases[] = {
        {100, 10.0f, 100.0f, 5, 0},   // the first particle is due after 0.1 s
        {100, 10.0f, 100.0f, 6, 1},   //
        {100, 10.0f, 100.0f, 33, 5},  //
        {100, 10.0f, 100.0f, 63, 10}, //
        {100, 60.0f, 100.0f, 45, 45}, // one a frame
        {100, 600.0f, 100.0f, 2, 20}, // ten a frame
        {5, 60.0f, 100.0f, 60, 5},    // the capacity caps it
        {100, 10.0f, 0.5f, 123, 5},   // each lives half a second: five at a time
        {100, 0.0f, 100.0f, 60, 0},   // a zero rate never emits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", capacity " << c.capacity << ", life "
                                        << c.life << ", frames " << c.frames);
        ParticleSystemQuad* system = addSystem(stillEmitter(c.capacity, c.rate, c.life));
        frames(c.frames);
        EXPECT_EQ(system->getParticleCount(), c.alive);
        // Only the row with a capacity of 5 reaches its limit, so it alone expects a full system.
        EXPECT_EQ(system->isFull(), c.alive == c.capacity);
        // Takes this row's system off the stage, so that it doesn't go on running during the later
        // rows.
        system->removeFromParent();
    }
}

TEST_F(ParticleEmissionTest, AFiniteDurationStopsEmittingAndAutoRemoveTakesTheSystemAway) {
    // 20 a second for half a second means a birth every 3 frames, 10 in all, the last on frame 30.
    // A life of 0.25 s is 15 frames.
    ParticleDefinition definition = stillEmitter(100, 20.0f, 0.25f);
    definition.duration = 0.5f;
    ParticleSystemQuad* system = addSystem(definition);
    system->setAutoRemoveOnFinish(true);
    // The system takes itself out of the scene later in this test. This reference keeps it alive,
    // so its count and parent can still be read afterwards.
    RefPtr<ParticleSystemQuad> held(system);

    // Frame 29 is one short of the half second. Frame 30 reaches it and ends the emission, while
    // particles already born live on.
    frames(29);
    EXPECT_TRUE(system->isActive());
    frames(1);
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene.get());

    // The last particle, born at 0.5 s, dies a quarter of a second later; then the system goes.
    frames(14);
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene.get());
    // The clock stands at frame 44 and the particle born on frame 30 is due to die on frame 45.
    // Two frames pass that point with one to spare for rounding.
    frames(2);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleEmissionTest, AFiniteDurationEmitsRateTimesDuration) {
    struct Case {
        float rate;
        float duration;
        int emitted;
    };
    // The expected count is the product of the first two columns, for example 7 * 2 = 14.
    const Case cases[] = {{20.0f, 0.5f, 10}, {10.0f, 1.0f, 10}, {30.0f, 0.1f, 3}, {7.0f, 2.0f, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", duration " << c.duration);
        // A capacity of 1000 and a life of 100 s mean that neither the limit nor a death lowers
        // the count, so the particles alive at the end are all that were ever emitted.
        ParticleDefinition definition = stillEmitter(1000, c.rate, 100.0f);
        definition.duration = c.duration;
        ParticleSystemQuad* system = addSystem(definition);
        // The extra second shows that nothing is emitted after the end, and it makes up for a
        // fraction lost in the cast. A duration of 0.5 s runs 30 + 60 = 90 frames.
        frames(static_cast<int>(c.duration * 60.0f) + 60);
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->getParticleCount(), c.emitted);
        // Without auto-remove a finished system stays where it is.
        EXPECT_EQ(system->getParent(), scene.get());
        system->removeFromParent();
    }
}

TEST_F(ParticleEmissionTest, NothingHappensOffStageAndRemovalWithCleanupRearmsOnReentry) {
    // This reference keeps the system alive while it has no parent, both before it is added and
    // between its removal and its return.
    RefPtr<ParticleSystemQuad> system(
        ParticleSystemQuad::createWithDefinition(stillEmitter(100, 60.0f, 100.0f)));
    frames(30);
    EXPECT_EQ(system->getParticleCount(), 0);

    scene->addChild(system.get());
    frames(10);
    EXPECT_EQ(system->getParticleCount(), 10);

    // Removal with cleanup halts the emitter but keeps its ten particles. The ten frames off stage
    // add none.
    scene->removeChild(system.get(), true);
    frames(10);
    EXPECT_EQ(system->getParticleCount(), 10);

    // Coming back has to start the updates again without a reset: 10 old particles and 10 new ones
    // make 20.
    scene->addChild(system.get());
    frames(10);
    EXPECT_EQ(system->getParticleCount(), 20);
}

TEST_F(ParticleEmissionTest, StopLetsParticlesPlayOutAndResetStartsAgain) {
    ParticleSystemQuad* system = addSystem(stillEmitter(100, 60.0f, 0.5f));
    // A life of half a second is 30 frames, so after 20 frames at one birth each nobody has died
    // yet.
    frames(20);
    ASSERT_EQ(system->getParticleCount(), 20);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    frames(1);
    EXPECT_EQ(system->getParticleCount(), 20);
    // This runs up to frame 51. The youngest particle was born on frame 20 and its 30 frames were
    // over on frame 50.
    frames(30);
    EXPECT_EQ(system->getParticleCount(), 0);
    // Stopped by hand, without auto-remove: it stays.
    EXPECT_EQ(system->getParent(), scene.get());

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    frames(5);
    EXPECT_EQ(system->getParticleCount(), 5);
    // This reset meets five living particles and has to clear them at once; no frame runs before
    // the count is read.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleEmissionTest, AStoppedSystemWithAutoRemoveGoesWhenItsLastParticleDies) {
    ParticleSystemQuad* system = addSystem(stillEmitter(100, 60.0f, 0.25f));
    system->setAutoRemoveOnFinish(true);
    frames(10);
    // The last birth is on frame 10 and a life lasts 15 frames, so that particle dies on frame 25.
    // The system is still in place on frame 20 and has to be gone by frame 30.
    system->stopSystem();
    frames(10);
    EXPECT_EQ(system->getParent(), scene.get());
    frames(10);
    // Asks the scene and not `system`, which nothing in this test holds and which may have been
    // destroyed on leaving.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleEmissionTest, GravityModeMovesBySpeedAndGravity) {
    // At 1000 a second some 16 births are due in the first frame, and the capacity of 1 lets a
    // single one through. Later tests use the same pair to get exactly one particle after one
    // frame.
    ParticleDefinition definition = stillEmitter(1, 1000.0f, 100.0f);
    definition.angle = {0.0f, 0.0f};
    definition.speed = {120.0f, 0.0f};
    ParticleSystemQuad* system = addSystem(definition);
    frames(1);
    // The frame of birth doesn't move the particle. Sixty further steps of 120 / 60 = 2 points
    // give 120, where a step in the birth frame would make it 122.
    frames(60);
    ASSERT_EQ(system->getParticleCount(), 1);
    EXPECT_NEAR(system->getParticles()[0].position.x, 120.0f, 0.01f);
    EXPECT_NEAR(system->getParticles()[0].position.y, 0.0f, 0.01f);

    definition.speed = {0.0f, 0.0f};
    definition.gravity = {0.0f, -60.0f};
    system = addSystem(definition);
    frames(1);
    frames(60);
    // Sixty steps of 1/60 s under -60 points/s^2: the speed reaches -60 and the drop is 30.5.
    EXPECT_NEAR(system->getParticles()[0].velocity.y, -60.0f, 0.01f);
    // Each step changes the velocity first and then moves by the new velocity, so the drop is (1 +
    // 2 + ... + 60) / 60 = 1830 / 60 = 30.5. The opposite order would give 29.5.
    EXPECT_NEAR(system->getParticles()[0].position.y, -30.5f, 0.01f);
}

TEST_F(ParticleEmissionTest, RadiusModeCirclesTheOrigin) {
    ParticleDefinition definition = stillEmitter(1, 1000.0f, 100.0f);
    definition.mode = ParticleDefinition::Mode::Radius;
    definition.angle = {0.0f, 0.0f};
    // The end radius is left out and has to mean "keep the start radius". Shrinking towards 0 over
    // the 100 s of life would leave 49.5 after one second, outside the tolerance of the last
    // check.
    definition.startRadius = {50.0f, 0.0f};
    definition.rotatePerSecond = {90.0f, 0.0f};
    definition.positionType = ParticleDefinition::PositionType::Grouped;
    ParticleSystemQuad* system = addSystem(definition);
    system->setPosition(300, 400);
    frames(1);
    ASSERT_EQ(system->getParticleCount(), 1);
    // The emitter stands at (300, 400), yet x is 50 and not 350: the stored position of a grouped
    // particle is relative to the emitter.
    EXPECT_NEAR(system->getParticles()[0].position.x, 50.0f, 0.01f);
    frames(60);
    // A quarter turn counter-clockwise: from +x to +y.
    EXPECT_NEAR(system->getParticles()[0].position.x, 0.0f, 0.05f);
    EXPECT_NEAR(system->getParticles()[0].position.y, 50.0f, 0.05f);
}

TEST_F(ParticleEmissionTest, FreeParticlesStayInTheWorldAndGroupedOnesFollowTheEmitter) {
    struct Case {
        ParticleDefinition::PositionType type;
        Vec2 centreInNodeSpace;
    };
    // The emitter moves from (200, 300) to (300, 350). A free particle stays behind at (200, 300),
    // which seen from the node is (200 - 300, 300 - 350) = (-100, -50). A grouped one moves along
    // and stays at the node's origin.
    const Case cases[] = {{ParticleDefinition::PositionType::Free, {-100.0f, -50.0f}},
                          {ParticleDefinition::PositionType::Grouped, {0.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == ParticleDefinition::PositionType::Free ? "free" : "grouped");
        ParticleDefinition definition = stillEmitter(1, 1000.0f, 100.0f);
        definition.positionType = c.type;
        ParticleSystemQuad* system = addSystem(definition);
        system->setPosition(200, 300);
        frames(1);
        system->runAction(MoveBy::create(0.5f, {100.0f, 50.0f}));
        // The move takes 30 frames. Ten more let it finish, so the position can be compared
        // exactly.
        frames(40);
        EXPECT_EQ(system->getPosition(), Vec2(300.0f, 350.0f));
        const std::vector<Quad> quads = system->buildQuads();
        ASSERT_EQ(quads.size(), 1u);
        // The midpoint of two opposite corners is the particle's centre, whatever its size.
        const Vec2 centre{(quads[0].bottomLeft.x + quads[0].topRight.x) / 2,
                          (quads[0].bottomLeft.y + quads[0].topRight.y) / 2};
        EXPECT_NEAR(centre.x, c.centreInNodeSpace.x, 0.01f);
        EXPECT_NEAR(centre.y, c.centreInNodeSpace.y, 0.01f);
        system->removeFromParent();
    }
}

TEST_F(ParticleEmissionTest, SizeColourAndSpinChangeOverALife) {
    ParticleDefinition definition = stillEmitter(1, 1000.0f, 1.0f);
    definition.startSize = {10.0f, 0.0f};
    definition.endSize = {30.0f, 0.0f};
    definition.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    definition.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    definition.startSpin = {0.0f, 0.0f};
    definition.endSpin = {90.0f, 0.0f};
    ParticleSystemQuad* system = addSystem(definition);
    frames(1);
    // Thirty frames are half of the one-second life, so each value lies midway between start and
    // end: size (10 + 30) / 2 = 20, rotation 45, and 0.5 for the red, blue and alpha channels.
    frames(30);
    ASSERT_EQ(system->getParticleCount(), 1);
    const Particle& particle = system->getParticles()[0];
    EXPECT_NEAR(particle.size, 20.0f, 0.01f);
    EXPECT_NEAR(particle.color.r, 0.5f, 0.001f);
    EXPECT_NEAR(particle.color.b, 0.5f, 0.001f);
    EXPECT_NEAR(particle.color.a, 0.5f, 0.001f);
    EXPECT_NEAR(particle.rotation, 45.0f, 0.01f);
    // Half transparent, premultiplied: the drawn colour carries the alpha.
    const Color4B drawn = system->buildQuads()[0].topLeft.color;
    // Red is 0.5 and is multiplied by the alpha of 0.5: 0.25 * 255 = 63.75. Alpha itself is 0.5 *
    // 255 = 127.5. The tolerance of 1 leaves room for either way of rounding.
    EXPECT_NEAR(drawn.r, 64, 1);
    EXPECT_EQ(drawn.g, 0);
    EXPECT_NEAR(drawn.b, 64, 1);
    EXPECT_NEAR(drawn.a, 128, 1);
}

TEST_F(ParticleEmissionTest, VariancesDrawFromLrand48) {
    ParticleDefinition definition = stillEmitter(20, 600.0f, 100.0f);
    definition.positionVariance = {100.0f, 100.0f};
    definition.startSize = {20.0f, 10.0f};
    const auto positionsAfterSeed = [&](long seed) {
        // The generator is shared by the whole process, so it is seeded right before the system is
        // made and no unrelated draw comes in between.
        srand48(seed);
        ParticleSystemQuad* system = addSystem(definition);
        // 600 a second is ten a frame, so two frames fill the capacity of 20.
        frames(2);
        std::vector<Vec2> positions;
        for (const Particle& particle : system->getParticles()) {
            positions.push_back(particle.position);
        }
        system->removeFromParent();
        return positions;
    };
    const std::vector<Vec2> first = positionsAfterSeed(7);
    ASSERT_EQ(first.size(), 20u);
    // Exact float equality is intended: the same seed gives the same draws in the same order, and
    // so identical positions.
    EXPECT_EQ(positionsAfterSeed(7), first);
    EXPECT_NE(positionsAfterSeed(8), first);
    // They spread over the variance box, not on one spot.
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const Vec2& p : first) {
        EXPECT_LE(std::abs(p.x), 100.0f);
        EXPECT_LE(std::abs(p.y), 100.0f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // A variance of 100 allows x from -100 to 100. Twenty draws that span no more than 50 of those
    // 200 points would mean that they hardly vary.
    EXPECT_GT(maxX - minX, 50.0f);
}

// --- Drawing ---------------------------------------------------------------------------------------

using testing_support::colorNear;
using testing_support::writePicture;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class ParticleDrawingTest : public testing_support::RenderingTest {
protected:
    // One red square particle of 64 points that stays at the emitter's origin.
    ParticleSystemQuad* redSquare() {
        // The picture is only 16 pixels wide; the start size of 64 in the file decides how large
        // the particle is drawn.
        const std::string picture = writePicture(folder_ / "red.png", 16, 16, [](int, int) { return kRed; });
        const std::string file = writeFile(
            folder_ / "red.plist",
            plist(entry("capacity", "<integer>1</integer>") + entry("life", "<real>100</real>") +
                  entry("emissionRate", "<real>1000</real>") + entry("startSize", "<real>64</real>") +
                  entry("texture", "<string>" + picture + "</string>")));
        return ParticleSystemQuad::create(file);
    }
};

TEST_F(ParticleDrawingTest, ParticlesAreDrawnWhereTheyAre) {
    ParticleSystemQuad* system = redSquare();
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    system->setPosition(200, 600);
    scene()->addChild(system);

    RefPtr<Image> frame = drawFrame(); // the frame that emits
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 200, 600), kRed));
    // The square reaches 32 points from its centre in each direction, so an offset of 24 is still
    // inside and one of 40 is outside.
    EXPECT_TRUE(colorNear(at(*frame, 200 + 24, 600 - 24), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 200 + 40, 600), kBlack));
    EXPECT_TRUE(colorNear(at(*frame, 200, 600 - 40), kBlack));
    EXPECT_TRUE(colorNear(at(*frame, 320, 480), kBlack));

    system->setVisible(false);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 200, 600), kBlack));
}

TEST_F(ParticleDrawingTest, InsideWidgetsAndLayersTheParentsTransformAndOpacityApply) {
    auto* layer = Layer::create();
    layer->setPosition(100, 0);
    scene()->addChild(layer);
    auto* widget = Widget::create();
    widget->setPosition({100, 200});
    layer->addChild(widget);
    ParticleSystemQuad* system = redSquare();
    ASSERT_NE(system, nullptr);
    widget->addChild(system);

    drawFrame();
    RefPtr<Image> frame = drawFrame();
    // The layer's (100, 0) and the widget's (100, 200) add up to (200, 200). The black sample at
    // (100, 200) is where the square would appear if the layer's offset were lost.
    EXPECT_TRUE(colorNear(at(*frame, 200, 200), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 100, 200), kBlack));

    // The system's own opacity isn't touched, so the square can vanish only through its parent's.
    widget->setOpacity(0);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 200, 200), kBlack));
}

TEST_F(ParticleDrawingTest, FreeParticlesInACapturedTreeAreDrawnWhereTheyAreInThatTree) {
    auto* layer = Layer::create();
    scene()->addChild(layer);
    ParticleSystemQuad* system = redSquare();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->getPositionType(), ParticleDefinition::PositionType::Free);
    system->setPosition(200, 600);
    layer->addChild(system);
    // The particle is born while the layer has its full size, so its place in the world is taken
    // under a different transform from the one in force during the capture.
    drawFrame();
    drawFrame();

    // A capture as the game makes one: the whole layer shrunk to half size into a texture of half
    // the screen, centred, then put back.
    RefPtr<RenderTexture> capture(RenderTexture::create(320, 480));
    ASSERT_NE(capture.get(), nullptr);
    // The anchor has to count here, so that the position names the layer's middle. Scaled by half
    // about that middle, x goes to 160 + (x - 320) / 2 = x / 2, and y likewise to y / 2.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setScale(0.5f);
    layer->setPosition(160, 240);
    // Clearing to transparent makes an untouched pixel read (0, 0, 0, 0), which tells it apart
    // from drawn black.
    capture->beginWithClear(0, 0, 0, 0);
    capture->visitNode(layer);
    capture->end();
    // The layer has to be back in place before the next drawFrame, or the screen would show it at
    // half size.
    layer->setScale(1.0f);
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setPosition(0, 0);

    RefPtr<Image> picture = capture->newImage();
    ASSERT_NE(picture.get(), nullptr);
    // Rows top-down: the emitter's (200, 600) lands at (100, 300) of the capture.
    EXPECT_TRUE(colorNear(picture->getPixel(100, 480 - 300), kRed));
    // At half scale the square reaches 16 pixels from its centre: 12 is inside and 24 is outside.
    EXPECT_TRUE(colorNear(picture->getPixel(100 + 12, 480 - 300 + 12), kRed));
    EXPECT_EQ(picture->getPixel(100 + 24, 480 - 300), Color4B(0, 0, 0, 0));
    EXPECT_EQ(picture->getPixel(300, 60), Color4B(0, 0, 0, 0));

    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 200, 600), kRed)) << "the frame after the capture is unchanged";
    // The capture put the particle at this spot; on the screen it has to be empty.
    EXPECT_TRUE(colorNear(at(*frame, 100, 300), kBlack));
}

TEST_F(ParticleDrawingTest, LocalZDecidesWhatIsOnTop) {
    // The sprite is 128 wide and covers the 64-point square completely when both share a centre,
    // so one sample there tells which of them is on top.
    const std::string blue = writePicture(folder_ / "blue.png", 128, 128, [](int, int) { return kBlue; });
    auto* sprite = Sprite::create(blue);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(320, 480);
    scene()->addChild(sprite, 0);
    ParticleSystemQuad* system = redSquare();
    ASSERT_NE(system, nullptr);
    system->setPosition(320, 480);
    // Added after the sprite but with a lower local z: the z value has to win over the order of
    // adding.
    scene()->addChild(system, -2);

    drawFrame();
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 320, 480), kBlue));

    scene()->reorderChild(system, 50);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 320, 480), kRed));
}

TEST_F(ParticleDrawingTest, AMissingPictureIsReportedAndPlainSquaresAreDrawn) {
    const std::string file =
        writeFile(folder_ / "lost.plist",
                  plist(entry("capacity", "<integer>1</integer>") + entry("life", "<real>100</real>") +
                        entry("emissionRate", "<real>1000</real>") + entry("startSize", "<real>64</real>") +
                        entry("startColor", "<array><real>0</real><real>0</real><real>255</real></array>") +
                        entry("texture", "<string>particle/absent.png</string>")));
    // Opened before the load, because the absent picture is reported while the system is being
    // created. The system itself must still be made.
    LogCapture log;
    ParticleSystemQuad* system = ParticleSystemQuad::create(file);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(log.contains("particle/absent.png"));
    system->setPosition(320, 480);
    scene()->addChild(system);
    drawFrame();
    RefPtr<Image> frame = drawFrame();
    // With no picture to sample, the blue can come only from the start colour in the file.
    EXPECT_TRUE(colorNear(at(*frame, 320, 480), kBlue));
}

} // namespace
} // namespace engine
