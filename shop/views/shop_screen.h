#pragma once
// The shop screen (the canvas with the shop's global texts and large preview, opened and closed
// with an animation) and the category views built from their templates: a paged scroll control
// with one page per shop page, a page title and a row of category toggles. These views are
// passive: the controller builds and drives them, and their buttons call back into it.
// Main thread only.
#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/rendering/material.h"

namespace engine {
class Animator;
class Camera;
class Image;
class PagedScrollSnap;
class Prefab;
class RawImage;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Quorim::Tavo::Shop {

struct ShopCategory;

class ShopViewCanvasReferencer : public engine::Behaviour {
public:
    engine::Text* NbItemsUnlockedText = nullptr;
    engine::Text* SelectedItemNameText = nullptr;
    engine::Text* SelectedItemNameDescription = nullptr;
    engine::Image* SelectedItemPreviewImage = nullptr;
    engine::Animator* animator = nullptr;
    engine::Animator* SelectedItemPreviewAnimator = nullptr;
    engine::RawImage* SelectedItemPreviewRenderTexture = nullptr;
    std::shared_ptr<engine::Prefab> shopItemUi;

    void OpenShopAnimated();
    void CloseShopAnimated();
    // The end of the close animation.
    void CloseShop();
    // Each enabling waits (0.1 s polls) for the controller's start-up, then refreshes the shop.
    void OnEnable() override;
};

class ShopCategoryToggleButton : public engine::Behaviour {
public:
    int index = 0;
    engine::Image* BorderImg = nullptr;
    engine::Image* BGImg = nullptr;
    engine::Image* LogoImg = nullptr;
    std::shared_ptr<engine::Material> BorderSelectedMat, BorderNotSelectedMat, BGSelectedMat, BGNotSelectedMat;
    engine::Color LogoSelectedMat = engine::Color::white();
    engine::Color LogoNotSelectedMat = engine::Color::white();

    virtual void UpdateUI(bool selected);
    void UpdateSelected() { UpdateUI(true); }
    void UpdateNotSelected() { UpdateUI(false); }
    virtual void OnClick();
};

class CategoryScrollViewManager : public engine::Behaviour {
public:
    engine::Text* pageTitleText = nullptr;
    engine::Transform* pagesHolder = nullptr;
    engine::PagedScrollSnap* pagedScrollView = nullptr;
    engine::GameObject* togglesBG = nullptr;
    engine::Transform* togglesHolder = nullptr;
    std::shared_ptr<engine::Prefab> toggleButtonTemplate;
    bool moveCategoryScrollViewDownIfCategoriesEnabled = true;
    float categoryScrollviewOffset = 55;
    // The category's name (the controller's list holds the category itself).
    std::string category;
    engine::RectTransform* content = nullptr;

    void CreateUI();
    void UpdateShopPageName(int pageIndex);
    void CloseShop();
    void Update() override;
    void MoveScrollview(engine::RectTransform* rect);
};

// Shows a camera's picture in the raw image of its own object (found there when not set).
class UICameraRenderer : public engine::Behaviour {
public:
    engine::Camera* camera = nullptr;
    engine::RawImage* rawImage = nullptr;
    void Awake() override;
};

}  // namespace Quorim::Tavo::Shop
