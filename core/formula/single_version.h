#pragma once
// Included (by the build) before folds.cpp when the compiler is clang: clang will not combine
// target_clones with noinline, so its builds (sanitizers, fuzzing) compile the one default
// version of those loops.
#define target_clones(...) unused
