/*
 * Gives the tags of rule markup their spellings. Each TTag enumerator is the index of its name in
 * kTagNames, so TagName turns a tag into text with one array lookup. A new tag must go at the same
 * alphabetical position in both lists, or every later tag is misnamed.
 */
#pragma once

#include <array>
#include <string_view>

namespace quorvel::markup {

/// The tags of rule markup, in alphabetical order so that the reader finds a
/// name by binary search.
enum TTag : int {
    tgAnyTerm,
    tgAttri,
    tgAuthor,
    tgBack,
    tgCaseSensitive,
    tgCloseOnEol,
    tgCloseOnTerm,
    tgCloseSymbol,
    tgCompany,
    tgCopyright,
    tgDate,
    tgDef,
    tgDelimiterChars,
    tgEmail,
    tgFileTypeName,
    tgFore,
    tgGeneral,
    tgH,
    tgHighlighter,
    tgHistory,
    tgInfo,
    tgKW,
    tgLayout,
    tgName,
    tgNum,
    tgOpenSymbol,
    tgRange,
    tgRemark,
    tgRevision,
    tgS,
    tgSample,
    tgStyle,
    tgType,
    tgVersion,
    tgW,
    tgWeb,
};

// Holds 36 names, one for each enumerator at the same position. For example, tgKW is 21 and
// kTagNames[21] is "KW".
inline constexpr std::array<std::string_view, 36> kTagNames = {
    "AnyTerm",
    "Attri",
    "Author",
    "Back",
    "CaseSensitive",
    "CloseOnEol",
    "CloseOnTerm",
    "CloseSymbol",
    "Company",
    "Copyright",
    "Date",
    "Def",
    "DelimiterChars",
    "Email",
    "FileTypeName",
    "Fore",
    "General",
    "H",
    "Highlighter",
    "History",
    "Info",
    "KW",
    "Layout",
    "Name",
    "Num",
    "OpenSymbol",
    "Range",
    "Remark",
    "Revision",
    "S",
    "Sample",
    "Style",
    "Type",
    "Version",
    "W",
    "Web",
};

// The tag must be one of the enumerators, because the subscript is not range-checked.
inline constexpr std::string_view TagName(TTag tag) {
    return kTagNames[tag];
}

/// The names of the maturity levels, indexed by `TVersionType`.
inline constexpr std::array<std::string_view, 3> kVersionTypeNames = {"Internal Test", "Beta",
                                                                      "Release"};

} // namespace quorvel::markup
