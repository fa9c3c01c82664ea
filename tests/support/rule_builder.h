#pragma once

// Builds small rule trees for the tests and renders scanned lines as text.

#include "highlighter/rule_highlighter.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace quorvel::testing {

/// A highlighter with helpers to add groups and ranges, and a label per style
/// record so that a scanned line reads as "[ldi]kw [ ]def [r16]reg".
class TRuleBuilder {
public:
    TRuleBuilder() {
        Label(Root().Def(), "def");
        Label(Root().Num(), "num");
    }

    TRuleRange& Root() { return highlighter.RootRange(); }

    TKeywordGroup& Group(TRuleRange& range, std::string_view label,
                         std::initializer_list<std::string_view> words) {
        TTokenAttributes* style = range.NewAttributes(std::string(label));
        Label(*style, std::string(label));
        auto group = std::make_unique<TKeywordGroup>("", style);
        for (const std::string_view word : words)
            group->W.emplace_back(word);
        TKeywordGroup& added = *group;
        range.AddGroup(std::move(group));
        return added;
    }

    /// A sub-range whose Def and Num records are labelled "<label>" and
    /// "<label>#".
    TRuleRange& Sub(TRuleRange& parent, std::string_view label, std::string_view open,
                    std::string_view close) {
        auto range = std::make_unique<TRuleRange>(open, close);
        range->Name = std::string(label);
        Label(range->Def(), std::string(label));
        std::string numberLabel(label);
        numberLabel += '#';
        Label(range->Num(), numberLabel);
        TRuleRange& added = *range;
        parent.AddRange(std::move(range));
        return added;
    }

    void Label(const TTokenAttributes& style, std::string label) { labels_[&style] = label; }

    /// The tokens of one line, scanned from the current range, followed by
    /// " -> " and the name of the range in which the next line starts.
    std::string Scan(std::string_view line) {
        std::string result;
        highlighter.StartLine(line, 0);
        std::int32_t expectedStart = 0;
        while (!highlighter.AtLineEnd()) {
            if (highlighter.TokenStart() != expectedStart)
                return "gap before token at " + std::to_string(highlighter.TokenStart());
            if (!result.empty())
                result += ' ';
            result += '[';
            result += highlighter.TokenText();
            result += ']';
            result += LabelOf(highlighter.TokenStyle());
            expectedStart += static_cast<std::int32_t>(highlighter.TokenText().size());
            highlighter.NextToken();
        }
        if (expectedStart != static_cast<std::int32_t>(line.size()))
            return "tokens end at " + std::to_string(expectedStart);
        result += " -> ";
        result += highlighter.CurrentRange().Name;
        return result;
    }

    std::string LabelOf(const TTokenAttributes* style) const {
        const auto found = labels_.find(style);
        return found == labels_.end() ? "?" : found->second;
    }

    TRuleHighlighter highlighter;

private:
    std::map<const TTokenAttributes*, std::string> labels_;
};

} // namespace quorvel::testing
