/*
 * Returns the version text that the build defines as STRIKEOUT_VERSION.
 */
#include "core/common/version.h"

namespace strikeout {

const char* programVersion() {
    return STRIKEOUT_VERSION;
}

}  // namespace strikeout
