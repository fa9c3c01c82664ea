/*
 * Holds the tools' messages as a flat table model. SetMessages swaps one source's rows in a full
 * model reset and appends the new ones with ever-growing ids, so rows stay sorted by id and Find
 * can search them by halving. data shows four columns and exposes the id under kIdRole in every
 * column; the kind icons are loaded on first use.
 */
#include "message_list.h"

#include "file_path.h"

#include <algorithm>
#include <iterator>

namespace quorvel {

TMessageList::TMessageList(QObject* parent) : QAbstractTableModel(parent) {}

void TMessageList::SetMessages(TMessageSource source, std::vector<TMessage> messages) {
    beginResetModel();
    // Rows of other sources keep their ids and order, and every new id is larger than any existing
    // one, so appending keeps rows_ in ascending id order as Find requires.
    std::erase_if(rows_, [source](const TRow& row) { return row.source == source; });
    rows_.reserve(rows_.size() + messages.size());
    for (TMessage& message : messages)
        rows_.push_back({nextId_++, source, std::move(message)});
    endResetModel();
}

const TMessageList::TRow* TMessageList::Find(int id) const {
    // Binary search by id: among rows with ids 3, 5 and 9, a search for 5 stops at the second row,
    // and one for 4 lands there too but fails the equality check.
    const auto row = std::lower_bound(rows_.begin(), rows_.end(), id,
                                      [](const TRow& r, int wanted) { return r.id < wanted; });
    return row != rows_.end() && row->id == id ? &*row : nullptr;
}

int TMessageList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TMessageList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TMessageList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const TRow& row = rows_[static_cast<std::size_t>(index.row())];
    const TMessage& message = row.message;
    const bool error = message.kind == TMessageKind::Error;
    switch (role) {
    case kIdRole:
        return row.id;
    case Qt::DisplayRole:
        switch (index.column()) {
        case kKind:
            return error ? QStringLiteral("Fehler") : QStringLiteral("Warnung");
        case kFile:
            return QtPath(message.file.filename());
        case kLine:
            return message.line > 0 ? QString::number(message.line) : QString();
        case kText:
            return message.text;
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == kKind)
            return KindIcon(message.kind);
        return {};
    case Qt::ToolTipRole:
        if (index.column() == kFile)
            return QtPath(message.file);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == kLine)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

const QIcon& TMessageList::KindIcon(TMessageKind kind) const {
    QIcon& icon = kind == TMessageKind::Error ? errorIcon_ : warningIcon_;
    // A null icon is taken as not yet loaded; the resource is read on the first request for that
    // kind.
    if (icon.isNull())
        icon = QIcon(kind == TMessageKind::Error ? QStringLiteral(":/icons/error.xpm")
                                                 : QStringLiteral(":/icons/warning.xpm"));
    return icon;
}

QVariant TMessageList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kKind:
        return QStringLiteral("Art");
    case kFile:
        return QStringLiteral("Datei");
    case kLine:
        return QStringLiteral("Zeile");
    case kText:
        return QStringLiteral("Meldung");
    default:
        return {};
    }
}

} // namespace quorvel
