/*
 * Checks that UI described as JSON text becomes live, laid-out objects, and that bad font data is
 * refused with an error naming its source. The first test registers the UI types, loads the screen
 * into the active scene, forces a canvas update and then reads positions, references and alpha
 * from the built objects. The second loads a label whose font cannot be found, then hands bytes
 * that are no font straight to the font parser.
 */
#include "platform/ui/ui_types.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

// A home screen as a scene file builds it: a scaled canvas, a top bar anchored to the top
// edge, a faded group with a level caption in the shipped font, and the joystick's area.
const char* kScreen = R"({ "objects": [
  { "id": 1, "name": "Canvas", "components": [
      { "type": "RectTransform" },
      { "type": "Canvas", "fields": { "sortingOrder": 2 } },
      { "type": "CanvasScaler", "fields": { "referenceResolution": [720, 1280],
                                            "matchWidthOrHeight": 1 } } ] },
  { "id": 2, "name": "TopBar", "parent": 1, "components": [
      { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1],
          "pivot": [0.5, 1], "sizeDelta": [0, 120], "anchoredPosition": [0, -20] } },
      { "type": "Image", "fields": { "color": [0, 0, 0, 0.5], "raycastTarget": false } } ] },
  { "id": 3, "name": "Home", "parent": 1, "components": [
      { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0] } },
      { "type": "CanvasGroup", "fields": { "alpha": 0, "blocksRaycasts": false } } ] },
  { "id": 4, "name": "txtLevel", "parent": 3, "components": [
      { "type": "RectTransform", "fields": { "sizeDelta": [400, 80],
                                             "anchoredPosition": [0, 300] } },
      { "type": "Text", "fields": { "text": "LEVEL 1", "font": { "asset": "fonts/DejaVuSans" },
          "fontSize": 48, "alignment": "MiddleCenter", "color": [1, 1, 1, 1] } } ] },
  { "id": 5, "name": "Joystick", "parent": 1, "components": [
      { "type": "RectTransform" },
      { "type": "Image", "fields": { "color": [1, 1, 1, 0] } },
      { "type": "DynamicJoystick", "fields": { "background": { "ref": 6, "component": "RectTransform" },
          "deadZone": 0.1 } } ] },
  { "id": 6, "name": "Background", "parent": 5, "components": [ { "type": "RectTransform" } ] }
] })";

TEST_F(UiTest, ScreensLoadFromSceneFiles) {
    RegisterUiTypes();
    // The second argument only labels the text, which is already in memory; the other test expects
    // that label in its error.
    LoadResult r = SceneLoader::LoadText(kScreen, "home.scene.json", Scenes::Active());
    // Stops the test on failure, because the lines below take the first root and dereference its
    // components.
    ASSERT_TRUE(r.ok()) << r.error;
    GameObject* canvasObject = r.roots.at(0);
    EXPECT_EQ(canvasObject->GetComponent<Canvas>()->sortingOrder, 2);
    EXPECT_EQ(canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);
    // Screen rectangles depend on the canvas scale and the anchors, so the update has to run
    // before they are read.
    Canvas::ForceUpdateCanvases();

    Transform* root = canvasObject->transform();
    auto* bar = root->Find("TopBar")->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(bar->anchoredPosition(), Vector2(0, -20));
    Rect barRect = bar->GetScreenRect();
    // The bar hangs from the top edge by its pivot, 20 units down: 1280 - 20 = 1260 at scale 1.
    EXPECT_NEAR(barRect.yMax(), 1260, 1e-3f);
    // The anchors span the full width and sizeDelta adds 0, so the bar is as wide as the canvas.
    EXPECT_NEAR(barRect.width, 720, 1e-3f);

    auto* caption = root->Find("Home/txtLevel")->gameObject()->GetComponent<Text>();
    ASSERT_NE(caption, nullptr);
    // Compares pointers: the scene's font must be the same object that a direct load returns, not
    // a second copy.
    EXPECT_EQ(caption->font.get(), Resources::Load<Font>("fonts/DejaVuSans"));
    EXPECT_EQ(caption->alignment, TextAnchor::MiddleCenter);
    // Anchors left out of the file centre the caption on its parent: (360, 640) plus the offset
    // (0, 300).
    EXPECT_EQ(caption->rectTransform()->GetScreenRect().center(), Vector2(360, 940));
    // The caption's own colour is opaque; the 0 comes from the CanvasGroup on its parent, Home.
    EXPECT_EQ(caption->effectiveAlpha(), 0);

    auto* joystick = root->Find("Joystick")->gameObject()->GetComponent<DynamicJoystick>();
    ASSERT_NE(joystick, nullptr);
    // Object 5 refers to object 6, which comes later in the file, so references must resolve
    // whatever the order of the objects.
    EXPECT_EQ(joystick->background.get(),
              root->Find("Joystick/Background")->gameObject()->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(joystick->deadZone, 0.1f);
    // Comes last, since the checks above still use the loaded font.
    Resources::UnloadAll();
}

TEST_F(UiTest, AMissingFontIsRefusedWithItsPath) {
    RegisterUiTypes();
    const char* text = R"({ "objects": [ { "id": 1, "name": "Label", "components": [
        { "type": "RectTransform" },
        { "type": "Text", "fields": { "font": { "asset": "fonts/NoSuchFont" } } } ] } ] })";
    LoadResult r = SceneLoader::LoadText(text, "label.scene.json", Scenes::Active());
    EXPECT_FALSE(r.ok());
    // The message must name both the missing asset and the scene that asked for it.
    EXPECT_NE(r.error.find("fonts/NoSuchFont"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("label.scene.json"), std::string::npos) << r.error;

    std::string error;
    // Failure shows as a null result, with the reason written to the error argument.
    EXPECT_EQ(
        Font::FromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "junk.ttf", error),
        nullptr);
    EXPECT_NE(error.find("junk.ttf"), std::string::npos) << error;
}

}  // namespace
