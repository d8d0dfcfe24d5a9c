// The interface's components read from a scene file, with their values kept
// in range, and written back as they read.
#include "UITestSupport.h"

#include "platform/core/Log.h"

namespace zapper::testing {
namespace {

TEST_F(UITest, InterfaceComponentsReadTheirSceneFields) {
    // The fill amount of 1.5 is out of range on purpose, as is the group's alpha of -3 below:
    // loading must clamp such values, not reject the scene.
    Json image = {{"type", "Image"},           {"color", {1, 0, 0, 0.5}}, {"raycastTarget", false},
                  {"fillMethod", "Radial360"}, {"fillOrigin", 2},         {"fillClockwise", false},
                  {"fillAmount", 1.5}};
    Json text = {{"type", "Text"}, {"text", "100%"},
                 {"fontSize", 80}, {"alignment", "LowerRight"},
                 {"wrap", false},  {"lineSpacing", 1.5}};
    // Both anchors sit on the parent's top edge and span its width. The width is thus the parent's
    // plus sizeDelta.x, while the height is sizeDelta.y alone.
    Json fill = {{"name", "fillUp"},
                 {"position", {0, 200, 0}},
                 {"components",
                  {{{"type", "RectTransform"},
                    {"anchorMin", {0, 1}},
                    {"anchorMax", {1, 1}},
                    {"pivot", {0.5, 1}},
                    {"sizeDelta", {-100, 300}}},
                   image,
                   {{"type", "CanvasGroup"},
                    {"alpha", -3},
                    {"interactable", false},
                    {"blocksRaycasts", false},
                    {"ignoreParentGroups", true}}}}};
    Json label = {{"name", "processTxt"}, {"components", {text}}};
    Json scene = {{"objects",
                   {{{"name", "Canvas"},
                     {"components",
                      {{{"type", "RectTransform"}},
                       {{"type", "Canvas"},
                        {"referenceResolution", {720, 1280}},
                        {"matchWidthOrHeight", 1},
                        {"sortingOrder", 3}}}},
                     {"children", {fill, label}}}}}};
    world.content().AddScene("Fields", scene);
    // Installed before the load so that, if the load fails, the assertion can print the last
    // logged message.
    CapturingLogSink log;
    ASSERT_TRUE(world.LoadFirstScene("Fields"))
        << (log.Entries().empty() ? "" : log.Entries().back().message);

    GameObject* canvasObject = world.FindByName("Canvas");
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, Vector2(720, 1280));
    // A match of 1 scales by height alone. The 1080 pixels of screen width divided by 1.5 give the
    // 720 canvas units that the rectangle check below relies on.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);  // 1920 / 1280
    EXPECT_EQ(canvas->sortingOrder, 3);

    GameObject* fillUp = world.FindByName("fillUp");
    auto* rt = fillUp->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin, Vector2(0, 1));
    // The scene's object position is read as the anchored position, measured from the anchors and
    // not from the parent's centre.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 200));
    Rect r = rt->rect();  // the canvas is 720 × 1280 units
    // 720 units of canvas width with a sizeDelta of -100 leave 620.
    EXPECT_FLOAT_EQ(r.width, 620);
    EXPECT_FLOAT_EQ(r.height, 300);
    auto* img = fillUp->GetComponent<Image>();
    EXPECT_EQ(img->color, Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(img->fillOrigin, 2);
    EXPECT_FALSE(img->fillClockwise);
    EXPECT_EQ(img->fillAmount(), 1);  // clamped
    auto* group = fillUp->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->alpha(), 0);  // clamped
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(group->ignoreParentGroups);

    auto* t = world.FindByName("processTxt")->GetComponent<Text>();
    EXPECT_EQ(t->text, "100%");
    EXPECT_EQ(t->fontSize, 80);
    EXPECT_EQ(t->alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(t->wrap);
    EXPECT_EQ(t->lineSpacing, 1.5f);

    // Written back, the values read again the same.
    auto written = [](const ComponentType& type, const Component* c, const char* name) {
        // An unknown field name yields a null Json, so a renamed field fails the comparison
        // instead of dereferencing a null pointer.
        const FieldInfo* f = type.FindField(name);
        return f ? f->write(c) : Json();
    };
    // The clamped value is written, not the 1.5 that was read, so a further load gives the same
    // state. Enums go back out as their names, which keeps them readable by the same field.
    EXPECT_EQ(written(Image::StaticType(), img, "fillAmount"), Json(1.0f));
    EXPECT_EQ(written(Image::StaticType(), img, "fillMethod"), Json("Radial360"));
    EXPECT_EQ(written(CanvasGroup::StaticType(), group, "alpha"), Json(0.0f));
    EXPECT_EQ(written(Text::StaticType(), t, "alignment"), Json("LowerRight"));
}

TEST_F(UITest, ABadInterfaceFieldNamesTheFileAndTheObject) {
    // The faulty image sits on a child so that the message has to give the path through the
    // hierarchy, 'Canvas/bar', and not just the object's own name.
    Json scene = {{"objects",
                   {{{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children",
                      {{{"name", "bar"},
                        {"components", {{{"type", "Image"}, {"fillMethod", "Diagonal"}}}}}}}}}}};
    world.content().AddScene("Broken", scene);
    CapturingLogSink log;
    // An unknown enum name makes the whole load fail; it is not replaced by a default. The error
    // must identify the object, component and field and quote the rejected value, so that the
    // entry can be found in the scene.
    EXPECT_FALSE(world.LoadFirstScene("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "object 'Canvas/bar', component 'Image', field "
                             "'fillMethod': unknown value \"Diagonal\""));
}

}  // namespace
}  // namespace zapper::testing
