#pragma once
// The version of Strikeout, set by the build from the project's version number.

namespace strikeout {

const char* programVersion();

}  // namespace strikeout
