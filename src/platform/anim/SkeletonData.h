#pragma once
// A skeleton as loaded from its file (assets/anim/FORMAT.md): bones, slots, skins and animations, shared by
// every instance and never changed after loading.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"

namespace Platform::Anim {

// Skeleton units are the art's pixels, y up, angles in degrees counter-clockwise.
struct SkeletonData {
    struct Bone {
        std::string name;
        int parent = -1;  // index into bones, -1 for a root
        float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;  // setup pose, local
    };
    struct Slot {
        std::string name;
        int bone = 0;
        std::string attachment;  // setup attachment name; empty: none
        Color color{};
    };
    // A sprite placed on its slot's bone: centre offset, turn and size in the bone's space.
    struct Attachment {
        std::string name;
        std::string sprite;  // asset path of the art (SVG under sprites/)
        float x = 0.0f, y = 0.0f, rotation = 0.0f, width = 0.0f, height = 0.0f;
        Color color{};         // multiplied with the slot's colour
        Vector2 corners[4]{};  // in the bone's space: lower-left, upper-left, upper-right, lower-right
    };
    struct Skin {
        std::string name;
        std::vector<std::vector<Attachment>> slots;  // per slot index, its attachments by name
        const Attachment* Find(int slot, std::string_view attachment) const;
    };

    enum class CurveType { Linear, Stepped, Eased };
    // How a key goes on to the next one.
    struct Curve {
        CurveType type = CurveType::Linear;
        Ease ease = Ease::Linear;
    };
    struct Key {
        float time = 0.0f;
        float value[4]{};  // rotate: degrees; translate: x, y; scale: x, y; colour: r, g, b, a; alpha: a
        Curve curve;
    };
    struct AttachmentKey {
        float time = 0.0f;
        std::string name;  // empty clears the slot
    };
    struct Timeline {
        // Bone values are relative to the setup pose: rotate and translate add, scale multiplies.
        // Slot colour and alpha are absolute.
        enum class Kind { Rotate, Translate, Scale, Color, Alpha, Attachment };
        Kind kind = Kind::Rotate;
        int target = 0;                          // bone index for bone kinds, slot index for slot kinds
        std::vector<Key> keys;                   // all kinds but Attachment; times never decrease
        std::vector<AttachmentKey> attachments;  // Attachment
        bool SameProperty(const Timeline& o) const { return kind == o.kind && target == o.target; }
    };
    struct Animation {
        std::string name;
        float duration = 0.0f;  // seconds: the last key's time, or the file's longer "duration"
        std::vector<Timeline> timelines;
    };

    std::string source;  // the file it came from, for log lines
    std::vector<Bone> bones;
    std::vector<int> boneOrder;  // bone indices with every parent before its children
    std::vector<Slot> slots;     // in setup draw order (first drawn first)
    std::vector<Skin> skins;     // skins[0] is "default"
    std::vector<Animation> animations;
    // The rectangle the setup pose fills (the file's "bounds", else the default skin's setup attachments):
    // interface animations fit it into their rectangle.
    float boundsX = 0.0f, boundsY = 0.0f, boundsWidth = 0.0f, boundsHeight = 0.0f;
    // Each bone's setup world scale (lengths of its world axes), for the size art is rasterised at.
    std::vector<Vector2> setupScale;
    // Optional art of the whole setup pose over the bounds (the file's "setupSprite"): drawn instead of the
    // parts while the skeleton rests in its setup pose with the default skin's art (one copy, and the very
    // picture a still image of it shows).
    std::string setupSprite;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
};

}  // namespace Platform::Anim
