#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Rewrites First with look-alike digits: a/A 4, e/E 3, g/G 6, i/I 1, o/O 0,
// r/R 2, s/S 5, t/T 7, and lowercase l becomes L. Every other UTF-16 code
// unit, surrogate halves included, is copied as it is, so the result always
// has the same length as First.
std::u16string Convert(std::u16string_view First);

}  // namespace quorvane
