// Text matching for MATCH and STRPOS: wildcards, regular expressions and Soundex codes.
// The regular expressions run on a Thompson automaton (Pike's VM), so the time is linear in
// the text for any pattern, and every step of either matcher is charged to the evaluation's
// work budget: a stored pattern cannot make a report hang.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvelan::evaluator::detail {

class WorkBudget;

// Longest pattern accepted (characters): with the text capped too, no match can take long.
constexpr std::size_t kMaxPatternLength = 255;

// True when the whole text matches the pattern, in which '*' stands for any run of
// characters and '?' for one character. Throws EvalError on an overlong pattern or when the
// budget is spent.
bool wildcardMatch(std::u32string_view text, std::u32string_view pattern, WorkBudget& budget);

// The 0-based position where the leftmost match of the regular expression begins, or none.
// The syntax: a character matches itself; '.' any character; [abc], [a-z] and [^...] a set;
// '*', '+' and '?' repeat what precedes them (any number of times, at least once, at most
// once); '|' separates alternatives; parentheses group; '^' and '$' match at the start and
// end of the text; '\' makes the next character plain. Throws EvalError on a malformed or
// overlong pattern, or when the budget is spent.
std::optional<std::size_t> regexSearch(std::u32string_view text, std::u32string_view pattern,
                                       WorkBudget& budget);

// The American Soundex code of a text (a letter and three digits; empty for a text without
// letters). Turkish letters count as their ASCII base letters.
std::string soundex(std::string_view utf8);

} // namespace korvelan::evaluator::detail
