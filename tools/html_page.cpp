#include "html_page.h"

#include "editor/core/code_page_1252.h"
#include "editor/core/editor_options.h"
#include "editor/core/line_breaks.h"
#include "editor/core/line_walk.h"
#include "editor/core/paint_plan.h"
#include "highlighter/rule_highlighter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// The editor's own look where a style leaves a colour open: window text in
// black on the medium gray of the main window, tabs at its default stops.
constexpr TColor kEditorTextColour = 0x000000;
constexpr TColor kEditorBackground = 0xA4A0A0;

/// How a stretch of text looks once the none colours are resolved.
struct TLook {
    TColor Foreground;
    TColor Background;
    TFontStyles Style;

    bool operator==(const TLook&) const = default;
};

std::string CssColour(TColor colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto bgr = static_cast<std::uint32_t>(colour);
    std::string css = "#";
    for (const unsigned shift : {0U, 8U, 16U}) {
        const unsigned component = (bgr >> shift) & 0xFF;
        css += kHex[component >> 4];
        css += kHex[component & 15];
    }
    return css;
}

std::string Css(const TLook& look) {
    std::string css =
        "color:" + CssColour(look.Foreground) + ";background:" + CssColour(look.Background);
    if (look.Style.Has(TFontStyle::fsBold))
        css += ";font-weight:bold";
    if (look.Style.Has(TFontStyle::fsItalic))
        css += ";font-style:italic";
    const bool underline = look.Style.Has(TFontStyle::fsUnderline);
    const bool strikeOut = look.Style.Has(TFontStyle::fsStrikeOut);
    if (underline || strikeOut)
        css += std::string(";text-decoration:") + (underline ? "underline" : "") +
               (underline && strikeOut ? " " : "") + (strikeOut ? "line-through" : "");
    return css;
}

/// Appends UTF-8 text HTML-escaped. Characters that HTML does not allow in a
/// document (the C0 and C1 control codes and DEL; code page 1252 turns its
/// five undefined codes into C1 controls) become the replacement character.
void AppendEscaped(std::string_view utf8, std::string& html) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto code = static_cast<unsigned char>(utf8[i]);
        const bool c1 =
            code == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
        if (code == '&') {
            html += "&amp;";
        } else if (code == '<') {
            html += "&lt;";
        } else if (code == '>') {
            html += "&gt;";
        } else if (code < 32 || code == 127 || c1) {
            html += "\xEF\xBF\xBD";
            i += c1 ? 1 : 0;
        } else {
            html += utf8[i];
        }
    }
}

/// True when `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

/// The page title: the file name as UTF-8 (names that are not are taken as
/// code page 1252), HTML-escaped.
std::string TitleHtml(std::string_view name) {
    std::string html;
    AppendEscaped(IsUtf8(name) ? std::string(name) : Cp1252ToUtf8(name), html);
    return html;
}

/// The page body, built line by line; every distinct look gets a CSS class.
class THtmlPainter {
public:
    /// Adds one planned line: runs of one look become one span.
    void AddLine(const TLinePaint& plan) {
        std::string spans;
        std::string run;
        std::size_t runClass = 0;
        for (const TPaintRun& token : plan.runs) {
            const std::size_t cls = ClassOf({token.foreground, token.background, token.styles});
            if (!run.empty() && cls != runClass)
                CloseRun(run, runClass, spans);
            runClass = cls;
            run.append(plan.RunText(token));
        }
        if (!run.empty())
            CloseRun(run, runClass, spans);
        const TLook fill{kEditorTextColour, plan.endFill, TFontStyles{}};
        body_ += "<div class=\"c" + std::to_string(ClassOf(fill)) + "\">" + spans + "</div>\n";
    }

    const std::string& Body() const { return body_; }
    const std::vector<TLook>& Looks() const { return looks_; }

private:
    std::size_t ClassOf(const TLook& look) {
        for (std::size_t i = 0; i < looks_.size(); ++i)
            if (looks_[i] == look)
                return i;
        looks_.push_back(look);
        return looks_.size() - 1;
    }

    static void CloseRun(std::string& run, std::size_t cls, std::string& spans) {
        spans += "<span class=\"c" + std::to_string(cls) + "\">";
        AppendEscaped(Cp1252ToUtf8(run), spans);
        spans += "</span>";
        run.clear();
    }

    std::string body_;
    std::vector<TLook> looks_;
};

} // namespace

void WriteHtmlPage(TRuleHighlighter& highlighter, std::string_view text, std::string_view title,
                   TOutputSink& out) {
    const TPaintPlanner planner(&highlighter, {kEditorTextColour, kEditorBackground},
                                TEditorOptions{}.tabWidth);
    THtmlPainter painter;
    TLinePaint plan;
    std::int32_t index = 0;
    TRangeState state = FirstLineState(highlighter);
    SplitLines(text, [&](std::string_view line) {
        state = planner.PlanLine(line, index, state, plan);
        painter.AddLine(plan);
        ++index;
    });

    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << TitleHtml(title)
        << "</title>\n<style>\n"
        << "body{margin:0;background:" << CssColour(planner.FillIn(state)) << "}\n"
        << ".text{display:inline-block;min-width:100%;box-sizing:border-box;padding-left:2px;"
           "font:13px/16px \"Courier New\",monospace}\n"
        << ".text div{white-space:pre;min-height:16px}\n";
    for (std::size_t i = 0; i < painter.Looks().size(); ++i)
        out << ".c" << std::to_string(i) << '{' << Css(painter.Looks()[i]) << "}\n";
    out << "</style>\n</head>\n<body>\n<div class=\"text\">\n"
        << painter.Body() << "</div>\n</body>\n</html>\n";
}

} // namespace quorvel
