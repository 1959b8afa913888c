#pragma once
#include "gui/IComponent.h"

namespace s::gui {

class ILayoutManager;

// A component with an ordered list of children that it lays out.
class IContainer : public IComponent {
public:
    // The layout pass over the children: measureLayout(), then arrangeLayout().
    virtual void doLayout() = 0;
    // Bottom-up: the content sizes of this subtree from its children's
    // measures, deepest containers first. Places nothing.
    virtual void measureLayout() = 0;
    // Top-down: sizes and places the children at this container's current
    // size, then arranges each child container once. Reads the measures.
    virtual void arrangeLayout() = 0;
    // The custom manager if one was set, else the container's shared default.
    virtual ILayoutManager* layoutManager() const = 0;
};

}  // namespace s::gui
