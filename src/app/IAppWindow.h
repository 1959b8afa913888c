#pragma once

#include "gui/IWindowSettings.h"

namespace s::app::win {
class AppBase;
}

namespace s::app {

// The persistent identity of a top-level window: the toolkit's view of its
// settings and placement, plus the application context it belongs to. A
// dialog binds its toolkit window to one.
class IAppWindow : public s::gui::IWindowSettings {
public:
    // The application context the window belongs to, where there is one.
    virtual s::app::win::AppBase* context() const { return nullptr; }
};

}  // namespace s::app
