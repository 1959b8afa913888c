/*
 * Adds to the shared component what a container needs: owned children with parent links, and
 * margins that shrink the content area and offset each child. Visibility and freeze states are
 * pushed down the subtree. measureLayout recurses into child containers before measuring this one,
 * so content sizes build up from the deepest level. arrangeLayout then sizes and places the
 * children and recurses downward. m_passUnderWay and m_layoutSuspended keep one pass from running
 * inside another, and invalidateLayout marks the branch dirty up to the root for the window's next
 * pass.
 */
#include "gui/win/Container.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/IBox.h"
#include "gui/IGroupBox.h"
#include "gui/IWindow.h"
#include "gui/events/EventTypes.h"
#include "gui/layout/FlowH.h"
#include "thread/Pooled.h"

namespace s::gui::win {

template <class Interface>
int32_t Container<Interface>::innerWidth() const
{
    // Margins wider than the box give an inner width of 0, never a negative one: width 10 with
    // margins 8 and 8 gives 0.
    return std::max(0, this->m_width - m_marginLeft - m_marginRight);
}

template <class Interface>
void Container<Interface>::setInnerWidth(int32_t w)
{
    // The inverse of innerWidth: an inner width of 100 with margins 5 and 5 sets an outer width of
    // 110.
    this->setWidth(std::max(0, w + m_marginLeft + m_marginRight));
}

template <class Interface>
int32_t Container<Interface>::innerHeight() const
{
    return std::max(0, this->m_height - m_marginTop - m_marginBottom);
}

template <class Interface>
void Container<Interface>::setInnerHeight(int32_t h)
{
    this->setHeight(std::max(0, h + m_marginTop + m_marginBottom));
}

template <class Interface>
int32_t Container<Interface>::minWidth() const
{
    if (isSet(this->m_fixedWidth))
        return this->m_fixedWidth;
    // m_content is refreshed only by measureLayout, arrangeLayout or setLayoutSize, so between
    // passes this reads the last measured sizes.
    return m_marginLeft + m_marginRight + m_content.minWidth;
}

template <class Interface>
int32_t Container<Interface>::minHeight() const
{
    if (isSet(this->m_fixedHeight))
        return this->m_fixedHeight;
    return m_marginTop + m_marginBottom + m_content.minHeight;
}

template <class Interface>
int32_t Container<Interface>::preferredWidth() const
{
    if (isSet(this->m_fixedWidth))
        return this->m_fixedWidth;
    const int32_t fromPercent = this->percentWidth();
    if (isSet(fromPercent))
        return fromPercent;
    // The preferred width never goes below the content minimum: content minimum 120, content
    // preference 90 and margins 4 and 4 give 128.
    return m_marginLeft + m_marginRight + std::max(m_content.minWidth, m_content.prefWidth);
}

template <class Interface>
int32_t Container<Interface>::preferredHeight() const
{
    if (isSet(this->m_fixedHeight))
        return this->m_fixedHeight;
    const int32_t fromPercent = this->percentHeight();
    if (isSet(fromPercent))
        return fromPercent;
    return m_marginTop + m_marginBottom + std::max(m_content.minHeight, m_content.prefHeight);
}

// The content-area measures are the outer ones less the margins; no
// arrangement reads them, they serve callers that size a box from inside.
template <class Interface>
int32_t Container<Interface>::innerMinWidth() const
{
    return std::max(0, this->minWidth() - m_marginLeft - m_marginRight);
}

template <class Interface>
int32_t Container<Interface>::innerMinHeight() const
{
    return std::max(0, this->minHeight() - m_marginTop - m_marginBottom);
}

template <class Interface>
int32_t Container<Interface>::innerPreferredWidth() const
{
    return std::max(0, this->preferredWidth() - m_marginLeft - m_marginRight);
}

template <class Interface>
int32_t Container<Interface>::innerPreferredHeight() const
{
    return std::max(0, this->preferredHeight() - m_marginTop - m_marginBottom);
}

template <class Interface>
int32_t Container<Interface>::scalePercent(int32_t parentInner, int32_t percent) const
{
    // A box rounds its share half away from zero (37.5 gives 38).
    const double share = std::round(static_cast<double>(static_cast<int64_t>(parentInner) * percent) / 100.0);
    // The rounded double is clamped into int32_t range before the cast, so an extreme parent size
    // cannot overflow the conversion.
    return static_cast<int32_t>(std::clamp<double>(share, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

template <class Interface>
void Container<Interface>::setVisible(bool visible, WithChildren withChildren)
{
    // Each branch acts only on a change of state, so repeating a call does nothing and marks no
    // layout.
    if (visible && !this->m_visible) {
        this->m_visible = true;
        if (this->m_native)
            this->m_native->show(true);
        // Children are shown only when asked. Hiding, below, hides every child regardless.
        if (withChildren == WithChildren::kYes) {
            for (int32_t i = 0; i < m_children.count(); ++i)
                m_children.at(i)->setVisible(true, WithChildren::kYes);
        }
        // The shown box takes room again (a pile counts shown pages only).
        this->invalidateLayout();
        return;
    }
    if (!visible && this->m_visible) {
        this->m_visible = false;
        if (this->m_native)
            this->m_native->show(false);
        // Besides hiding the window, the recorded position moves to the hidden coordinates, and
        // setPosition fires boundsChanged.
        this->setPosition(kHiddenX, kHiddenY);
        for (int32_t i = 0; i < m_children.count(); ++i)
            m_children.at(i)->setVisible(false);
        this->invalidateLayout();
    }
}

template <class Interface>
void Container<Interface>::addChild(IComponent* child)
{
    // A null child is ignored.
    if (!child)
        return;
    // The container owns its children: one entry each, or removal would
    // release the same object twice.
    for (int32_t i = 0; i < m_children.count(); ++i) {
        if (m_children.at(i) == child)
            return;
    }
    m_children.add(child);
    // setParent makes the child's native window at once if this container already has one.
    child->setParent(this);
    if (this->m_native)
        applyMarginOffset(*child);  // else when this container is attached
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::removeChild(IComponent* child, Recursion recursion)
{
    if (m_children.isEmpty())
        return;
    for (int32_t i = 0; i < m_children.count(); ++i) {
        if (m_children.at(i) != child)
            continue;
        // The entry is removed before the child is unlinked and released, so the list never holds
        // a released pointer. Only the first match is handled, since addChild allows no
        // duplicates.
        m_children.removeAt(i);
        // With kWholeSubtree the child's own children are removed and released first; otherwise
        // they stay with the child.
        if (recursion == Recursion::kWholeSubtree && child->isContainer())
            child->removeAllChildren(Recursion::kWholeSubtree);
        // Clearing the parent makes the child destroy its native window through detachNative.
        child->setParent(nullptr);
        s::thread::releaseToPool(child);
        break;
    }
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::removeAllChildren(Recursion recursion)
{
    while (!m_children.isEmpty()) {
        // Children go from last to first, so removeAt never shifts the remaining entries.
        IComponent* last = m_children.removeAt(m_children.count() - 1);
        if (recursion == Recursion::kWholeSubtree && last->isContainer())
            last->removeAllChildren(Recursion::kWholeSubtree);
        last->setParent(nullptr);
        s::thread::releaseToPool(last);
    }
}

template <class Interface>
IComponent* Container<Interface>::child(int32_t index) const
{
    // Indices out of range, negative ones included, give null.
    if (index < 0 || index >= m_children.count())
        return nullptr;
    return m_children.at(index);
}

template <class Interface>
void Container<Interface>::freeze()
{
    // Freezing covers the whole subtree, so a pass can resize nested children without native
    // calls. unfreeze then applies each one's pending bounds, this container's first.
    Component<Interface>::freeze();
    for (int32_t i = 0; i < m_children.count(); ++i)
        m_children.at(i)->freeze();
}

template <class Interface>
void Container<Interface>::unfreeze()
{
    Component<Interface>::unfreeze();
    for (int32_t i = 0; i < m_children.count(); ++i)
        m_children.at(i)->unfreeze();
}

template <class Interface>
void Container<Interface>::detachNative()
{
    // Child windows go first: their views must not outlive the parent's.
    for (int32_t i = 0; i < m_children.count(); ++i)
        m_children.at(i)->detachNative();
    Component<Interface>::detachNative();
}

template <class Interface>
void Container<Interface>::doLayout()
{
    // While suspended (during onAttached) nothing runs and nothing is marked; onAttached marks the
    // branch itself when it is done.
    if (m_layoutSuspended)
        return;
    if (m_passUnderWay) {
        this->invalidateLayout();
        return;
    }
    // The measure must finish before the arrangement, which sizes the children from the content
    // sizes it leaves.
    measureLayout();
    arrangeLayout();
}

template <class Interface>
void Container<Interface>::measureLayout()
{
    // Child containers are measured first, so measureContent reads their minimum and preferred
    // sizes from fresh content sizes. With a custom manager or no children, the content sizes are
    // empty and the measures reduce to the margins.
    for (int32_t i = 0; i < m_children.count(); ++i) {
        IComponent* each = m_children.at(i);
        if (each->isContainer())
            static_cast<IContainer*>(each)->measureLayout();
    }
    // A custom manager keeps no content sizes.
    m_content = (m_customManager || m_children.isEmpty()) ? ContentSizes() : measureContent();
}

template <class Interface>
void Container<Interface>::arrangeLayout()
{
    if (m_layoutSuspended || m_passUnderWay)
        return;
    // Once this flag is set, a nested doLayout marks the branch instead of running, and a nested
    // arrangeLayout returns at once.
    m_passUnderWay = true;
    // Cleared first: a change made while the pass runs marks it again.
    m_layoutDirty = false;
    // A custom manager places the children itself and reports no content sizes, so m_content is
    // reset to empty.
    if (m_customManager) {
        m_content = ContentSizes();
        if (!m_children.isEmpty())
            m_customManager->layout(*this);
    } else {
        m_content = m_children.isEmpty() ? ContentSizes() : arrange();
    }
    // Every child has its final size now: each container among them
    // arranges its own children, once.
    for (int32_t i = 0; i < m_children.count(); ++i) {
        IComponent* each = m_children.at(i);
        if (each->isContainer())
            static_cast<IContainer*>(each)->arrangeLayout();
    }
    // Listeners are told only after every descendant container is arranged, while m_passUnderWay
    // is still set.
    notifyLaidOut();
    m_passUnderWay = false;
}

template <class Interface>
void Container<Interface>::notifyLaidOut()
{
    notify(events::kBoxLaidOut);
}

template <class Interface>
void Container<Interface>::invalidateLayout()
{
    m_layoutDirty = true;
    // Marks every ancestor up to the window; each container on the way sets its own dirty flag,
    // and nothing is laid out here.
    if (this->m_parent)
        this->m_parent->invalidateLayout();
}

template <class Interface>
void Container<Interface>::setLayoutSize(int32_t w, int32_t h)
{
    const int32_t width = clampToLimits(w, this->minWidth(), this->preferredWidth());
    // Only a width-dependent container with a new width is measured again. Example: a flow 300
    // wide that is offered 200 is set to 200 and measured again; its possibly taller content then
    // sets the limits for the height clamp below.
    if (width != this->m_width && measuresByWidth()) {
        // Its height follows its width: measured again at the new width
        // (recorded only, the parent's pass has it frozen) before the
        // height is clamped into its limits.
        this->setSize(width, this->m_height);
        // With a custom manager or no children the content sizes stay empty, as measureLayout
        // leaves them.
        if (!m_customManager && !m_children.isEmpty())
            m_content = measureContent();
    }
    const int32_t height = clampToLimits(h, this->minHeight(), this->preferredHeight());
    this->setSize(width, height);
}

template <class Interface>
void Container<Interface>::setLayoutManager(ILayoutManager* manager)
{
    m_customManager = manager;
    this->invalidateLayout();
}

template <class Interface>
ILayoutManager* Container<Interface>::layoutManager() const
{
    if (m_customManager)
        return m_customManager;
    // Without a custom manager the shared FlowH is reported, while arrangeLayout calls arrange()
    // rather than it.
    return &s::gui::layout::FlowH::shared();
}

template <class Interface>
void Container<Interface>::fillParent()
{
    this->m_widthPercent = 100;
    this->m_heightPercent = 100;
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::setWidthPercent(int32_t percent)
{
    this->m_widthPercent = percent;
    // Setting a percentage clears the fixed size; otherwise the fixed size would win over it in
    // the measures.
    this->m_fixedWidth = kUnset;
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::setHeightPercent(int32_t percent)
{
    this->m_heightPercent = percent;
    this->m_fixedHeight = kUnset;
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::setFixedWidth(int32_t width)
{
    this->m_fixedWidth = width;
    // A fixed size clears the percentage, so each axis records at most one of the two.
    this->m_widthPercent = kUnset;
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::setFixedHeight(int32_t height)
{
    this->m_fixedHeight = height;
    this->m_heightPercent = kUnset;
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::onAttached()
{
    // A drop setting made before the window existed is applied now.
    if (m_acceptsFiles)
        this->m_native->setAcceptsFiles(true);
    // The children's windows are made under ours; the window's next pass
    // lays them out.
    m_layoutSuspended = true;
    // Layout is suspended while the children are attached, so any doLayout reached from here runs
    // no pass on a half-built tree. Setting the same parent again keeps a child's existing window
    // and makes one for a child without.
    for (int32_t i = 0; i < m_children.count(); ++i) {
        IComponent* each = m_children.at(i);
        each->setParent(this);
        applyMarginOffset(*each);
    }
    m_layoutSuspended = false;
    // Marks the branch so that the window's next pass lays out the newly made windows.
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::boundsChanged()
{
    // Runs after every placement or sizing, so listeners hear of moves even while the container is
    // frozen.
    notify(events::kBoxMoved);
}

template <class Interface>
void Container<Interface>::applyMarginOffset(IComponent& child)
{
    // Zero margins skip the call, since a newly added child has offset 0 already.
    if (m_marginLeft != 0 || m_marginTop != 0)
        child.setOffset(m_marginLeft, m_marginTop);
}

template <class Interface>
void Container<Interface>::applyMarginOffsets()
{
    // Unlike a newly added child, whose offset is 0 already, the children
    // here may carry the old margins, so they get the new ones even when
    // those are 0.
    for (int32_t i = 0; i < m_children.count(); ++i)
        m_children.at(i)->setOffset(m_marginLeft, m_marginTop);
    this->invalidateLayout();
}

template <class Interface>
void Container<Interface>::resetContainer()
{
    // Children are released before the component fields are reset; resetComponent then destroys
    // this container's window and clears its parent.
    removeAllChildren(Recursion::kWholeSubtree);
    m_marginLeft = m_marginRight = m_marginTop = m_marginBottom = 0;
    m_content = ContentSizes();
    m_customManager = nullptr;
    m_layoutSuspended = false;
    m_acceptsFiles = false;
    m_layoutDirty = true;
    m_passUnderWay = false;
    // Listeners are dropped as well, so a reused container keeps none from its previous use.
    m_events.clear();
    this->resetComponent();
}

template <class Interface>
void Container<Interface>::setAcceptsFiles(bool accepts)
{
    m_acceptsFiles = accepts;
    if (this->m_native)
        this->m_native->setAcceptsFiles(accepts);
}

// Only the container interfaces get a Container; IComponent and ISpacer are instantiated as plain
// Components.
template class Container<IContainer>;
template class Container<IBox>;
template class Container<IGroupBox>;
template class Container<IWindow>;

}  // namespace s::gui::win
