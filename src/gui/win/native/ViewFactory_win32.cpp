/*
 * Creates the native view that backs one toolkit component, chosen by its NativeKind, under a
 * parent window. registerWindowClasses sets up the common controls and the adapter's own window
 * classes once per process, and makeChildView calls it before creating any window. made creates
 * the view's window and deletes the view if creation fails, so callers get either a view with a
 * window or null. madeFor also checks that the owner is the class the kind needs; if it is not, it
 * falls back to a plain ContainerView.
 */
#include "gui/win/native/ViewFactory.h"

#include <commctrl.h>

#include <mutex>

#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "gui/win/GroupBox.h"
#include "gui/win/Picture.h"
#include "gui/win/native/BoxView.h"
#include "gui/win/native/ContainerView.h"
#include "gui/win/native/ControlViews.h"
#include "gui/win/native/GroupBoxView.h"
#include "gui/win/native/MenuBarView.h"
#include "gui/win/native/PictureView.h"
#include "gui/win/native/SpacerView.h"
#include "gui/win/native/StatusBarView.h"
#include "gui/win/native/StatusGrip.h"
#include "gui/win/native/TopWindowView.h"
#include "gui/win/native/WindowProcedure.h"

namespace s::gui::win::native {

namespace {

// Registers the class under the executable's module handle with the arrow cursor; the result of
// RegisterClassExW is not checked here.
void registerClass(const wchar_t* name, WNDPROC procedure, UINT style, HBRUSH background = nullptr)
{
    WNDCLASSEXW windowClass{};
    windowClass.hbrBackground = background;
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

// A failed window leaves no view behind: the component then has none.
template <class View, class... Args>
INativeView* made(View* view, HWND parent, Args... args)
{
    // Extra arguments are passed through to the view's own create after the parent.
    if (view->create(parent, args...))
        return view;
    delete view;
    return nullptr;
}

// The view made for the owner's own class, or a plain container should the
// owner not be of the class its kind promises.
template <class View, class Owner>
INativeView* madeFor(IComponent& owner, NativeKind kind, HWND parent)
{
    // Example: a kBox owner that is not a Box still gets a window, as a ContainerView of kind
    // kBox.
    if (auto* typed = dynamic_cast<Owner*>(&owner))
        return made(new View(*typed), parent);
    return made(new ContainerView(owner, kind), parent);
}

// An owner that is not a Slider counts as showing ticks, so the slider view is still created, with
// ticks.
bool sliderTicksShown(IComponent& owner)
{
    const auto* slider = dynamic_cast<const Slider*>(&owner);
    return !slider || slider->ticksShown();
}

}  // namespace

void registerWindowClasses()
{
    static std::once_flag once;
    // call_once makes the control setup and the three registrations run once, even when several
    // user-interface threads create their first views at the same time.
    std::call_once(once, [] {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof(controls);
        controls.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
        InitCommonControlsEx(&controls);
        registerClass(L"s_gui_win_native_Container", &windowProcedure<NativeView>, 0);
        registerClass(StatusGrip::kClassName, &StatusGrip::procedure, 0);
        // The client area between children (spacers have no window) shows
        // the dialog face, not whatever was on the screen.
        registerClass(TopWindowView::kClassName, &windowProcedure<TopWindowView>, CS_DBLCLKS,
                      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    });
}

INativeView* makeChildView(IComponent& owner, NativeKind kind, HWND parent)
{
    // With no parent window nothing is created, and the classes are not registered either.
    if (!parent)
        return nullptr;
    registerWindowClasses();
    switch (kind) {
    // A spacer has no window, so it skips made and cannot fail.
    case NativeKind::kSpacer:
        return new SpacerView();
    case NativeKind::kLabel:
        return made(new LabelView(owner), parent);
    case NativeKind::kButton:
        return made(new ButtonView(owner), parent);
    case NativeKind::kCheckBox:
        return made(new CheckBoxView(owner), parent);
    case NativeKind::kComboBox:
        return made(new ComboBoxView(owner), parent);
    case NativeKind::kSlider:
        return made(new SliderView(owner), parent, sliderTicksShown(owner));
    case NativeKind::kNumberField:
        return made(new NumberFieldView(owner), parent);
    case NativeKind::kProgressBar:
        return made(new ProgressBarView(owner), parent);
    case NativeKind::kMenuBar:
        return madeFor<MenuBarView, MenuEx>(owner, kind, parent);
    case NativeKind::kBox:
        return madeFor<BoxView, Box>(owner, kind, parent);
    case NativeKind::kGroupBox:
        return madeFor<GroupBoxView, GroupBox>(owner, kind, parent);
    case NativeKind::kImage:
        return madeFor<PictureView, Picture>(owner, kind, parent);
    case NativeKind::kStatusBar:
        return made(new StatusBarView(owner), parent);
    case NativeKind::kCustom:
        return made(new ContainerView(owner, kind), parent);
    }
    // Reached only for a value outside the listed kinds.
    return nullptr;
}

}  // namespace s::gui::win::native
