// The text the typing benches type into: 40 lines of letters, 2,000
// characters with the line ends.
#pragma once

#include <string>

namespace txe_bench {

constexpr int kLines = 40;
constexpr int kLineLength = 49;   // and its line end: 2,000 characters in all

inline std::string Text()
{
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        for (int j = 0; j < kLineLength; ++j)
            text += char('a' + (i * 7 + j) % 26);
        if (i + 1 < kLines)
            text += '\r';
    }
    return text;
}

} // namespace txe_bench
