#include "message_pane.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

enum Column { kKind, kFile, kLine, kText };

} // namespace

TMessagePane::TMessagePane(QWidget* parent) : QDockWidget(QStringLiteral("Meldungen"), parent) {
    setObjectName(QStringLiteral("MessagePane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);

    auto* const contents = new QWidget(this);
    auto* const layout = new QVBoxLayout(contents);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* const top = new QHBoxLayout;
    status_ = new QLabel(contents);
    status_->setObjectName(QStringLiteral("MessageStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), contents);
    cancel_->setObjectName(QStringLiteral("CancelAssembly"));
    cancel_->setEnabled(false);
    top->addWidget(status_, 1);
    top->addWidget(cancel_);
    layout->addLayout(top);

    tabs_ = new QTabWidget(contents);
    rows_ = new QTreeWidget(tabs_);
    rows_->setObjectName(QStringLiteral("MessageRows"));
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setAllColumnsShowFocus(true);
    rows_->setHeaderLabels({QStringLiteral("Art"), QStringLiteral("Datei"), QStringLiteral("Zeile"),
                            QStringLiteral("Meldung")});
    rows_->header()->setStretchLastSection(true);
    output_ = new QPlainTextEdit(tabs_);
    output_->setObjectName(QStringLiteral("AssemblerOutput"));
    output_->setReadOnly(true);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs_->addTab(rows_, QStringLiteral("Meldungen"));
    tabs_->addTab(output_, QStringLiteral("Ausgabe"));
    layout->addWidget(tabs_);
    setWidget(contents);

    connect(rows_, &QTreeWidget::activated, this,
            [this](const QModelIndex& index) { emit RowActivated(index.row()); });
    connect(cancel_, &QPushButton::clicked, this, &TMessagePane::CancelRequested);
}

void TMessagePane::StartRun(const QString& fileName) {
    rows_->clear();
    output_->clear();
    status_->setText(QStringLiteral("Assembliere %1 ...").arg(fileName));
    cancel_->setEnabled(true);
    tabs_->setCurrentWidget(rows_);
    show();
}

void TMessagePane::AppendOutput(const QString& text) {
    output_->moveCursor(QTextCursor::End);
    output_->insertPlainText(text);
}

void TMessagePane::SetMessages(const std::vector<TAssemblerMessage>& messages) {
    rows_->clear();
    const QIcon errorIcon(QStringLiteral(":/icons/error.xpm"));
    const QIcon warningIcon(QStringLiteral(":/icons/warning.xpm"));
    QList<QTreeWidgetItem*> items;
    for (const TAssemblerMessage& message : messages) {
        const bool error = message.kind == TMessageKind::Error;
        const QString file = QFile::decodeName(QByteArray::fromStdString(message.file));
        auto* const item = new QTreeWidgetItem(
            QStringList{error ? QStringLiteral("Fehler") : QStringLiteral("Warnung"),
                        QFileInfo(file).fileName(), QString::number(message.line),
                        QString::fromLocal8Bit(message.text)});
        item->setIcon(kKind, error ? errorIcon : warningIcon);
        item->setToolTip(kFile, file);
        item->setTextAlignment(kLine, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    rows_->addTopLevelItems(items);
    for (int column : {kKind, kFile, kLine})
        rows_->resizeColumnToContents(column);
}

void TMessagePane::FinishRun(const QString& summary) {
    status_->setText(summary);
    cancel_->setEnabled(false);
    if (!output_->toPlainText().isEmpty() && !output_->toPlainText().endsWith(QLatin1Char('\n')))
        AppendOutput(QStringLiteral("\n"));
    AppendOutput(summary + QLatin1Char('\n'));
}

int TMessagePane::RowCount() const {
    return rows_->topLevelItemCount();
}

int TMessagePane::CurrentRow() const {
    QTreeWidgetItem* const item = rows_->currentItem();
    return item == nullptr ? -1 : rows_->indexOfTopLevelItem(item);
}

void TMessagePane::SelectRow(int row) {
    QTreeWidgetItem* const item = rows_->topLevelItem(row);
    if (item == nullptr)
        return;
    rows_->setCurrentItem(item);
    rows_->scrollToItem(item);
}

QString TMessagePane::StatusText() const {
    return status_->text();
}

} // namespace quorvel
