/*
 * Checks layout, hit testing, draw order and scrolling on a reference screen 1080 wide and 1920
 * high, with y going up. Tests build small trees under a canvas, queue mouse or touch input, run a
 * frame to have it handled, and then read rects, click lists or the draw list. The scroll tests
 * share a wide strip inside a narrower view, where the strip's position is the state that
 * dragging, gliding and springing back change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

namespace {

struct UiFixture : ::testing::Test {
    EngineFixture f;
    Scene& scene = f.engine.scene();
    // Built by a member function that uses f, so f must stay declared above it.
    GameObject& canvas = MakeCanvas();

    GameObject& MakeCanvas() {
        GameObject& c = f.engine.scene().CreateObject("Canvas");
        c.AddComponent<Canvas>();
        return c;
    }
    GameObject& Panel(const char* name, GameObject& parent, Vec2 pos, Vec2 size, bool image = true) {
        GameObject& go = scene.CreateObject(name, &parent);
        auto& rt = go.AddComponent<UiRect>();
        rt.positionInParent = pos;
        rt.rectSize = size;
        if (image) go.AddComponent<Image>();
        return go;
    }
    Button& MakeButton(const char* name, GameObject& parent, Vec2 pos, std::vector<std::string>* clicks) {
        GameObject& go = Panel(name, parent, pos, {200, 100});
        Button& b = go.AddComponent<Button>();
        // Both captures are pointers: the list must last as long as clicks can arrive, and name
        // must be a string that lasts too, such as a literal.
        b.WhenClicked([clicks, name] { clicks->push_back(name); });
        return b;
    }
    // Reference pixels, y up: press in one frame, release in the next.
    void Click(Vec2 down, Vec2 up) {
        f.NextInput([down](InputState& in) {
            in.SetMousePosition(down);
            in.SetMouseButton(0, true);
        });
        f.Frames(1);
        f.NextInput([up](InputState& in) {
            in.SetMousePosition(up);
            in.SetMouseButton(0, false);
        });
        f.Frames(1);
    }
    void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        f.NextInput([from](InputState& in) { in.TouchBegan(0, from); });
        f.Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // i runs from 1 to steps, so the last move is exactly at the target and the release
            // adds no distance.
            Vec2 p = Vec2::Lerp(from, to, float(i) / float(steps));
            f.NextInput([p](InputState& in) { in.TouchMoved(0, p); });
            f.Frames(1);
        }
        // With release false the touch stays down, so a test can read the position in mid-drag; it
        // then has to call Release itself.
        if (release) Release(to);
    }
    void Release(Vec2 at) {
        f.NextInput([at](InputState& in) { in.TouchEnded(0, at); });
        f.Frames(1);
    }
};

TEST_F(UiFixture, AnchorsPivotAndOffsetsPlaceRectsOnTheReferenceScreen) {
    GameObject& bar = Panel("TopBar", canvas, {0, -20}, {0, 200});
    auto& rt = *bar.FindOwn<UiRect>();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    // The anchors span the width, so the size's 0 means nothing added to 1080. The pivot is the
    // top edge, at 1920 - 20 = 1900, and 200 down from there is 1700.
    EXPECT_EQ(rt.ScreenRect(), (Rect{0, 1700, 1080, 200})) << "stretched along the top, 20 px down";
    GameObject& icon = Panel("Icon", bar, {50, 0}, {100, 100});
    auto& irt = *icon.FindOwn<UiRect>();
    irt.anchorMin = irt.anchorMax = {0, 0.5f};
    irt.pivot = {0, 0.5f};
    // The bar's middle is at y 1800 and the icon is held there by its left middle, so its lower
    // edge is at 1800 - 50 = 1750.
    EXPECT_EQ(irt.ScreenRect(), (Rect{50, 1750, 100, 100}));
    // The transform's offset and scale apply on top (what slide and pop tweens use).
    bar.transform().SetLocalPosition({1080, 0, 0});
    icon.transform().SetLocalScale({2, 2, 1});
    // The bar's shift moves its child from x 50 to 1130. Doubling works around the icon's pivot,
    // its left middle, so x stays and y becomes 1800 - 100 = 1700.
    EXPECT_EQ(irt.ScreenRect(), (Rect{1130, 1700, 200, 200}));
}

TEST_F(UiFixture, APressAndReleaseInsideClicksTheTopmostInteractableButton) {
    std::vector<std::string> clicks;
    Button& under = MakeButton("Under", canvas, {0, 0}, &clicks);
    Button& over = MakeButton("Over", canvas, {50, 0}, &clicks);  // later sibling: drawn on top
    f.Frames(1);
    // Under covers x 440 to 640 and Over 490 to 690, so 600 lies on both and 460 on Under alone.
    const Vec2 centre{540, 960}, overlap{600, 960}, onlyUnder{460, 960}, outside{100, 100};
    Click(overlap, overlap);
    Click(onlyUnder, onlyUnder);
    Click(onlyUnder, outside);  // released elsewhere: no click
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
    clicks.clear();
    over.interactable = false;  // still on top: it swallows the press
    Click(overlap, overlap);
    EXPECT_TRUE(clicks.empty());
    over.owner().SetShown(false);
    f.Frames(1);
    Click(overlap, overlap);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
    // A tap whose press and release arrive in one poll still clicks.
    clicks.clear();
    f.NextInput([centre](InputState& in) {
        in.SetMousePosition(centre);
        in.SetMouseButton(0, true);
        in.SetMouseButton(0, false);
    });
    f.Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
    (void)under;
}

TEST_F(UiFixture, ChildImagesRaiseTheButtonAndDrawInHierarchyOrder) {
    std::vector<std::string> clicks;
    Button& b = MakeButton("Play", canvas, {0, 0}, &clicks);
    // Made without an image, so the label adds only its text to the draw list and the count is 3.
    GameObject& label = Panel("Label", b.owner(), {0, 0}, {100, 50}, false);
    label.AddComponent<Text>().text = "PLAY";
    Panel("Icon", b.owner(), {0, 0}, {40, 40});
    f.Frames(1);
    const auto& items = f.engine.BuildDrawList().items();  // headless draws none of its own
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object, b.owner().id());
    EXPECT_EQ(items[1].kind, DrawItem::Kind::Text);
    EXPECT_EQ(*items[1].text, "PLAY");
    Click({540, 960}, {540, 960});  // lands on the icon, a child of the button
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(UiFixture, WorldSpritesDrawBeforeCanvasesInSortingOrder) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.AddComponent<Camera>().orthographicSize = 24;
    GameObject& road = scene.CreateObject("Road");
    road.AddComponent<SpriteRenderer>().sortingOrder = 0;
    GameObject& car = scene.CreateObject("Car");
    auto& carSr = car.AddComponent<SpriteRenderer>();
    carSr.sortingOrder = 5;
    carSr.size = {3, 5.6f};
    car.transform().SetPosition({2.5f, -14, 0});
    // Created last but drawn first: lower order.
    GameObject& grass = scene.CreateObject("Grass");
    grass.AddComponent<SpriteRenderer>().sortingOrder = -1;
    // The canvas was made before the sprites, so finding this panel last shows that UI follows the
    // world whatever the creation order.
    Panel("Hud", canvas, {0, 0}, {100, 100});
    f.Frames(1);
    const auto& items = f.engine.BuildDrawList().items();  // headless draws none of its own
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].object, grass.id());
    EXPECT_EQ(items[1].object, road.id());
    EXPECT_EQ(items[2].object, car.id());
    EXPECT_TRUE(items[3].ui);
    // 48 world units tall = 1920 px: 40 px per unit; lane x 2.5 -> 640 px, y -14 -> 400 px.
    EXPECT_FLOAT_EQ(items[2].center.x, 640);
    // The world origin falls on the screen centre (540, 960), so x is 540 + 2.5 * 40 = 640 and y
    // is 960 - 14 * 40 = 400.
    EXPECT_FLOAT_EQ(items[2].center.y, 400);
    EXPECT_FLOAT_EQ(items[2].size.x, 120);
    EXPECT_FLOAT_EQ(items[2].size.y, 224);
}

struct ScrollFixture : UiFixture {
    ScrollView* scroll = nullptr;
    UiRect* content = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        GameObject& view = Panel("Carousel", canvas, {0, 0}, {1000, 400});
        scroll = &view.AddComponent<ScrollView>();
        GameObject& c = Panel("Content", view, {0, 0}, {5000, 400});
        content = c.FindOwn<UiRect>();
        // Holding the strip by its left middle makes position 0 the start. 5000 px in a 1000 px
        // view leave 4000 to travel, so the far end is -4000.
        content->anchorMin = content->anchorMax = content->pivot = {0, 0.5f};
        scroll->content = content;
        scroll->onBeginDrag = [this] { events.push_back("begin"); };
        // Joins repeated moves into one entry, so the list shows the order of events and does not
        // depend on the number of steps.
        scroll->onDrag = [this](Vec2) {
            if (events.empty() || events.back() != "drag") events.push_back("drag");
        };
        scroll->onEndDrag = [this] { events.push_back("end"); };
        f.Frames(1);
    }
};

TEST_F(ScrollFixture, NormalizedPositionReadsAndMovesTheContent) {
    EXPECT_FLOAT_EQ(scroll->normalizedX, 0);
    // Written like a plain field, yet the content moves at once: no frame runs before the next
    // check.
    scroll->normalizedX = 0.5f;
    EXPECT_FLOAT_EQ(content->positionInParent.x, -2000);
    EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition(), 0.5f);
    scroll->normalizedX = 1;
    EXPECT_FLOAT_EQ(content->positionInParent.x, -4000);
}

TEST_F(ScrollFixture, DragMovesTheContentWithEventsAndInertiaCarriesOn) {
    scroll->normalizedX = 0.5f;
    Drag({700, 960}, {400, 960}, 10, false);
    // The drag goes 300 px left from -2000, and the whole distance counts, including the first
    // step.
    EXPECT_FLOAT_EQ(content->positionInParent.x, -2300) << "follows the finger while dragging";
    Release({400, 960});
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag", "end"}));
    float released = content->positionInParent.x;
    f.Frames(30);
    EXPECT_LT(content->positionInParent.x, released - 50) << "glides on after the release";
    float glided = content->positionInParent.x;
    f.Frames(300);
    EXPECT_LT(std::abs(content->positionInParent.x - glided), 400) << "and slows down to a stop";
    // The speed must reach zero itself, not just fade towards it.
    EXPECT_FLOAT_EQ(scroll->velocity().x, 0);
}

TEST_F(ScrollFixture, OverDragIsResistedAndSpringsBack) {
    // With inertia off, the return to 0 can come only from the spring.
    scroll->inertia = false;
    Drag({300, 960}, {700, 960}, 8);  // pull right past the left end
    float pulled = content->positionInParent.x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 400) << "resisted past the end";
    f.Frames(60);
    EXPECT_NEAR(content->positionInParent.x, 0, 0.5) << "back at the end after the spring";
}

TEST_F(ScrollFixture, AShortPressOnAButtonInTheListClicksAndADragDoesNot) {
    std::vector<std::string> clicks;
    MakeButton("Card", content->owner(), {0, 0}, &clicks);
    auto& cardRt = *content->owner().transform().GetChild(0)->owner().FindOwn<UiRect>();
    cardRt.anchorMin = cardRt.anchorMax = {0, 0.5f};
    cardRt.positionInParent = {300, 0};
    f.Frames(1);
    // Content's left edge is at the view's left (x 40); the card's centre is 300 px in.
    Vec2 card{40 + 300, 960};
    Click(card, card + Vec2{4, 0});
    // The card moves along with the finger, so the release is still over it; the drag alone has to
    // cancel the click.
    Drag(card, card + Vec2{-200, 0}, 5);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Card"}));
}

}  // namespace
