/*
 * Tracks the current page index and mirrors it onto the pagination toggles; the code here does not
 * move the content.
 */
#include "platform/engine/ui/paged_scroll_snap.h"

#include "platform/engine/ui/toggle.h"

namespace engine {

Transform* PagedScrollSnap::Pages() const { return content ? content : transform(); }

int PagedScrollSnap::PageCount() const { return Pages()->childCount(); }

GameObject* PagedScrollSnap::Page(int index) const {
    Transform* t = Pages()->GetChild(index);
    return t ? t->gameObject() : nullptr;
}

bool PagedScrollSnap::GoToScreen(int page) {
    int n = PageCount();
    // NextScreen on the last of 3 pages asks for 3, gets 2, and returns false below without an
    // event.
    page = n == 0 ? 0 : Mathf::Clamp(page, 0, n - 1);
    if (page == current_) return false;
    current_ = page;
    // The dots are updated first, so listeners already see them match.
    UpdatePagination();
    onPageChanged.Invoke(page);
    return true;
}

void PagedScrollSnap::Start() {
    int n = PageCount();
    // Sets the first page without raising onPageChanged.
    current_ = n == 0 ? 0 : Mathf::Clamp(startingScreen, 0, n - 1);
    UpdatePagination();
}

void PagedScrollSnap::UpdatePagination() {
    if (!pagination) return;
    for (int i = 0; i < pagination->childCount(); ++i)
        if (auto* t = pagination->GetChild(i)->gameObject()->GetComponent<Toggle>()) t->set_isOn(i == current_);
}

}  // namespace engine
