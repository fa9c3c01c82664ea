#include "markup_tags.h"
#include "markup_values.h"
#include "rule_highlighter.h"

#include <ostream>
#include <string>

namespace quorvel {

namespace {

using namespace markup;

constexpr std::string_view kCredit = "Rule markup written by Quorvel, the AVR assembler editor.";

/// Builds the markup text in the writer's fixed layout: one element per line,
/// indented by its depth in blanks, each line ending in LF.
class TMarkupWriter {
public:
    std::string Write(const TRuleHighlighter& highlighter) {
        Open(0, tgHighlighter);
        Line(1, {"<ImportantInfo>"});
        Line(2, {"******* Please read carefully *************************"});
        Line(2, {"* Rules are data: one broken tag stops the load.      *"});
        Line(2, {"* Change this file with care and keep a copy of it.   *"});
        Line(2, {"*******************************************************"});
        Line(1, {"</ImportantInfo>"});
        WriteInfo(highlighter.Info());
        WriteRange(highlighter.RootRange(), 1);
        Line(1, {"<CopyRight>", kCredit, "</CopyRight>"});
        Close(0, tgHighlighter);
        return std::move(text_);
    }

private:
    /// One line: the indentation, the pieces of one element, LF.
    void Line(int depth, std::initializer_list<std::string_view> pieces) {
        text_.append(static_cast<std::size_t>(depth), ' ');
        for (const std::string_view piece : pieces)
            text_ += piece;
        text_ += '\n';
    }

    void Open(int depth, TTag tag) { Line(depth, {"<", TagName(tag), ">"}); }
    void Close(int depth, TTag tag) { Line(depth, {"</", TagName(tag), ">"}); }

    void OpenNamed(int depth, TTag tag, std::string_view name) {
        // The reader takes everything up to the next double quote as the name,
        // CR included; only a NUL would cut the text short.
        CheckReadable("name", name, "NUL", '\0', tag);
        Line(depth, {"<", TagName(tag), " Name=\"", EncodeEntities(name), "\">"});
    }

    void Value(int depth, TTag tag, std::string_view value) {
        CheckReadable("value", value, "carriage return", '\r', tag);
        CheckReadable("value", value, "NUL", '\0', tag);
        Line(depth, {"<", TagName(tag), ">", EncodeEntities(value), "</", TagName(tag), ">"});
    }

    void Flag(int depth, TTag tag, bool flag) { Value(depth, tag, flag ? "True" : "False"); }

    /// The reader rejects a value holding a CR and ends the text at a NUL:
    /// such markup is refused here rather than written unreadable.
    void CheckReadable(std::string_view part, std::string_view text, std::string_view what, char c,
                       TTag tag) const {
        if (text.find(c) == std::string_view::npos)
            return;
        // The message stays on one line: the text is shown shortened, with
        // line breaks and NULs as blanks.
        std::string shown(text.substr(0, 40));
        for (char& s : shown)
            if (s == '\r' || s == '\n' || s == '\0')
                s = ' ';
        throw ERuleMarkupError("Cannot write rule markup: the " + std::string(part) +
                               " of element " + std::string(TagName(tag)) + " (\"" + shown +
                               "\") contains a " + std::string(what) +
                               " and could not be read back.");
    }

    void WriteInfo(const TInfo& info) {
        Open(1, tgInfo);
        Open(2, tgGeneral);
        Value(3, tgName, info.General.Name);
        Value(3, tgFileTypeName, info.General.FileTypeName);
        Value(3, tgLayout, info.General.Layout);
        Close(2, tgGeneral);
        Open(2, tgAuthor);
        Value(3, tgName, info.Author.Name);
        Value(3, tgEmail, info.Author.Email);
        Value(3, tgWeb, info.Author.Web);
        Value(3, tgCopyright, info.Author.Copyright);
        Value(3, tgCompany, info.Author.Company);
        Value(3, tgRemark, info.Author.Remark);
        Close(2, tgAuthor);
        Open(2, tgVersion);
        Value(3, tgVersion, std::to_string(info.Version.Version));
        Value(3, tgRevision, std::to_string(info.Version.Revision));
        Value(3, tgDate, FormatDate(info.Version.Date));
        Value(3, tgType, kVersionTypeNames.at(static_cast<std::size_t>(info.Version.Type)));
        Close(2, tgVersion);
        Open(2, tgHistory);
        for (const std::string& line : info.History)
            Value(3, tgH, line);
        Close(2, tgHistory);
        Open(2, tgSample);
        for (const std::string& line : info.Sample)
            Value(3, tgS, line);
        Close(2, tgSample);
        Close(1, tgInfo);
    }

    void WriteAttributes(int depth, TTag tag, const TTokenAttributes& attributes) {
        Open(depth, tag);
        Value(depth + 1, tgBack, std::to_string(attributes.Background()));
        Value(depth + 1, tgFore, std::to_string(attributes.Foreground()));
        Value(depth + 1, tgStyle, FormatStyle(attributes.Style()));
        Close(depth, tag);
    }

    static std::string DelimiterText(const TCharSet& delimiters) {
        // NUL, LF, CR and the blank are every range's delimiters anyway.
        std::string text;
        for (unsigned code = 1; code < 256; ++code) {
            const auto c = static_cast<unsigned char>(code);
            if (c != '\n' && c != '\r' && c != ' ' && delimiters.Contains(c))
                text += static_cast<char>(c);
        }
        return text;
    }

    // A range's own elements stand at its own depth; only the contents of
    // Def, Num, KW and Attri go one step deeper.
    void WriteRange(const TRuleRange& range, int depth) {
        OpenNamed(depth, tgRange, range.Name);
        WriteAttributes(depth, tgDef, range.Def());
        WriteAttributes(depth, tgNum, range.Num());
        Value(depth, tgOpenSymbol, range.OpenSymbol().Text);
        Value(depth, tgCloseSymbol, range.CloseSymbol().Text);
        Value(depth, tgDelimiterChars, DelimiterText(range.DelimiterChars));
        Flag(depth, tgAnyTerm, range.AnyTerm());
        Flag(depth, tgCloseOnTerm, range.CloseOnTerm);
        Flag(depth, tgCloseOnEol, range.CloseOnEol);
        Flag(depth, tgCaseSensitive, range.CaseSensitive());
        for (const std::unique_ptr<TKeywordGroup>& group : range.KW()) {
            OpenNamed(depth, tgKW, group->Name);
            // A group made without a style record is written with a fresh
            // one's values, so that no element is left out.
            WriteAttributes(depth + 1, tgAttri,
                            group->Attri != nullptr ? *group->Attri : TTokenAttributes(""));
            for (const std::string& word : group->W)
                Value(depth + 1, tgW, word);
            Close(depth, tgKW);
        }
        for (const std::unique_ptr<TRuleRange>& sub : range.Range())
            WriteRange(*sub, depth + 1);
        Close(depth, tgRange);
    }

    std::string text_;
};

} // namespace

void TRuleHighlighter::SaveRuleMarkup(std::ostream& stream) const {
    // Built whole before anything is written, so that a refused value leaves
    // the stream untouched.
    const std::string text = TMarkupWriter().Write(*this);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace quorvel
