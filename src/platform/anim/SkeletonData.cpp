/*
 * Finds parts of the skeleton data by name with linear scans, where the first match wins if a name
 * occurs twice. A miss gives -1 or null. Returned pointers lead into the data's own vectors, so
 * they hold only while the data lives and those vectors are unchanged.
 */
#include "platform/anim/SkeletonData.h"

namespace Platform::Anim {

const SkeletonData::Attachment* SkeletonData::Skin::Find(int slot, std::string_view attachment) const {
    // A skin may list fewer slots than the skeleton has; the rest find nothing.
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    for (const Attachment& a : slots[slot])
        if (a.name == attachment) return &a;
    return nullptr;
}

int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

const SkeletonData::Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace Platform::Anim
