/*
 * Finds where an assembler name is defined. NameAt takes the name at a column, and DefinesName
 * tests one line for a "name:" label or a defining directive. FindDefinition runs DefinesName on
 * each line where a search finds the name as a whole word, and sorts the hits into before, after
 * or on `at`'s line.
 */
#include "definition_lookup.h"

#include "blanks.h"
#include "char_set.h"
#include "code_page_1252.h"
#include "text_search.h"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

std::string_view SkipBlanks(std::string_view text) {
    return text.substr(LeadingBlanks(text).size());
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Cp1252ToLower(static_cast<unsigned char>(x)) ==
                      Cp1252ToLower(static_cast<unsigned char>(y));
           });
}

/// The name at the start of `text` and what follows it.
std::pair<std::string_view, std::string_view> SplitName(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && kAssemblerNameChars.Contains(text[n]))
        ++n;
    return {text.substr(0, n), text.substr(n)};
}

/// After a directive "." + `directive` at the start of `text` (blanks
/// first), the rest of the line behind its blanks; none for another line.
std::optional<std::string_view> AfterDirective(std::string_view text, std::string_view directive) {
    text = SkipBlanks(text);
    if (text.empty() || text.front() != '.')
        return std::nullopt;
    const auto [word, rest] = SplitName(text.substr(1));
    // A blank must follow the directive word, so a bare ".equ" at the line's end or ".equ=5" gives
    // none.
    if (!SameIgnoringCase(word, directive) || rest.empty() || !IsBlank(rest.front()))
        return std::nullopt;
    return SkipBlanks(rest);
}

} // namespace

std::string_view NameAt(std::string_view line, std::int32_t column) {
    auto at = static_cast<std::size_t>(
        std::clamp<std::int32_t>(column, 0, static_cast<std::int32_t>(line.size())));
    // On a blank or past the line's end, a name that ends just before the column is taken: in "ldi
    // r16", column 3 is the blank and gives "ldi".
    if ((at == line.size() || !kAssemblerNameChars.Contains(line[at])) && at > 0 &&
        kAssemblerNameChars.Contains(line[at - 1]))
        --at;
    if (at == line.size() || !kAssemblerNameChars.Contains(line[at]))
        return {};
    std::size_t from = at;
    while (from > 0 && kAssemblerNameChars.Contains(line[from - 1]))
        --from;
    std::size_t to = at;
    while (to < line.size() && kAssemblerNameChars.Contains(line[to]))
        ++to;
    return line.substr(from, to - from);
}

bool DefinesName(std::string_view line, std::string_view name) {
    // The colon must follow the name directly: "loop:" defines loop, "loop :" does not.
    const auto [label, afterLabel] = SplitName(SkipBlanks(line));
    if (!afterLabel.empty() && afterLabel.front() == ':' && SameIgnoringCase(label, name))
        return true;
    // The whole directive word is compared, so ".define" matches only "define" and never "def".
    for (const std::string_view directive : {"equ", "set", "def", "define", "macro"}) {
        if (const std::optional<std::string_view> rest = AfterDirective(line, directive)) {
            const auto [defined, behind] = SplitName(*rest);
            if (SameIgnoringCase(defined, name) &&
                (behind.empty() || !kAssemblerNameChars.Contains(behind.front())))
                return true;
        }
    }
    return false;
}

std::optional<TTextPos> FindDefinition(const TDocument& document, std::string_view name,
                                       TTextPos at) {
    if (name.empty() || document.Count() == 0)
        return std::nullopt;
    // Only lines where the name occurs as a whole word need a closer look.
    const TTextSearch search(name, {false, true}, kAssemblerNameChars);
    std::optional<TTextPos> before;
    std::optional<TTextPos> after;
    std::optional<TTextPos> onLine;
    std::int32_t lastLine = -1;
    search.ForEachMatch(document, [&](TTextPos start) {
        // Each line is tested once. Once the first definition past `at`'s line is found, every
        // further match returns at once, so that first one is kept.
        if (start.line == lastLine || after)
            return;
        lastLine = start.line;
        if (!DefinesName(document.Line(start.line), name))
            return;
        if (start.line < at.line)
            before = start;
        else if (start.line > at.line)
            after = start;
        else
            onLine = start;
    });
    // An earlier definition wins over a later one, and either wins over one on `at`'s own line.
    return before ? before : after ? after : onLine;
}

} // namespace quorvel
