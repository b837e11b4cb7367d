#pragma once
// A small note at the top of every screen, "progress can't be saved", shown while some change is kept in
// memory only (a full disk, a read-only or busy store). It never takes the pointer and goes when all is
// saved.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/gui/CanvasGroup.h"

namespace Assets::Larkspan::Script {

// On the note's root object, below the canvas and after every panel (so it draws on top). Its text is a
// TermText of the term "progress can't be saved".
class SaveNotice : public Platform::Component {
  public:
    static inline SaveNotice* instance = nullptr;

    Platform::Ref<Platform::CanvasGroup>
        group;  // alpha 1 while something is unsaved, else 0; hits always off

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(Platform::FieldVisitor& f) override { f("group", group); }
    bool IsShowing() const;
};

}  // namespace Assets::Larkspan::Script
