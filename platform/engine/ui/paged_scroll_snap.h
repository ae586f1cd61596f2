#pragma once
// engine::PagedScrollSnap: a scroll view that snaps to whole pages. The pages are the children of
// `content` (of its own object when content is not set); the current page is always a valid
// index (0 with no pages). Moving to another page raises onPageChanged with the new index and,
// when a page-indicator container is set, switches its dot toggles so that only the dot of the
// current page is on. Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

class Transform;

class PagedScrollSnap : public Behaviour {
public:
    Transform* content = nullptr;
    Transform* pagination = nullptr;  // holds one Toggle per page
    int startingScreen = 0;
    UiEvent<int> onPageChanged;

    int PageCount() const;
    GameObject* Page(int index) const;  // null out of range
    int CurrentPage() const { return current_; }
    // Clamped to the pages there are; returns whether the page changed.
    bool GoToScreen(int page);
    bool NextScreen() { return GoToScreen(current_ + 1); }
    bool PreviousScreen() { return GoToScreen(current_ - 1); }

    void Start() override;

private:
    Transform* Pages() const;
    void UpdatePagination();
    int current_ = 0;
};

}  // namespace engine
