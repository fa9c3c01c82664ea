/*
 * Loads rule markup into a TRuleHighlighter. LoadRuleMarkup clears the rules, reads the whole
 * stream, cuts it at the first NUL and hands it to TMarkupReader, whose ReadDocument walks the
 * text once with a single cursor. ReadTag finds each tag, its table entry and its quoted text.
 * ReadBlock loops over the children of one element and passes each opening tag to a handler, which
 * calls ReadValue for leaf elements or recurses for ranges and keyword groups. The first error
 * throws ERuleMarkupError and leaves the rules as far as they were read.
 */
#include "markup_tags.h"
#include "markup_values.h"
#include "rule_highlighter.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <string>

namespace quorvel {

namespace {

using namespace markup;

// Bytes are compared after LowerAscii and as unsigned, so lower_bound in FindTag needs kTagNames
// sorted by this same order.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(LowerAscii(x)) <
               static_cast<unsigned char>(LowerAscii(y));
    });
}

/// The table entry of a tag name in any letter case, or -1.
int FindTag(std::string_view name) {
    const auto found = std::lower_bound(kTagNames.begin(), kTagNames.end(), name, LessIgnoringCase);
    // lower_bound gives the first entry not below name; if name is below that entry too, they
    // differ and the tag is unknown.
    if (found == kTagNames.end() || LessIgnoringCase(name, *found))
        return -1;
    return static_cast<int>(found - kTagNames.begin());
}

/// The deepest nesting of ranges that the reader takes, the root counting as
/// the first level.
constexpr int kMaxRangeDepth = 1000;

/// One load of rule markup: a cursor over a NUL-terminated copy of the text.
/// Line breaks mean nothing to the grammar; CRs between tags are counted for
/// the messages.
class TMarkupReader {
public:
    // cursor_ points into text_, which is declared before it and so is built first; text_ is
    // const, so the pointer stays valid for the whole load.
    TMarkupReader(std::string text, TRuleHighlighter& highlighter)
        : text_(std::move(text)), cursor_(text_.c_str()), highlighter_(highlighter) {}

    void ReadDocument() {
        // Any text before the first '<' is skipped. The first tag must be an opening Highlighter;
        // an unknown first name fails inside ReadTag.
        if (!ReadTag(false) || closing_ || tag_ != tgHighlighter)
            throw ERuleMarkupError("Highlighter header tag (\"<Highlighter>\") was not found.");
        // Unknown tags pass at this level, so that the banner element and its
        // text are skipped.
        for (;;) {
            // Text that ends before the closing Highlighter fails.
            if (!ReadTag(true))
                FailNoClosingHighlighter();
            // The cursor stays behind the unknown name, and the next ReadTag skips the rest of
            // that element up to the next '<'.
            if (tag_ < 0)
                continue;
            if (closing_) {
                if (tag_ == tgHighlighter)
                    return;
                // A closing tag other than Highlighter fails at this level.
                FailNoClosingHighlighter();
            }
            switch (tag_) {
            case tgInfo:
                ReadInfo();
                break;
            case tgRange:
                // A second Range element at this level renames the same root and adds its groups
                // and sub-ranges to it.
                highlighter_.RootRange().Name = quoted_;
                ReadRange(highlighter_.RootRange(), 1);
                break;
            case tgCopyright:
                ReadValue(tgCopyright); // the credit line is not kept
                break;
            // A known tag out of place is ignored here, and its text is skipped like an unknown
            // one.
            default:
                break;
            }
        }
    }

private:
    /// Reads the next tag; false when the text holds none. An unknown name
    /// fails, or with `passUnknown` leaves `tag_` at -1 and the cursor right
    /// behind the name.
    bool ReadTag(bool passUnknown) {
        while (*cursor_ != '<') {
            if (*cursor_ == '\0')
                return false;
            if (*cursor_ == '\r')
                ++lineCount_;
            ++cursor_;
        }
        ++cursor_;
        // Blanks after '<' are skipped, so "< /Range>" is read as a closing tag.
        while (*cursor_ == ' ')
            ++cursor_;
        closing_ = *cursor_ == '/';
        if (closing_)
            ++cursor_;
        const char* const nameBegin = cursor_;
        // The name runs up to a blank or '>', so a tab or line feed becomes part of it and the
        // lookup fails.
        while (*cursor_ != ' ' && *cursor_ != '>') {
            if (*cursor_ == '\r' || *cursor_ == '\0')
                FailEndOfLine();
            ++cursor_;
        }
        const std::string_view name(nameBegin, static_cast<std::size_t>(cursor_ - nameBegin));
        tag_ = FindTag(name);
        // Cleared for every tag, so a tag without quotes gives an empty name.
        quoted_.clear();
        if (tag_ < 0) {
            // This returns before the rest of the tag is read; ReadDocument relies on that to skip
            // it.
            if (passUnknown)
                return true;
            Fail("Tag \"" + std::string(name) + "\" is unknown (line " + LineCount() + ")");
        }
        while (*cursor_ != '>') {
            if (*cursor_ == '\r' || *cursor_ == '\0')
                FailEndOfLine();
            // Attribute names and other characters are passed over; when a tag has several quoted
            // values, only the last is kept.
            if (*cursor_ != '"') {
                ++cursor_;
                continue;
            }
            // Inside quotes a CR and ">" are ordinary characters.
            const char* const valueBegin = ++cursor_;
            // The value runs to the next quote or the end of the text, and CRs in it are not
            // counted.
            while (*cursor_ != '"' && *cursor_ != '\0')
                ++cursor_;
            quoted_ = DecodeEntities(
                std::string_view(valueBegin, static_cast<std::size_t>(cursor_ - valueBegin)));
            if (*cursor_ == '\0') {
                // The cursor stays on the NUL, so the next ReadTag finds no tag.
                closing_ = true; // the text ended inside the quotes
                return true;
            }
            ++cursor_;
        }
        ++cursor_;
        return true;
    }

    /// The value of the element whose opening tag was just read, up to and
    /// including its closing tag.
    std::string ReadValue(TTag element) {
        // A value is everything up to the next '<', entities decoded. A CR or the end of the text
        // before that fails, so a value is one line, though a line feed may appear in it.
        const char* const valueBegin = cursor_;
        while (*cursor_ != '<') {
            if (*cursor_ == '\r' || *cursor_ == '\0')
                FailEndOfLine();
            ++cursor_;
        }
        std::string value = DecodeEntities(
            std::string_view(valueBegin, static_cast<std::size_t>(cursor_ - valueBegin)));
        // The loop above stopped on '<', so a tag is always found here.
        ReadTag(false);
        // Nothing may follow the value but its own closing tag; "<W>a<X>" fails.
        if (!closing_ || tag_ != element)
            Fail("Close tag: /" + std::string(TagName(element)) + " is not found. Line " +
                 LineCount());
        return value;
    }

    /// Reads the children of `block` up to its closing tag. `onChild` handles
    /// an opening tag and returns false where the block does not allow it.
    template <class OnChild> void ReadBlock(TTag block, OnChild&& onChild) {
        for (;;) {
            if (!ReadTag(false))
                Fail("Unexpected end of text: closing tag /" + std::string(TagName(block)) +
                     " was not found. Line " + LineCount());
            // ReadTag(false) throws on an unknown name, so tag_ is a valid table entry here.
            const auto tag = static_cast<TTag>(tag_);
            if (closing_) {
                if (tag == block)
                    return;
                Fail("Unexpected tag: /" + std::string(TagName(tag)) + " line " + LineCount());
            }
            // Each handler returns false for a child that the block does not allow.
            if (!onChild(tag))
                Fail("Unexpected tag: " + std::string(TagName(tag)) + " line " + LineCount());
        }
    }

    void ReadInfo() {
        TInfo& info = highlighter_.Info();
        ReadBlock(tgInfo, [&](TTag tag) {
            switch (tag) {
            case tgGeneral:
                // A field may appear more than once; the last value wins.
                ReadTexts(tag, {{tgName, &info.General.Name},
                                {tgFileTypeName, &info.General.FileTypeName},
                                {tgLayout, &info.General.Layout}});
                return true;
            case tgAuthor:
                ReadTexts(tag, {{tgName, &info.Author.Name},
                                {tgEmail, &info.Author.Email},
                                {tgWeb, &info.Author.Web},
                                {tgCopyright, &info.Author.Copyright},
                                {tgCompany, &info.Author.Company},
                                {tgRemark, &info.Author.Remark}});
                return true;
            case tgVersion:
                ReadVersion(info.Version);
                return true;
            case tgHistory:
                ReadLines(tgHistory, tgH, info.History);
                return true;
            case tgSample:
                // Sample is cleared so the lines read replace earlier ones, while History lines
                // are appended to what is already there.
                info.Sample.clear();
                ReadLines(tgSample, tgS, info.Sample);
                return true;
            default:
                return false;
            }
        });
    }

    struct TTextField {
        TTag Tag;
        std::string* Field;
    };

    void ReadTexts(TTag block, std::initializer_list<TTextField> fields) {
        ReadBlock(block, [&](TTag tag) {
            for (const TTextField& field : fields) {
                if (field.Tag == tag) {
                    *field.Field = ReadValue(tag);
                    return true;
                }
            }
            return false;
        });
    }

    void ReadVersion(TVersionInfo& version) {
        ReadBlock(tgVersion, [&](TTag tag) {
            switch (tag) {
            case tgVersion:
                version.Version = ParseInteger(ReadValue(tag));
                return true;
            case tgRevision:
                version.Revision = ParseInteger(ReadValue(tag));
                return true;
            case tgDate:
                // Date goes through ParseInteger, so it loads as a whole number.
                version.Date = ParseInteger(ReadValue(tag));
                return true;
            case tgType:
                version.Type = ParseVersionType(ReadValue(tag));
                return true;
            default:
                return false;
            }
        });
    }

    void ReadLines(TTag block, TTag item, std::vector<std::string>& lines) {
        ReadBlock(block, [&](TTag tag) {
            if (tag != item)
                return false;
            lines.push_back(ReadValue(tag));
            return true;
        });
    }

    void ReadAttributes(TTag block, TTokenAttributes& attributes) {
        ReadBlock(block, [&](TTag tag) {
            switch (tag) {
            case tgBack:
                attributes.SetBackground(ParseInteger(ReadValue(tag)));
                return true;
            case tgFore:
                attributes.SetForeground(ParseInteger(ReadValue(tag)));
                return true;
            case tgStyle:
                attributes.SetStyle(ParseStyle(ReadValue(tag)));
                return true;
            default:
                return false;
            }
        });
    }

    void ReadGroup(TKeywordGroup& group) {
        ReadBlock(tgKW, [&](TTag tag) {
            switch (tag) {
            case tgAttri:
                ReadAttributes(tgAttri, *group.Attri);
                return true;
            case tgW:
                group.W.push_back(ReadValue(tag));
                return true;
            default:
                return false;
            }
        });
    }

    void ReadRange(TRuleRange& range, int depth) {
        ReadBlock(tgRange, [&](TTag tag) {
            switch (tag) {
            case tgDef:
                ReadAttributes(tgDef, range.Def());
                return true;
            case tgNum:
                ReadAttributes(tgNum, range.Num());
                return true;
            case tgOpenSymbol:
                range.OpenSymbol().Text = ReadValue(tag);
                return true;
            case tgCloseSymbol:
                range.CloseSymbol().Text = ReadValue(tag);
                return true;
            case tgDelimiterChars:
                range.DelimiterChars = TCharSet::Of(ReadValue(tag));
                return true;
            case tgAnyTerm:
                range.SetAnyTerm(ParseFlag(ReadValue(tag)));
                return true;
            case tgCloseOnTerm:
                range.CloseOnTerm = ParseFlag(ReadValue(tag));
                return true;
            case tgCloseOnEol:
                range.CloseOnEol = ParseFlag(ReadValue(tag));
                return true;
            case tgCaseSensitive:
                range.SetCaseSensitive(ParseFlag(ReadValue(tag)));
                return true;
            case tgKW: {
                // The range makes the group's attributes. The group is added before its children
                // are read, so a failure leaves it partly filled in the range.
                auto group = std::make_unique<TKeywordGroup>("", range.NewAttributes("unknown"));
                group->Name = quoted_;
                // The reference is taken before the move; the group keeps its address inside the
                // range.
                TKeywordGroup& added = *group;
                range.AddGroup(std::move(group));
                ReadGroup(added);
                return true;
            }
            case tgRange: {
                // Reading, preparing and writing a range recurse into its
                // sub-ranges; a bound keeps hostile markup from exhausting the
                // stack.
                if (depth >= kMaxRangeDepth)
                    Fail("Ranges nest deeper than " + std::to_string(kMaxRangeDepth) +
                         " levels. Line " + LineCount());
                // As with groups, the sub-range is added before it is read.
                auto sub = std::make_unique<TRuleRange>("", "");
                sub->Name = quoted_;
                TRuleRange& added = *sub;
                range.AddRange(std::move(sub));
                ReadRange(added, depth + 1);
                return true;
            }
            default:
                return false;
            }
        });
    }

    std::string LineCount() const { return std::to_string(lineCount_); }

    [[noreturn]] void Fail(const std::string& message) const { throw ERuleMarkupError(message); }
    [[noreturn]] void FailEndOfLine() const { Fail("Unexpected end of line. Line " + LineCount()); }
    [[noreturn]] void FailNoClosingHighlighter() const {
        Fail("Closing tag: /" + std::string(TagName(tgHighlighter)) + " was not found. Line " +
             LineCount());
    }

    const std::string text_;
    // Only ever moves forward, one byte at a time, and never past the terminating NUL.
    const char* cursor_;
    TRuleHighlighter& highlighter_;
    int lineCount_ = 0;
    // -1 stands for a name not in the table.
    int tag_ = -1;
    bool closing_ = false;
    // The last quoted text of the current tag, entities decoded; used as the name of ranges and
    // keyword groups.
    std::string quoted_;
};

} // namespace

void TRuleHighlighter::LoadRuleMarkup(std::istream& stream) {
    ClearRules();
    // The whole stream is read before parsing begins.
    std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // A NUL ends the text; the copy's own terminator stands behind it.
    text.resize(std::min(text.size(), text.find('\0')));
    TMarkupReader(std::move(text), *this).ReadDocument();
    // Reached only when ReadDocument returns, so a failed load does not notify.
    NotifyChange();
}

} // namespace quorvel
