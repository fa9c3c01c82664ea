#pragma once

#include "output_sink.h"

#include <string_view>

namespace quorvel {

class TRuleHighlighter;

/// Writes a standalone HTML5 page of `text`, coloured as the editor paints it,
/// with `title` (UTF-8) as the page title.
void WriteHtmlPage(TRuleHighlighter& highlighter, std::string_view text, std::string_view title,
                   TOutputSink& out);

} // namespace quorvel
