#pragma once
// Picks the screen template nearest the screen's shape, sets the canvas match from it and publishes its name.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/gui/CanvasScaler.h"
#include "ui/ScreenTemplate.h"

namespace Assets::Larkspan::Script {

// Lives on the main scene's canvas, next to its CanvasScaler. The main scene authors the templates
//   9:21, 9:19.5, 9:18 -> match 0   (taller than the layout: fit the width, the extra height is spacing)
//   9:16               -> match 0.5 (the layout's own shape: width and height agree, so any match fits)
//   3:4                -> match 1   (wider than the layout: fit the height, the extra width is spacing)
// The level flow reads resoSelected to size the camera, the level grid to choose its rows.
class FixResolutionCanvas : public Platform::Component {
  public:
    static inline FixResolutionCanvas* instance = nullptr;  // the first fitter created

    bool isDebug = true;                                 // log the chosen template
    std::vector<ScreenTemplate> screenTemplates;         // supported shapes; sorted by aspect at start
    Platform::Ref<Platform::CanvasScaler> canvasScaler;  // the scaler on this object, found at start
    Platform::Vector2 currentScreenSize{0.0f, 0.0f};     // the screen size last seen, in pixels
    std::string resoSelected;                            // Name of the chosen template

    void Init();
    void Update_ScreenSize();
    // The main camera's pixel size, or the screen's when there is no main camera.
    Platform::Vector2 GetScreenSize() const;
    void SortFactor();
    // Index of the nearest template (a screen exactly between two takes the wider); -1 when there are no
    // templates or the screen is wider than all of them.
    int GetFactorIndex() const;
    void SetWindowAspectRatio();
    void SetResolutionFactor(const ScreenTemplate& screenTemplate);
    // Names the main camera's pixel size ("Screen 1600/2000") and keeps the match; nothing without a camera.
    void SetResolutionFactor_Default();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("isDebug", isDebug);
        f("screenTemplates", screenTemplates);
    }
};

}  // namespace Assets::Larkspan::Script
