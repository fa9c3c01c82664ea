#pragma once

#include <QObject>

#include <cstdint>

namespace quorvel {

class TDocumentSession;
class TEditorEngine;
class TMessageList;

/// The gutter marks of the messages about the document's file, made from
/// the message list. A mark is tagged with its row's id and moves with its
/// line while the text is edited; the rows keep the lines the tools named.
class TMessageMarks : public QObject {
    Q_OBJECT
public:
    TMessageMarks(const TMessageList& messages, const TDocumentSession& document,
                  TEditorEngine& engine, QObject* parent = nullptr);

    /// The line (from 0) that the message `id` is about now: where its mark
    /// went, or the line it named when it has no mark; -1 for none.
    std::int32_t LineOf(int id) const;

private:
    /// Marks the rows about the document's file. With `keepMoved` the marks
    /// of rows that stay keep the lines that edits moved them to, and only
    /// new rows are marked; otherwise every row is marked at its own line.
    void Mark(bool keepMoved);

    const TMessageList& messages_;
    const TDocumentSession& document_;
    TEditorEngine& engine_;
    /// Rows from this id on have not been marked yet.
    int firstUnmarked_ = 0;
};

} // namespace quorvel
