#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace s::lang {

// A text of the pack with its numbered places filled: "%1" takes the first
// value, "%2" the second, up to "%9". A place without a value and any other
// "%" stay as written. The values are put in as they are, so a "%1" inside
// one is not filled again.
std::u16string fillPlaceholders(std::u16string_view text, std::initializer_list<std::u16string_view> values);

}  // namespace s::lang
