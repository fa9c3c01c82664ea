#pragma once

#include "output_sink.h"

#include <string_view>

namespace quorvel {

class TRuleHighlighter;

/// Scans `text` as the `tokens` listing does, without printing tokens, and
/// writes the counts of lines, tokens and bytes, the bytes each style record
/// covers (every record of the rule tree, in tree order), the throughput and
/// whether the tokens covered every line exactly; returns that last answer.
bool WriteScanStats(TRuleHighlighter& highlighter, std::string_view text, TOutputSink& out);

} // namespace quorvel
