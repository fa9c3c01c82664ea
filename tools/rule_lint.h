#pragma once

#include <string>
#include <vector>

namespace quorvel {

class TRuleHighlighter;

/// Checks rule data for what loads without error but cannot be meant: a word
/// listed twice (in one group, or in two groups of one range, where the later
/// decides silently; in a case-insensitive range also in another letter
/// case), a group without words, a style that no word shows, a range that can
/// never be entered, and a range's opening text that a keyword of its parent
/// takes over. Prepares the rules; returns one line per finding, in tree
/// order, each naming its range.
std::vector<std::string> LintRules(TRuleHighlighter& highlighter);

} // namespace quorvel
