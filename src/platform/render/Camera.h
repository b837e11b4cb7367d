#pragma once
// An orthographic 2D camera: what part of the world the screen shows, and conversions between the two.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace Platform {

// Coordinates used here:
//   world    - world units; the camera's position is the centre of the view (rotation and scale are ignored).
//   screen   - pixels of the camera's output, origin at the BOTTOM-left corner, y up (not SDL's top-left);
//              z is the distance in front of the camera (world z = camera z + screen z).
//   viewport - 0..1 across the output, origin bottom-left, y up; z as for screen.
class Camera : public Component {
  public:
    float orthographicSize = 5.0f;                  // half the view height in world units, above 0
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};  // clears the view before drawing
    bool isMain = true;                             // tagged as the main camera (see main())

    // Screen size in the pointer's units (the logical layout); the display sets it every frame (tests set
    // it).
    int pixelWidth;
    int pixelHeight;

    Camera();

    // Width over height of the output; 1 when the height is not positive.
    float aspect() const;
    // Screen pixels per world unit at the current size.
    float PixelsPerUnit() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // The first active, enabled camera tagged isMain; else the first active, enabled camera registered;
    // nullptr when there is none.
    static Camera* main();
    // Every awake camera, in the order they woke (destroyed ones are dropped).
    static std::vector<Camera*> allCameras();

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override {
        f("orthographicSize", orthographicSize);
        f("backgroundColor", backgroundColor);
        f("isMain", isMain);
    }

  private:
    static std::vector<Ref<Camera>>& Registry();
};

}  // namespace Platform
