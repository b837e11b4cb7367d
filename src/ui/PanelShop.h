#pragma once
// The hand-skin shop, opened from the home screen: one entry per skin of the catalogue, built once at start
// from a template entry and updated in place.

#include <vector>

#include "ui/ButtonSkin.h"
#include "ui/PanelBase.h"
#include "ui/PanelCongrat.h"

namespace Assets::Larkspan::Script {

class PanelShop : public PanelBase {
  public:
    static inline PanelShop* instance = nullptr;

    std::vector<Platform::Ref<ButtonSkin>> listBtnSkin;  // one entry per skin, same index
    Platform::Ref<ButtonSkin> prefBtnSkin;  // the template entry: first child of the entries' parent
    Platform::Ref<PanelCongrat> pnlCongrat;
    int idBtnLastPressed = 0;          // id of the skin last chosen (the offer sets it too)
    Platform::Ref<ButtonSkin> btnUse;  // the entry of the worn skin

    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("prefBtnSkin", prefBtnSkin);
        f("pnlCongrat", pnlCongrat);
    }
    void Awake() override;
    // Hides the congratulation, loads every skin's state and builds its entry; the template is hidden.
    void Start() override;
    void OnDestroy() override;

    // Every entry's label in the current language, then shown.
    void Show(bool playSoundClick) override;
    void Hide(bool playSoundClick) override;
    // The close button.
    void ButtonClose();
    // An entry's action button (the one being clicked): a free skin is worn; a locked one is unlocked by a
    // rewarded video ("thorn" without one); any other state does nothing.
    void ButtonUseSkin();
    // The same for the entry of skin `id`.
    void ButtonUseSkin(int id);
    // After the unlock: the chosen skin is worn and the congratulation opens; nothing when not watched.
    void SuccessWatchAds(bool watched);
    // The congratulation's close: away from the shop it closes the offer too, which resumes the round.
    void ButtonHideCongrat();

  private:
    void SetSkinToUsed();
};

}  // namespace Assets::Larkspan::Script
