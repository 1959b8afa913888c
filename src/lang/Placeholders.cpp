/*
 * Copies the text one character at a time. A "%" followed by a digit that has a value is replaced
 * by that value.
 */
#include "lang/Placeholders.h"

namespace s::lang {

std::u16string fillPlaceholders(std::u16string_view text, std::initializer_list<std::u16string_view> values)
{
    std::u16string filled;
    filled.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        // The digits 1 to 9 map to indices 0 to 8; any other character gives values.size(),
        // meaning no place. So "%2" with one value stays as written.
        const size_t place = next >= u'1' && next <= u'9' ? static_cast<size_t>(next - u'1') : values.size();
        if (text[i] != u'%' || place >= values.size()) {
            filled += text[i];
            continue;
        }
        filled += values.begin()[place];
        ++i;
    }
    return filled;
}

}  // namespace s::lang
