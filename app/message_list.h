#pragma once

#include "assembly/assembler_output.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quorvel {

/// Where a row of the message list comes from. Each source replaces its own
/// rows and leaves the others'.
enum class TMessageSource : std::uint8_t { Assembler };

/// One message about the program: an error or a warning, the file and line
/// it is about, and its text.
struct TMessage {
    TMessageKind kind = TMessageKind::Error;
    /// Empty for a message about no file.
    std::filesystem::path file;
    /// From 1; 0 for a message about no line.
    int line = 0;
    QString text;
};

/// The messages of the tools about the program, held once: the pane
/// "Meldungen" shows them, F8 and Shift+F8 walk them, the gutter marks are
/// made from them. Each row has an id that stays with it whatever order a
/// view shows the rows in; everything that refers to a row (a mark, the
/// row a view has chosen) does so by its id, never by its place.
class TMessageList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { kKind, kFile, kLine, kText, kColumnCount };
    /// The row's id, in every column.
    static constexpr int kIdRole = Qt::UserRole;

    struct TRow {
        int id = 0;
        TMessageSource source = TMessageSource::Assembler;
        TMessage message;
    };

    explicit TMessageList(QObject* parent = nullptr);

    /// Replaces the rows of `source` by `messages`, in their order, behind
    /// the rows of the other sources. The new rows get ids no row had before.
    void SetMessages(TMessageSource source, std::vector<TMessage> messages);

    /// Every row in the list's own order: ascending ids.
    const std::vector<TRow>& Rows() const { return rows_; }
    /// The row with `id`; none when it is gone.
    const TRow* Find(int id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    /// Loaded when a view first shows a row: only a running window has the
    /// means to.
    const QIcon& KindIcon(TMessageKind kind) const;

    std::vector<TRow> rows_;
    int nextId_ = 1;
    mutable QIcon errorIcon_;
    mutable QIcon warningIcon_;
};

} // namespace quorvel
