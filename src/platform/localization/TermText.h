#pragma once
// A text element that the localization package manages: it shows one term in the current language and
// follows every change of language.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Platform {

class TermText : public Component {
  public:
    std::string term;        // the term looked up; shown as written when the tables have no text for it
    bool upperCase = false;  // upper-case the text by the language's rules

    // Puts the term's text on the Text of this object now (nothing when the object has no Text).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    void Fields(FieldVisitor& f) override {
        f("term", term);
        f("upperCase", upperCase);
    }

  private:
    int listener_ = 0;
};

}  // namespace Platform
