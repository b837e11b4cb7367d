/*
 * Converts points between world, screen and viewport space and keeps the list of awake cameras.
 * World and screen conversions share the scale from PixelsPerUnit and measure from the view
 * centre; the viewport ones go through them, using the pixel size. Awake adds a camera to the
 * shared list and OnDestroy takes it out, while main and allCameras read it and skip references
 * that no longer resolve.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

namespace Platform {

LONGARM_COMPONENT(Camera)

Camera::Camera() : pixelWidth(Screen::width), pixelHeight(Screen::height) {}

float Camera::aspect() const {
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
}

float Camera::PixelsPerUnit() const {
    float h = static_cast<float>(std::max(pixelHeight, 1));
    // The full view height is twice orthographicSize: 1920 pixels at size 5 give 192 pixels per
    // unit. A size of zero or less yields 0, which callers must handle before dividing.
    return orthographicSize > 0.0f ? h / (2.0f * orthographicSize) : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float ppu = PixelsPerUnit();
    if (ppu <= 0.0f) ppu = 1.0f;
    Vector3 centre = transform().position();
    float w = static_cast<float>(pixelWidth);
    float h = static_cast<float>(pixelHeight);
    // With a 1080x1920 output at size 5, the top-right corner lands 540 / 192 = 2.8125 units right
    // of the centre and 5 above it.
    return {centre.x + (screen.x - w * 0.5f) / ppu, centre.y + (screen.y - h * 0.5f) / ppu,
            centre.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float ppu = PixelsPerUnit();
    if (ppu <= 0.0f) ppu = 1.0f;
    Vector3 centre = transform().position();
    float w = static_cast<float>(pixelWidth);
    float h = static_cast<float>(pixelHeight);
    return {(world.x - centre.x) * ppu + w * 0.5f, (world.y - centre.y) * ppu + h * 0.5f, world.z - centre.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float w = static_cast<float>(pixelWidth);
    float h = static_cast<float>(pixelHeight);
    return ScreenToWorldPoint({viewport.x * w, viewport.y * h, viewport.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    // At least 1, so a zero-sized output cannot cause a division by zero.
    float w = static_cast<float>(std::max(pixelWidth, 1));
    float h = static_cast<float>(std::max(pixelHeight, 1));
    return {s.x / w, s.y / h, s.z};
}

std::vector<Ref<Camera>>& Camera::Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

Camera* Camera::main() {
    Camera* fallback = nullptr;
    for (const Ref<Camera>& ref : Registry()) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->isMain) return c;
        // Keep looking after this, since a tagged camera later in the list still wins.
        if (!fallback) fallback = c;
    }
    return fallback;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& ref : Registry())
        if (Camera* c = ref.Get()) out.push_back(c);
    return out;
}

void Camera::Awake() {
    Registry().emplace_back(this);
}

void Camera::OnDestroy() {
    auto& list = Registry();
    // Dead references are swept out along with this camera.
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const Ref<Camera>& r) { return !r || r == this; }),
        list.end());
}

}  // namespace Platform
