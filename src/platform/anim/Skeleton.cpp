/*
 * Holds the pose of one skeleton over shared, constant data. Bones, slots and draw order are
 * parallel to the data's lists, so one index serves both. Changing a local pose has no effect on
 * AttachmentCorners until UpdateWorldTransform has run. Slots keep an attachment's name beside its
 * pointer, which lets a skin change look the pointers up again.
 */
#include "platform/anim/Skeleton.h"

#include <cmath>
#include <numbers>

#include "platform/core/Log.h"

namespace Platform::Anim {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

// The data must have at least one skin, since the first one serves as the default. skin_ reads
// data_, not the moved-from parameter, and so relies on data_ being declared before it.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), skin_(&data_->skins.front()) {
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    drawOrder_.resize(data_->slots.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const SkeletonData::Bone& s = data_->bones[i];
        Bone& b = bones_[i];
        b.x = s.x;
        b.y = s.y;
        b.rotation = s.rotation;
        b.scaleX = s.scaleX;
        b.scaleY = s.scaleY;
    }
}

// Attachments are resolved in the current skin, which stays as it is. With a skin that replaces a
// setup attachment, InSetupPose is therefore false even right after this.
void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SkeletonData::Slot& s = data_->slots[i];
        slots_[i].color = s.color;
        slots_[i].attachmentName = s.attachment;
        slots_[i].attachment = s.attachment.empty() ? nullptr : Resolve(static_cast<int>(i), s.attachment);
        drawOrder_[i] = static_cast<int>(i);
    }
}

// The current skin wins and the default skin fills its gaps; null when neither has the name for
// this slot.
const SkeletonData::Attachment* Skeleton::Resolve(int slot, std::string_view name) const {
    if (const SkeletonData::Attachment* a = skin_->Find(slot, name)) return a;
    return data_->skins.front().Find(slot, name);
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkeletonData::Skin* skin = data_->FindSkin(name.empty() ? std::string_view("default") : name);
    if (!skin) {
        Log::Warn("skeleton " + data_->source + ": no skin '" + std::string(name) + "'");
        return false;
    }
    skin_ = skin;
    // The old pointers belong to the previous skin, so every named slot is resolved again. A name
    // found in neither skin leaves a null pointer but is kept, and the slot shows again once a
    // later skin has it.
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.attachment = s.attachmentName.empty() ? nullptr : Resolve(static_cast<int>(i), s.attachmentName);
    }
    return true;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    int index = data_->FindSlot(slot);
    if (index < 0) {
        Log::Warn("skeleton " + data_->source + ": no slot '" + std::string(slot) + "'");
        return false;
    }
    if (!SetAttachmentAt(index, attachment)) {
        std::string where = skin_ == &data_->skins.front() ? "the default skin"
                                                           : "skin '" + skin_->name + "' or the default skin";
        Log::Warn("skeleton " + data_->source + ": slot '" + std::string(slot) + "' has no attachment '" +
                  std::string(attachment) + "' in " + where);
        return false;
    }
    return true;
}

bool Skeleton::SetAttachmentAt(int slot, std::string_view attachment) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return false;
    Slot& s = slots_[slot];
    if (attachment.empty()) {
        s.attachmentName.clear();
        s.attachment = nullptr;
        return true;
    }
    // The pointer is tested as well as the name: a slot may hold a name that its skin lacked, and
    // that must go through the lookup again.
    if (s.attachment && s.attachmentName == attachment) return true;
    const SkeletonData::Attachment* a = Resolve(slot, attachment);
    // Returns before anything is assigned, so an unknown name leaves the slot showing what it did.
    if (!a) return false;
    s.attachmentName.assign(attachment.data(), attachment.size());
    s.attachment = a;
    return true;
}

void Skeleton::UpdateWorldTransform() {
    // boneOrder must list parents before their children, because a child reads the world values
    // its parent was given in this same pass.
    for (int i : data_->boneOrder) {
        Bone& b = bones_[i];
        float r = b.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        // Local matrix, scale first and then rotation. At 90 degrees with scale 1 it is about (0,
        // -1, 1, 0), which turns the point (1, 0) into (0, 1).
        float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        int p = data_->bones[i].parent;
        if (p < 0) {
            b.a = la;
            b.b = lb;
            b.c = lc;
            b.d = ld;
            b.worldX = b.x;
            b.worldY = b.y;
            continue;
        }
        const Bone& pb = bones_[p];
        // Parent matrix times local matrix. With the parent at (10, 0) turned by 90 degrees, a
        // child at x 5, y 0 lands at about (10, 5).
        b.a = pb.a * la + pb.b * lc;
        b.b = pb.a * lb + pb.b * ld;
        b.c = pb.c * la + pb.d * lc;
        b.d = pb.c * lb + pb.d * ld;
        b.worldX = pb.a * b.x + pb.b * b.y + pb.worldX;
        b.worldY = pb.c * b.x + pb.d * b.y + pb.worldY;
    }
}

bool Skeleton::AttachmentCorners(int slot, Vector2 out[4]) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return false;
    const SkeletonData::Attachment* a = slots_[slot].attachment;
    if (!a) return false;
    const Bone& b = bones_[data_->slots[slot].bone];
    for (int i = 0; i < 4; ++i) {
        Vector2 p = a->corners[i];
        out[i] = {b.a * p.x + b.b * p.y + b.worldX, b.c * p.x + b.d * p.y + b.worldY};
    }
    return true;
}

bool Skeleton::InSetupPose() const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const SkeletonData::Bone& s = data_->bones[i];
        const Bone& b = bones_[i];
        // Exact comparison is enough because SetBonesToSetupPose copies these same values; a bone
        // that is off by even a rounding error counts as posed.
        if (b.x != s.x || b.y != s.y || b.rotation != s.rotation || b.scaleX != s.scaleX ||
            b.scaleY != s.scaleY)
            return false;
    }
    const SkeletonData::Skin& base = data_->skins.front();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SkeletonData::Slot& s = data_->slots[i];
        const Slot& slot = slots_[i];
        if (drawOrder_[i] != static_cast<int>(i) || !(slot.color == s.color)) return false;
        // Compares pointers, not names, so another skin's attachment under the same name does not
        // count as the setup one.
        const SkeletonData::Attachment* want =
            s.attachment.empty() ? nullptr : base.Find(static_cast<int>(i), s.attachment);
        if (slot.attachment != want) return false;
    }
    return true;
}

const Skeleton::Bone* Skeleton::FindBone(std::string_view name) const {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

const Skeleton::Slot* Skeleton::FindSlot(std::string_view name) const {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

}  // namespace Platform::Anim
