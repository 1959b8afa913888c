#pragma once

namespace s::gui::dialogs::dragndrop::stored {

// The names under which the drop dialog keeps its settings: the key below
// the window's own ("MainWindow\View") and its values.
inline constexpr char16_t kViewKey[] = u"View";
inline constexpr char16_t kValueCompactView[] = u"CompactView";
inline constexpr char16_t kValueSmallWidth[] = u"SmallWidth";
inline constexpr char16_t kValueSmallHeight[] = u"SmallHeight";
inline constexpr char16_t kValueLargeWidth[] = u"LargeWidth";
inline constexpr char16_t kValueLargeHeight[] = u"LargeHeight";
inline constexpr char16_t kValueConvertTo[] = u"ConvertTo";
inline constexpr char16_t kValueRightClickTransform[] = u"RightClickTransform";

}  // namespace s::gui::dialogs::dragndrop::stored
