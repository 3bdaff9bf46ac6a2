#pragma once
// How a stored statistic is compared with a threshold (the search criteria's signs).

namespace strikeout {

enum class Comparison { Greater, Less, Equal };

}  // namespace strikeout
