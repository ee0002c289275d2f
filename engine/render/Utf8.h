// UTF-8 to code points. Malformed bytes become U+FFFD one at a time, so a broken string
// from a file shows a replacement mark instead of eating the text after it.
#pragma once
#include <string>
#include <string_view>

namespace tw {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace tw
