#pragma once
// Chance of a record whose calls do not all have the same chance of being right (a tail kill
// names three or four reds, so its chance depends on the tail it names): the exact tails of
// the number of right calls (the Poisson-binomial distribution) and of the longest run.
// Plain functions of numbers, safe on any thread.

#include <span>

namespace strikeout {

// `calls` calls, each right with chance `chance`.
struct ChanceGroup {
    double chance = 0;
    long long calls = 0;
};

// P(X ≥ k), X the number of right calls among the groups' calls, every call independent. Equal
// to binomialUpperTail when every call has the same chance. Linear in the number of calls for
// up to two distinct chances (every kind of call has at most two), quadratic beyond.
double poissonBinomialUpperTail(std::span<const ChanceGroup> groups, long long k);

// P(a run of at least `length` successive successes), for trials in the order given, trial i a
// success with chance successChances[i]. Equal to longestRunTail when the chances are equal.
// Linear in the number of trials times `length`.
double longestRunTailOf(std::span<const double> successChances, long long length);

}  // namespace strikeout
