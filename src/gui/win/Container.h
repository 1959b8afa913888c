#pragma once
#include <cstdint>

#include "gui/events/EventLists.h"
#include "gui/layout/ContentSizes.h"
#include "gui/win/Component.h"

namespace s::gui::win {

// What every container shares: the ordered children (owned: they go back to
// their pools when removed), the content area inside the margins (a group
// box keeps its frame insets there), the layout pass, the freeze protocol
// over the subtree, and the listener lists.
//
// A layout pass has two halves. The measure goes bottom-up: each container
// works out its content sizes from its children's measures, deepest first,
// and places nothing. The arrangement goes top-down: a container that has
// its size gives each child its size and place once, then each child
// container arranges its own children the same way. Nothing in a pass
// starts another pass, so no pass is repeated to settle sizes.
//
// Setters (sizes, percentages, children, visibility, texts) only record
// and mark the branch up to the window; the window runs one pass when the
// message being handled is done (Window::layoutIfNeeded).
template <class Interface>
class Container : public Component<Interface> {
public:
    using ContentSizes = s::gui::layout::ContentSizes;

    int32_t innerWidth() const override;
    void setInnerWidth(int32_t w) override;
    int32_t innerHeight() const override;
    void setInnerHeight(int32_t h) override;
    int32_t minWidth() const override;
    int32_t minHeight() const override;
    int32_t innerMinWidth() const override;
    int32_t innerMinHeight() const override;
    int32_t preferredWidth() const override;
    int32_t preferredHeight() const override;
    int32_t innerPreferredWidth() const override;
    int32_t innerPreferredHeight() const override;

    using Component<Interface>::setVisible;
    void setVisible(bool visible, WithChildren withChildren) override;
    void addChild(IComponent* child) override;
    void removeChild(IComponent* child, Recursion recursion) override;
    void removeAllChildren(Recursion recursion) override;
    bool isContainer() const override { return true; }
    void relayout() override { this->doLayout(); }
    void invalidateLayout() override;
    void setLayoutSize(int32_t w, int32_t h) override;
    int32_t childCount() const override { return m_children.count(); }
    IComponent* child(int32_t index) const override;
    const IComponent::Children& children() const override { return m_children; }
    void freeze() override;
    void unfreeze() override;
    void detachNative() override;

    // A pass over this subtree at its current size: measure, then arrange.
    // Asked for while a pass of this container is under way (a listener or
    // manager of that pass), it runs no pass of its own inside: the branch
    // stays marked, and the window's next pass takes it.
    void doLayout() override;
    void measureLayout() override;
    void arrangeLayout() override;
    ILayoutManager* layoutManager() const override;
    void setLayoutManager(ILayoutManager* manager);

    // Percentages and fixed sizes: recorded; the next pass uses them.
    void fillParent();
    void setWidthPercent(int32_t percent);
    void setHeightPercent(int32_t percent);
    void setFixedWidth(int32_t width);
    void setFixedHeight(int32_t height);

    // Listener lists by event type (EventTypes.h, the box's types).
    void addListener(int32_t type, events::IEventListener* listener) { m_events.add(type, listener); }
    void removeListener(int32_t type, events::IEventListener* listener) { m_events.remove(type, listener); }
    int32_t listenerCount(int32_t type) const { return m_events.count(type); }

    // Whether files dropped from the shell are taken here (a box reports
    // them to its listeners, a group box through its content box). Off by
    // default: a window refuses drops wherever nothing acts on them.
    void setAcceptsFiles(bool accepts);
    bool acceptsFiles() const { return m_acceptsFiles; }

    int32_t marginLeft() const { return m_marginLeft; }
    int32_t marginRight() const { return m_marginRight; }
    int32_t marginTop() const { return m_marginTop; }
    int32_t marginBottom() const { return m_marginBottom; }
    const ContentSizes& contentSizes() const { return m_content; }
    bool isLayoutSuspended() const { return m_layoutSuspended; }
    // Whether something changed below since this container was last arranged.
    bool isLayoutDirty() const { return m_layoutDirty; }
    bool isLayoutPassUnderWay() const { return m_passUnderWay; }

protected:
    Container() = default;

    void resetContainer();
    // The built-in arrangement over the content area.
    virtual ContentSizes arrange() = 0;
    // The content sizes that arrange() would find, from the children's
    // measures alone.
    virtual ContentSizes measureContent() const = 0;
    // Whether the content sizes depend on the container's own width (a
    // flow's lines do): such a container measures itself again when its
    // parent gives it a new width.
    virtual bool measuresByWidth() const { return false; }
    // Tells the layout listeners that a pass placed the children.
    virtual void notifyLaidOut();
    void onAttached() override;
    void boundsChanged() override;
    int32_t scalePercent(int32_t parentInner, int32_t percent) const override;
    // Children sit inside the margins; with no margins they keep offset 0.
    void applyMarginOffset(IComponent& child);
    void applyMarginOffsets();
    void notify(int32_t type) { m_events.notify(this, type); }

    IComponent::Children m_children;  // owned, released to their pools
    int32_t m_marginLeft = 0;
    int32_t m_marginRight = 0;
    int32_t m_marginTop = 0;
    int32_t m_marginBottom = 0;
    ContentSizes m_content;
    ILayoutManager* m_customManager = nullptr;  // not owned
    bool m_layoutSuspended = false;
    bool m_acceptsFiles = false;
    bool m_layoutDirty = true;   // a new container has never been laid out
    bool m_passUnderWay = false;
    events::EventLists m_events;
};

}  // namespace s::gui::win
