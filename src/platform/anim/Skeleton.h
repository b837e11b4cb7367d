#pragma once
// One posed instance of a skeleton: bone transforms, slot attachments and colours, the current skin.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/SkeletonData.h"

namespace Platform::Anim {

// Unknown names (skin, slot, attachment) write one log line and change nothing.
class Skeleton {
  public:
    struct Bone {
        float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;  // local pose
        // World (skeleton space) transform from the last UpdateWorldTransform: p' = (a x + b y + wx, c x + d
        // y + wy).
        float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;
    };
    struct Slot {
        std::string attachmentName;                            // empty: none; kept across skins that lack it
        const SkeletonData::Attachment* attachment = nullptr;  // resolved in the skin, else the default skin
        Color color{};
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }

    // Bones and slots to the setup pose (slots: setup attachment, colour and draw order).
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // "" or "default" is the default skin alone. Slots keep their attachment names and look them up again.
    bool SetSkin(std::string_view name);
    const std::string& skinName() const { return skin_->name; }
    // Shows the named attachment on the slot; an empty name clears the slot.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    bool ClearAttachment(std::string_view slot) { return SetAttachment(slot, {}); }
    // The same by slot index, without a log line (animations use it); false when the name is unknown.
    bool SetAttachmentAt(int slot, std::string_view attachment);

    // Bone world transforms from the local poses, parents first.
    void UpdateWorldTransform();
    // Skeleton-space corners of the slot's attachment (lower-left, upper-left, upper-right, lower-right);
    // false when the slot shows nothing.
    bool AttachmentCorners(int slot, Vector2 out[4]) const;

    // True while every bone has its setup values, the draw order is the setup one and every slot shows its
    // setup attachment as the default skin has it, in its setup colour: the setup sprite may stand in.
    bool InSetupPose() const;

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    const Bone* FindBone(std::string_view name) const;
    const Slot* FindSlot(std::string_view name) const;

  private:
    const SkeletonData::Attachment* Resolve(int slot, std::string_view name) const;

    std::shared_ptr<const SkeletonData> data_;
    const SkeletonData::Skin* skin_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
};

}  // namespace Platform::Anim
