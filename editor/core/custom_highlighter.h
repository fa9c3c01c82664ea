#pragma once

#include "char_set.h"
#include "scan_point.h"
#include "token_attributes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The roles a highlighter keeps a style record for; the value is the role's
/// index in `DefaultStyle`.
enum class TStyleRole : std::int32_t {
    Comment = 0,
    Identifier = 1,
    Keyword = 2,
    String = 3,
    Whitespace = 4,
};

/// Told when a highlighter's rules or enabled flag change: re-measure and
/// repaint, but do not rescan the stored line states.
class THighlighterObserver {
public:
    virtual void HighlighterChanged() = 0;

protected:
    ~THighlighterObserver() = default;
};

/// The base class through which an editor drives a line-at-a-time highlighter.
///
/// Calling contract: `StartLine` makes the first token of a line ready;
/// `NextToken` is called only while `AtLineEnd` is false; the call after the
/// last token performs the end-of-line step and sets `AtLineEnd`. An empty line
/// yields one empty token. `GetRangeState` after the end-of-line step is the
/// state in which the next line starts.
class TCustomHighlighter {
public:
    TCustomHighlighter() = default;
    TCustomHighlighter(const TCustomHighlighter&) = delete;
    TCustomHighlighter& operator=(const TCustomHighlighter&) = delete;
    virtual ~TCustomHighlighter() = default;

    /// The registered styles; the editor sizes its character cells by their
    /// font styles, so that a highlighter whose styles change a font's width
    /// (bold, say) gets cells wide enough for them. None by default.
    virtual std::int32_t RegisteredStyleCount() const { return 0; }
    virtual TTokenAttributes* RegisteredStyle(std::int32_t /*index*/) const { return nullptr; }

    /// The style record of `role` in `state`; none for a role the highlighter
    /// does not serve. The editor asks this, with the state it means.
    virtual TTokenAttributes* DefaultStyleIn(TRangeState state, TStyleRole role) const = 0;
    /// As `DefaultStyleIn`, for the role of index `index` (a `TStyleRole`) in
    /// the state the highlighter was last left in: an answer about whatever
    /// was scanned last, so no editor decision rests on it.
    virtual TTokenAttributes* DefaultStyle(std::int32_t index) const = 0;

    /// The characters words are made of in `state`, for caret movement, word
    /// selection and whole-word search.
    virtual TCharSet WordCharsIn(TRangeState state) const = 0;
    /// As `WordCharsIn`, for the state the highlighter was last left in; kept
    /// for callers of the highlighter alone, never used by the editor.
    virtual TCharSet WordChars() const = 0;

    virtual std::string SampleText() const = 0;
    virtual void SetSampleText(std::string_view text) = 0;
    virtual std::string LanguageName() const = 0;

    virtual bool AtLineEnd() const = 0;
    virtual TRangeState GetRangeState() const = 0;
    virtual void SetRangeState(TRangeState state) = 0;
    virtual void ResetRangeState() = 0;

    virtual std::string_view TokenText() const = 0;
    virtual TTokenAttributes* TokenStyle() const = 0;
    virtual std::int32_t TokenKind() const = 0;
    virtual std::int32_t TokenStart() const = 0;
    /// Whether `text` is a keyword where the highlighter was last left. No
    /// editor code asks it, since a keyword's look comes with its token; it
    /// answers a caller that has a single word and no line around it.
    virtual bool TestKeyword(std::string_view text) = 0;

    /// True when every line, whatever its text, ends in the state that
    /// `ResetRangeState` sets, so long as it started there: then every line
    /// starts in that state and a scan of the whole text has nothing to find.
    /// A highlighter that cannot tell answers false.
    virtual bool LinesEndInResetState() const { return false; }

    virtual void NextToken() = 0;
    /// Begins `line` in the current state. The highlighter keeps no copy of
    /// the text: `line` stays alive and unchanged until the line is done or
    /// another line begins, and token texts refer into it.
    virtual void StartLine(std::string_view line, std::int32_t lineIndex) = 0;
    /// Begins `line`, which starts in `lineStart`, at `point`: a boundary
    /// that a scan from `lineStart` passed on a text whose bytes up to and
    /// including `point.byte` were those of `line`. The tokens from there on
    /// are those of a scan from the line's start. This one is that scan, with
    /// the tokens before the point skipped; a highlighter that can start in
    /// mid-line does better. Same contract for `line` as `StartLine`.
    virtual void StartLineAt(std::string_view line, std::int32_t lineIndex, TRangeState lineStart,
                             TScanPoint point) {
        SetRangeState(lineStart);
        StartLine(line, lineIndex);
        while (!AtLineEnd() && TokenStart() < point.byte)
            NextToken();
    }

    /// Runs the current line to its end, end-of-line step included.
    void ScanToLineEnd() {
        while (!AtLineEnd())
            NextToken();
    }

    /// Without the enabled flag the editor paints its text unhighlighted.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled_ == enabled)
            return;
        enabled_ = enabled;
        NotifyChange();
    }

    void AddObserver(THighlighterObserver* observer) { observers_.push_back(observer); }
    void RemoveObserver(THighlighterObserver* observer) {
        observers_.erase(std::remove(observers_.begin(), observers_.end(), observer),
                         observers_.end());
    }

protected:
    /// The change notice: every attached editor re-measures and repaints.
    void NotifyChange() {
        // A copy, so that an observer may detach itself while being told.
        const std::vector<THighlighterObserver*> observers = observers_;
        for (THighlighterObserver* observer : observers)
            observer->HighlighterChanged();
    }

private:
    bool enabled_ = true;
    std::vector<THighlighterObserver*> observers_;
};

} // namespace quorvel
