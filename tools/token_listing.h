#pragma once

#include "output_sink.h"

#include <string_view>

namespace quorvel {

class TRuleHighlighter;

/// Writes the `tokens` listing of `text`: per line `line <i> <range>`, then
/// per token `<start> <length> <fg> <bg> <style>`, and at the end
/// `end <range>`, the range the text ends in.
void WriteTokenListing(TRuleHighlighter& highlighter, std::string_view text, TOutputSink& out);

} // namespace quorvel
