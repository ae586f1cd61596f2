/*
 * Connects the popup's buttons to its accept and cancel handlers and copies the config's texts
 * into its labels, skipping widgets left null.
 */
#include "presentation/ui/generic_views.h"

#include "platform/engine/game_object.h"

namespace Quorim {

void GenericPopupStackView::OnCreate() {
    DefaultAnimatedPopupStackView<GenericPopupStackViewConfig>::OnCreate();
    // The listeners hold a Ref instead of this, so a click after the view is gone does nothing.
    engine::Ref<GenericPopupStackView> self(this);
    if (_okButton) _okButton->OnClick.AddListener([self] {
            if (auto* v = self.Get()) v->OkClicked();
        });
    if (_closeButton) _closeButton->OnClick.AddListener([self] {
            if (auto* v = self.Get()) v->CancelClicked();
        });
}

void GenericPopupStackView::Initialize() {
    if (_titleText) _titleText->text = config->Title;
    if (_messageText) _messageText->text = config->Message;
    if (_okButton) _okButton->SetText(config->OkButtonText);
    if (_closeButton) _closeButton->gameObject()->SetActive(config->CloseButton);
}

}  // namespace Quorim
