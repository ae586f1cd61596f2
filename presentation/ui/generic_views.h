/*
 * Provides a page with no behaviour of its own and a message popup that gives its answer through
 * its config. A click queues the matching callback on the config's OnHideEnded list and then hides
 * the view, so the answer runs when that list is invoked, not at the click.
 */
#pragma once
// Two ready-made views: a plain page and an OK/cancel message popup. Main thread only.
#include <functional>
#include <string>

#include "platform/engine/ui/text.h"
#include "presentation/ui/button_view.h"
#include "presentation/ui/ui_view.h"

namespace Quorim {

class GenericPageViewConfig : public AAssetConfig {
public:
    std::string TemplateAddress() const override { return "GenericPageView"; }
    bool IsReusable() const override { return false; }
};

class GenericPageView : public DefaultAnimatedPageView<GenericPageViewConfig> {
public:
    using Config = GenericPageViewConfig;
};

class GenericPopupStackViewConfig : public AAssetConfig {
public:
    std::string TemplateAddress() const override { return "GenericPopupStackView"; }
    bool IsReusable() const override { return false; }
    std::string Title;
    std::string Message;
    std::string OkButtonText;
    // False makes Initialize deactivate the close button's object.
    bool CloseButton = false;
    std::function<void()> OnAccept;
    std::function<void()> OnCancel;
};

class GenericPopupStackView : public DefaultAnimatedPopupStackView<GenericPopupStackViewConfig> {
public:
    using Config = GenericPopupStackViewConfig;
    engine::Text* _titleText = nullptr;
    engine::Text* _messageText = nullptr;
    ButtonView* _okButton = nullptr;
    ButtonView* _closeButton = nullptr;

    void OkClicked() { AddAndHide(config ? config->OnAccept : nullptr); }
    void CancelClicked() { AddAndHide(config ? config->OnCancel : nullptr); }

protected:
    void OnCreate() override;
    void Initialize() override;

private:
    // Add has to come before Hide: if the hide ended at once, the list would be invoked without
    // the answer. A null config or an empty callback just hides.
    void AddAndHide(std::function<void()> answer) {
        if (config && answer) config->OnHideEnded.Add(answer);
        Hide();
    }
};

}  // namespace Quorim
