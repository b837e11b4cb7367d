// A pop-up authored in a scene file: canvas, scaler, blocker, texts and a button wired to a method by name.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"

using namespace UiTest;

namespace {

// Stands in for the pop-up's controller. The scene text names this class twice, as a component of
// "Controller" and in the Close button's onClick call, so renaming it or ButtonClose means
// changing those strings too. The count in closes is how the test sees that a tap travelled from
// the button to the method.
class PanelProbe : public Component {
  public:
    int closes = 0;
    void ButtonClose() { ++closes; }
};
// The scene knows the type and the method only as strings, so both must be registered before a
// loaded scene can use them.
LONGARM_COMPONENT(PanelProbe)
LONGARM_ACTION(PanelProbe, ButtonClose)

constexpr const char* kScene = R"({
  "name": "PopupTest",
  "objects": [
    {"name": "Controller", "components": [{"type": "PanelProbe"}]},
    {"name": "Canvas",
     "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}},
                    {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}}],
     "children": [
       {"name": "Blocker",
        "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                       {"type": "Image", "fields": {"color": "#00000080"}}]},
       {"name": "Popup",
        "components": [{"type": "RectTransform", "fields": {"sizeDelta": [800, 600], "anchoredPosition": [0, 100]}},
                       {"type": "Image", "fields": {"color": [1, 1, 1, 1]}}],
        "children": [
          {"name": "Title",
           "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]}},
                          {"type": "Text", "fields": {"text": "음악", "fontSize": 60, "alignment": 1, "raycastTarget": false}}]},
          {"name": "Close",
           "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 40], "sizeDelta": [300, 120]}},
                          {"type": "Image", "fields": {"color": [0.2, 0.6, 1, 1]}},
                          {"type": "Button", "fields": {"pressScale": 0.9,
                             "onClick": {"calls": [{"target": "Controller", "component": "PanelProbe", "method": "ButtonClose"}]}}}]}
        ]}
     ]}
  ]
})";

}  // namespace

using SceneUiTest = UiFixture;

TEST_F(SceneUiTest, AuthoredPopupLaysOutAndItsButtonCallsTheController) {
    // Destroy is carried out by a frame, so a zero-length one runs before the scene loads its own
    // "Canvas". From here on objects are found by path, not through the fixture's canvas pointers.
    GameObject::Destroy(canvasObject);  // the fixture's own canvas is not needed here
    Engine::Instance().Frame(0);
    SceneLoader loader;
    // Each loader step builds on the one before it, so the test stops at the first failure and
    // prints the loader's own error.
    ASSERT_TRUE(loader.Parse(kScene, "PopupTest.json")) << loader.error().ToString();
    ASSERT_TRUE(loader.Create(Engine::Instance().activeScene())) << loader.error().ToString();
    ASSERT_TRUE(loader.Resolve()) << loader.error().ToString();
    loader.Activate();

    GameObject* close = GameObject::Find("Canvas/Popup/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FLOAT_EQ(close->GetComponent<Button>()->pressScale, 0.9f);
    EXPECT_EQ(close->GetComponent<Text>(), nullptr);
    auto* title = GameObject::Find("Canvas/Popup/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text, "음악");
    // The scene file stores the alignment as the number 1.
    EXPECT_EQ(title->alignment, Text::Alignment::UpperCenter);

    // The popup is 800 x 600 at 100 above the centre; the close button sits 40 above its bottom edge.
    Vector2 c[4];
    // Corners are only current after a layout pass, so one is run by hand instead of waiting for a
    // frame.
    GameObject::Find("Canvas")->GetComponent<Canvas>()->Layout();
    close->GetComponent<RectTransform>()->GetWorldCorners(c);
    // c[0] is the lower left corner and c[2] the upper right, y up. The popup's bottom edge is at
    // 960 + 100 - 300 = 760, so the button spans 390..690 by 800..920.
    EXPECT_EQ(c[0], (Vector2{540 - 150, 960 + 100 - 300 + 40}));
    EXPECT_EQ(c[2], (Vector2{540 + 150, 960 + 100 - 300 + 40 + 120}));

    auto* controller = GameObject::Find("Controller")->GetComponent<PanelProbe>();
    // The centre is at canvas y 860, which is 1060 counted from the top.
    Tap(540, 1920 - (960 + 100 - 300 + 40 + 60));  // the button's centre, in logical units (y down)
    EXPECT_EQ(controller->closes, 1);
    Tap(100, 100);          // on the blocker: nothing
    // Canvas y 1060 is the popup's own centre, above the button's top edge at 920.
    Tap(540, 1920 - 1060);  // on the popup body: nothing
    EXPECT_EQ(controller->closes, 1);
}
