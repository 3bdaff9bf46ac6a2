#pragma once
// The blue page's call modes (组合框_方式): BlueMode lives with the judging rules in
// core/calls/call_rule.h; the items' texts are in page_choices.h.

#include "core/calls/call_rule.h"
