#pragma once
// The pinyin initials of the GB2312 level-2 characters (zones 56 to 87):
// entry (zone - 56) * 94 + (position - 1) is the capital initial of the
// character's reading, or '[' for a radical component.

#include <cstddef>
#include <string_view>

namespace qob::check {

inline constexpr std::size_t kLevel2Length = 3008;

extern const std::string_view kLevel2Initials;

}  // namespace qob::check
