#pragma once
// Which computation page a piece of prediction work is for: Ball, the colour of a call, lives
// with the judging rules in core/calls/call_rule.h.

#include "core/calls/call_rule.h"
