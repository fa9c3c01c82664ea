/*
 * Keeps the editor's gutter marks in step with the message list and the document. A reset of the
 * list remarks with keepMoved set, so existing marks keep the lines edits moved them to and only
 * rows from firstUnmarked_ on are added; replacing the text remarks every row at the line it
 * named. LineOf prefers a mark's current line over the row's stored one.
 */
#include "message_marks.h"

#include "document_session.h"
#include "message_list.h"

#include "editor/core/editor_engine.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel {

TMessageMarks::TMessageMarks(const TMessageList& messages, const TDocumentSession& document,
                             TEditorEngine& engine, QObject* parent)
    : QObject(parent), messages_(messages), document_(document), engine_(engine) {
    connect(&messages, &TMessageList::modelReset, this, [this] { Mark(true); });
    connect(&document, &TDocumentSession::Changed, this, [this](TDocumentSession::TChange change) {
        // Loading took the old text's marks away; the new text's
        // lines are those the messages named.
        if (change == TDocumentSession::TChange::TextReplaced)
            Mark(false);
    });
}

std::int32_t TMessageMarks::LineOf(int id) const {
    if (const std::int32_t line = engine_.LineMarks().LineOf(id); line >= 0)
        return line;
    const TMessageList::TRow* row = messages_.Find(id);
    return row != nullptr ? row->message.line - 1 : -1;
}

void TMessageMarks::Mark(bool keepMoved) {
    std::vector<TLineMark> marks;
    if (keepMoved) {
        // Only marks whose row still exists are kept; marks of rows the reset removed are dropped.
        for (const TLineMark& mark : engine_.LineMarks().All())
            if (messages_.Find(mark.tag) != nullptr)
                marks.push_back(mark);
    }
    const std::int32_t lines = engine_.Lines().Count();
    // Many rows name the same few files: each is compared with the
    // document's file once.
    std::unordered_map<std::string, bool> isDocument;
    for (const TMessageList::TRow& row : messages_.Rows()) {
        if ((keepMoved && row.id < firstUnmarked_) || row.message.line <= 0 ||
            row.message.line > lines)
            continue;
        const auto [known, added] = isDocument.try_emplace(row.message.file.string());
        if (added)
            known->second = document_.IsDocumentFile(row.message.file);
        if (!known->second)
            continue;
        const bool error = row.message.kind == TMessageKind::Error;
        marks.push_back(
            TLineMark{row.message.line - 1, error ? TLineMarkKind::Error : TLineMarkKind::Warning,
                      (error ? "Fehler: " : "Warnung: ") + row.message.text.toStdString(), row.id});
    }
    // An empty list leaves firstUnmarked_ as it was; since ids only grow, that still excludes no
    // later row.
    if (!messages_.Rows().empty())
        firstUnmarked_ = messages_.Rows().back().id + 1;
    engine_.SetLineMarks(std::move(marks));
}

} // namespace quorvel
