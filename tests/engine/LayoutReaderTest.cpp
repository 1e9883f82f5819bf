/*
 * Feeds JSON layout files to LayoutReader and checks the widget trees, log lines and touch
 * behaviour that result. LayoutReaderTest writes each file under a temp folder set as the
 * FileUtils asset root, so the reader is called with relative names, and Helper lookups then fetch
 * widgets from the tree by name or tag. Bad files must yield null and a single error line. The
 * modal test adds the tree to a running scene and sends touches through the dispatcher, and
 * LayoutPictureTest renders pictures named by a file.
 */
#include "engine/ui/LayoutReader.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// The temporary stream is destroyed at the end of its statement, so the file is closed and
// complete when the function returns.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Layout files under a temp asset root, read through FileUtils by relative names.
class LayoutReaderTest : public test::EngineFixture {
protected:
    // The base fixture starts first. FileUtils is a shared instance, so it is reset before it is
    // pointed at this test's folder.
    void SetUp() override {
        EngineFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / (std::string("layouts_") + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(root_.string());
    }
    void TearDown() override {
        // Cancels touches that are still held, for instance after a failed assertion between Began
        // and Ended, so they do not carry over. It runs before the base TearDown, while the
        // Director's dispatcher is still in use.
        for (Touch* touch : dispatcher()->getActiveTouches()) {
            dispatcher()->dispatchTouch(TouchPhase::Cancelled, touch->getId(), touch->getLocation());
        }
        FileUtils::getInstance()->reset();
        fs::remove_all(root_);
        EngineFixture::TearDown();
    }

    // Writes ui/<name> holding {"version": 1, "root": <root>} and returns its relative name.
    std::string layout(const std::string& name, const std::string& root) {
        writeText(root_ / "ui" / name, "{\"version\": 1, \"root\": " + root + "}");
        return "ui/" + name;
    }

    fs::path root_;
};

// One tree serves two tests. It holds two widgets named dup, one inside panel with tag 1 and one
// directly under root with tag 2 and a lower z, so the lookup order can be told apart. Changing
// names, order or sizes here changes the positions and results expected below.
const char* const kNestedTree = R"({
  "kind": "Layout", "name": "root", "size": [640, 960],
  "children": [
    { "kind": "Layout", "name": "panel", "position": [100, 200], "size": [300, 200], "z": 3,
      "layoutType": "relative", "backgroundColor": [10, 20, 30, 40],
      "children": [
        { "kind": "Button", "name": "ok", "size": [40, 20], "tag": 4208917166,
          "layoutParameter": { "align": "topRight", "margin": { "top": 10, "right": 5 } } },
        { "kind": "Widget", "name": "dup", "tag": 1, "size": [5, 5] },
        { "kind": "Widget", "size": [5, 5] }
      ] },
    { "kind": "Widget", "name": "dup", "tag": 2, "z": -5, "size": [5, 5] },
    { "kind": "CheckBox", "name": "box", "selected": true, "enabled": false, "size": [30, 30] },
    { "kind": "ImageView", "name": "pic", "position": [7, 8], "anchor": [0, 1], "size": [50, 60],
      "visible": false, "opacity": 128, "color": [255, 0, 0], "scale": [2, 3], "rotation": 45 },
    { "kind": "Text", "name": "label", "text": "Hello", "fontSize": 30, "textColor": [0, 0, 255] },
    { "kind": "ScrollView", "name": "list", "size": [100, 100], "direction": "horizontal",
      "innerSize": [400, 100], "bounce": true, "touchEnabled": false, "layoutType": "relative",
      "children": [ { "kind": "Button", "name": "item", "swallowTouches": false, "size": [20, 20],
                      "layoutParameter": { "align": "topLeft", "margin": { "left": 10 } } } ] }
  ]
})";

TEST_F(LayoutReaderTest, ANestedFileBuildsTheTreeWithItsProperties) {
    Widget* root = LayoutReader::widgetFromFile(layout("nested.json", kNestedTree));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<Layout*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    // Counts direct children; the widgets inside panel and list are not included.
    EXPECT_EQ(root->getChildrenCount(), 6u);

    Layout* panel = Helper::seekLayoutByName(root, "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), Vec2(100, 200));
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    EXPECT_EQ(panel->getLayoutType(), Layout::Type::RELATIVE);
    EXPECT_EQ(panel->getBackgroundColor(), Color4B(10, 20, 30, 40));

    Button* ok = Helper::seekButtonByName(root, "ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getParent(), panel);
    // This is the file's 4208917166 in hexadecimal. It is above 2147483647, so a tag read as a
    // signed 32-bit number would not survive.
    EXPECT_EQ(ok->getTag(), 0xFADEFAAEu);
    // In the 300 x 200 panel the right margin 5 and half the width 20 give x = 275, and the top
    // margin 10 and half the height 10 give y = 180. The position is that of the button's centre.
    EXPECT_EQ(ok->getPosition(), Vec2(300 - 5 - 20, 200 - 10 - 10)); // placed by its margins
    // The file says nothing about swallowing touches for this button, so this is the default for
    // its kind. The image view further down has the opposite default.
    EXPECT_TRUE(ok->isSwallowTouches());

    CheckBox* box = Helper::seekCheckBoxByName(root, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    EXPECT_FALSE(box->isEnabled());

    ImageView* pic = Helper::seekImageViewByName(root, "pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getPosition(), Vec2(7, 8));
    EXPECT_EQ(pic->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(pic->getContentSize(), Size(50, 60));
    EXPECT_FALSE(pic->isVisible());
    EXPECT_EQ(pic->getOpacity(), 128);
    EXPECT_EQ(pic->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(pic->getScaleX(), 2.0f);
    EXPECT_EQ(pic->getScaleY(), 3.0f);
    EXPECT_EQ(pic->getRotation(), 45.0f);
    EXPECT_FALSE(pic->isSwallowTouches());

    Text* label = Helper::seekTextByName(root, "label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontSize(), 30.0f);
    EXPECT_EQ(label->getTextColor(), Color3B(0, 0, 255));

    ScrollView* list = Helper::seekScrollViewByName(root, "list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), ScrollDirection::HORIZONTAL);
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 100));
    EXPECT_TRUE(list->isBounceEnabled());
    EXPECT_FALSE(list->isTouchEnabled());
    Button* item = Helper::seekButtonByName(root, "item");
    ASSERT_NE(item, nullptr);
    // Children of a scroll view in the file must land in its inner container, so that they move
    // when it scrolls.
    EXPECT_EQ(item->getParent(), list->getInnerContainer());
    EXPECT_FALSE(item->isSwallowTouches());
    // The left margin 10 plus half the width gives x = 20, and the container height 100 less half
    // the height gives y = 90.
    EXPECT_EQ(item->getPosition(), Vec2(20, 90)); // placed in the inner container
}

TEST_F(LayoutReaderTest, LookupIsDepthFirstInInsertionOrderWithTheRootIncluded) {
    Widget* root = LayoutReader::widgetFromFile(layout("nested.json", kNestedTree));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);
    // The first "dup" sits deep in the first child; the second is a later child drawn first.
    Widget* dup = Helper::seekWidgetByName(root, "dup");
    ASSERT_NE(dup, nullptr);
    // Tag 1 shows that the search finishes panel's subtree before going on to root's next child. A
    // level-by-level search, or one in drawing order, would return tag 2.
    EXPECT_EQ(dup->getTag(), 1u);
    EXPECT_EQ(Helper::seekWidgetByName(root, ""), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "nobody"), nullptr);
    // A null root is accepted and finds nothing, so a failed load can be passed straight to a
    // lookup.
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "root"), nullptr);
    // Typed lookups take the widget of that name only when it is of the kind.
    EXPECT_EQ(Helper::seekButtonByName(root, "box"), nullptr);
    EXPECT_EQ(Helper::seekLayoutByName(root, "ok"), nullptr);
    EXPECT_NE(Helper::seekLayoutByName(root, "list"), nullptr); // a scroll view is a panel
    EXPECT_EQ(Helper::seekScrollViewByName(root, "panel"), nullptr);
    // The pointers are compared, so the tag search and the name search must reach the same widget.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 0xFADEFAAEu), Helper::seekWidgetByName(root, "ok"));
}

TEST_F(LayoutReaderTest, ABadFileGivesNullAndOneLineNamingTheFileAndTheFault) {
    struct Case {
        const char* name;
        const char* text; // null: no file
        const char* fault;
    };
    // Each fault text is a part of the expected message. For errors inside the tree it mostly
    // gives the path to the key, such as root.children[0].kind, so a layout's author can find the
    // spot. The tag 4294967295 fits in 32 unsigned bits and is refused all the same, and opacity
    // 300 lies above 255.
    const Case cases[] = {
        {"missing.json", nullptr, "file not found"},
        {"broken.json", R"({"version": 1, "root": {"kind": "Layout",)", "not valid JSON"},
        {"kind.json", R"({"version": 1, "root": {"kind": "Layout", "children": [{"kind": "Buton"}]}})",
         "root.children[0].kind: unknown kind \"Buton\""},
        {"nokind.json", R"({"version": 1, "root": {"name": "x"}})", "root.kind"},
        {"key.json", R"({"version": 1, "root": {"kind": "Button", "image": "a.png"}})",
         "root.image: unknown key for a Button"},
        {"type.json", R"({"version": 1, "root": {"kind": "Widget", "position": "10,20"}})", "root.position"},
        {"range.json", R"({"version": 1, "root": {"kind": "Widget", "opacity": 300}})", "root.opacity"},
        {"tag.json", R"({"version": 1, "root": {"kind": "Widget", "tag": 4294967295}})", "root.tag"},
        {"align.json", R"({"version": 1, "root": {"kind": "Widget", "layoutParameter": {"align": "up"}}})",
         "unknown alignment"},
        {"version.json", R"({"version": 2, "root": {"kind": "Widget"}})", "version"},
        {"array.json", R"([1, 2])", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text != nullptr) {
            writeText(root_ / "ui" / c.name, c.text);
        }
        // Opened after the file is written and renewed for each case, so the line count belongs to
        // this one load.
        LogCapture capture;
        EXPECT_EQ(LayoutReader::widgetFromFile(std::string("ui/") + c.name), nullptr);
        const auto lines = capture.lines();
        // Asserted rather than expected, because the checks below read lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].priority, LogPriority::Error);
        EXPECT_NE(lines[0].message.find(std::string("ui/") + c.name), std::string::npos) << lines[0].message;
        EXPECT_NE(lines[0].message.find(c.fault), std::string::npos) << lines[0].message;
    }
}

TEST_F(LayoutReaderTest, AModalPanelBlocksWhatLiesBeneathAndAPlainRootDoesNot) {
    struct Case {
        const char* name;
        bool rootSwallows;
        Vec2 at;
        bool beneathHears;
    };
    // The dialog covers 100 to 300 on both axes and its button 180 to 220, so (150, 150) hits the
    // dialog alone and (200, 200) hits the button. The plain panel covers 400 to 500, and (50,
    // 900) touches nothing but the root.
    const Case cases[] = {
        {"on the dialog", false, {150, 150}, false},
        {"on the dialog's button", false, {200, 200}, false},
        {"on a plain panel", false, {450, 450}, true},
        {"on the bare root", false, {50, 900}, true},
        {"on a swallowing root", true, {50, 900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        frames(1);
        Node* beneath = Node::create();
        scene->addChild(beneath, -1);
        int heard = 0;
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, but the listener is not asked when a widget above it
        // has swallowed the touch. The count therefore shows whether the touch got through.
        listener->onTouchBegan = [&heard](Touch*, Event*) {
            ++heard;
            return true;
        };
        // The listener takes its priority from the node's place in the scene. At z -1 that node
        // lies under the layout tree, so the widgets are offered the touch first.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);

        // The tree is the same in each case except for the root's swallowTouches flag, which is
        // spliced in as a bare JSON true or false.
        const std::string root =
            std::string(R"({ "kind": "Layout", "size": [640, 960], "swallowTouches": )") +
            (c.rootSwallows ? "true" : "false") + R"(, "children": [
            { "kind": "Layout", "name": "dialog", "position": [100, 100], "size": [200, 200],
              "swallowTouches": true,
              "children": [ { "kind": "Button", "name": "close", "position": [100, 100], "size": [40, 40] } ] },
            { "kind": "Layout", "name": "plain", "position": [400, 400], "size": [100, 100] } ] })";
        Widget* tree = LayoutReader::widgetFromFile(layout("modal.json", root));
        ASSERT_NE(tree, nullptr);
        scene->addChild(tree);
        std::vector<Widget::TouchEventType> button;
        Helper::seekButtonByName(tree, "close")
            ->addTouchEventListener([&button](Ref*, Widget::TouchEventType type) { button.push_back(type); });

        dispatcher()->dispatchTouch(TouchPhase::Began, 0, c.at);
        dispatcher()->dispatchTouch(TouchPhase::Ended, 0, c.at);
        EXPECT_EQ(heard > 0, c.beneathHears);
        // The dialog must block what lies beneath it without blocking its own button, which still
        // receives the full touch.
        if (c.at == Vec2(200, 200)) {
            EXPECT_EQ(button, (std::vector<Widget::TouchEventType>{Widget::TouchEventType::BEGAN,
                                                                   Widget::TouchEventType::ENDED}));
        }
        // The listener's callback refers to heard, which goes out of scope at the end of this
        // pass, so it is removed before then.
        dispatcher()->removeEventListener(listener);
    }
}

// Pictures named in a file, drawn.
class LayoutPictureTest : public testing_support::RenderingTest {};

TEST_F(LayoutPictureTest, PicturesComeFromTheFileAndAMissingOneIsNoFault) {
    const std::string green = testing_support::writePicture(folder_ / "green.png", 20, 10, [](int, int) {
        return Color4B{0, 255, 0, 255};
    });
    // This fixture sets no asset root of its own, so the layout and its green picture are named by
    // the paths the helpers return instead of relative to one.
    const std::string file = path("pictures.json");
    writeText(file, R"({"version": 1, "root": {"kind": "Layout", "size": [640, 960], "children": [
        {"kind": "ImageView", "name": "pic", "image": ")" +
                        green + R"(", "position": [200, 200]},
        {"kind": "Button", "name": "button", "normal": "no/such/picture.png", "position": [400, 400]},
        {"kind": "Layout", "name": "panel", "backgroundImage": ")" +
                        green + R"(", "position": [400, 600]}
    ]}})");
    LogCapture capture;
    Widget* root = LayoutReader::widgetFromFile(file);
    ASSERT_NE(root, nullptr);
    // A missing picture is logged but does not fail the load: the root is still returned, and the
    // button exists without a normal renderer.
    EXPECT_TRUE(capture.contains("no/such/picture.png"));
    ImageView* pic = Helper::seekImageViewByName(root, "pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getContentSize(), Size(20, 10)); // the picture's size
    Button* button = Helper::seekButtonByName(root, "button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalRenderer(), nullptr);
    // The panel has no size in the file, so it takes the size of its background picture.
    EXPECT_EQ(Helper::seekLayoutByName(root, "panel")->getContentSize(), Size(20, 10));

    // Enlarges the 20 x 10 picture to 200 x 100 design units around (200, 200), covering x 100 to
    // 300 and y 150 to 250. The probe at (290, 240) then lies just inside a corner and the one at
    // (310, 200) just outside the right edge.
    pic->setScale(10.0f);
    scene()->addChild(root);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 200, 200), {0, 255, 0, 255}));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 290, 240), {0, 255, 0, 255}));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 310, 200), {0, 0, 0, 255}));
    // A panel is placed by its lower left corner, so this one covers x 400 to 420 and y 600 to
    // 610, and the probe hits its middle.
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 410, 605), {0, 255, 0, 255}));
}

} // namespace
} // namespace engine
