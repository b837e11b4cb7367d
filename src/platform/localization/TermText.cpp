/*
 * Keeps a Text in step with the current language: enabling adds a language listener and fills the
 * text, and disabling removes the listener.
 */
#include "platform/localization/TermText.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Text.h"
#include "platform/localization/Localization.h"

namespace Platform {

LONGARM_COMPONENT(TermText)

void TermText::Refresh() {
    Text* text = gameObject().GetComponent<Text>();
    if (!text) return;
    std::string shown = Localization::GetTerm(term).value_or(term);
    text->text = upperCase ? Localization::ToUpper(shown) : shown;
}

void TermText::OnEnable() {
    if (!listener_) {
        // The listener asks the Ref for the component at each call and does nothing when Get gives
        // null.
        Ref<TermText> self(this);
        listener_ = Localization::AddListener([self] {
            if (TermText* t = self.Get()) t->Refresh();
        });
    }
    Refresh();
}

void TermText::OnDisable() {
    Localization::RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace Platform
