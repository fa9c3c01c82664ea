/*
 * Builds a dock that shows a TMessageList in a tree view and a read-only log in a second tab, with
 * a status label and a cancel button above both. A run is StartRun, any number of AppendOutput
 * calls, then FinishRun, and the cancel button is enabled only between the first and the last. Row
 * activation and the cancel click leave the pane as the RowActivated and CancelRequested signals.
 * ChooseNext steps the current row in view order and returns the id of the row it lands on.
 */
#include "message_pane.h"

#include "message_list.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace quorvel {

TMessagePane::TMessagePane(TMessageList& messages, QWidget* parent)
    : QDockWidget(QStringLiteral("Meldungen"), parent) {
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
    rows_ = new QTreeView(tabs_);
    rows_->setObjectName(QStringLiteral("MessageRows"));
    // The view does not take ownership of the model, so `messages` must outlive the pane.
    rows_->setModel(&messages);
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setAllColumnsShowFocus(true);
    rows_->header()->setStretchLastSection(true);
    output_ = new QPlainTextEdit(tabs_);
    output_->setObjectName(QStringLiteral("AssemblerOutput"));
    output_->setReadOnly(true);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs_->addTab(rows_, QStringLiteral("Meldungen"));
    tabs_->addTab(output_, QStringLiteral("Ausgabe"));
    layout->addWidget(tabs_);
    setWidget(contents);

    // The id comes from kIdRole rather than the row number, so a listener finds the message
    // whatever order the view shows.
    connect(rows_, &QTreeView::activated, this, [this](const QModelIndex& index) {
        emit RowActivated(index.data(TMessageList::kIdRole).toInt());
    });
    // After each reset, the kind, file and line columns are fitted to their new contents, and the
    // stretched last column takes the rest.
    connect(&messages, &TMessageList::modelReset, this, [this] {
        for (int column : {TMessageList::kKind, TMessageList::kFile, TMessageList::kLine})
            rows_->resizeColumnToContents(column);
    });
    connect(cancel_, &QPushButton::clicked, this, &TMessagePane::CancelRequested);
}

void TMessagePane::StartRun(const QString& fileName) {
    output_->clear();
    status_->setText(QStringLiteral("Assembliere %1 ...").arg(fileName));
    cancel_->setEnabled(true);
    tabs_->setCurrentWidget(rows_);
    show();
}

void TMessagePane::AppendOutput(const QString& text) {
    // Moving to the end first makes new text follow what is there, even after the user has clicked
    // elsewhere in the log.
    output_->moveCursor(QTextCursor::End);
    output_->insertPlainText(text);
}

void TMessagePane::FinishRun(const QString& summary) {
    status_->setText(summary);
    cancel_->setEnabled(false);
    // Puts the summary on its own line when the last chunk ended without a newline; an empty log
    // gets no blank line first.
    if (!output_->toPlainText().isEmpty() && !output_->toPlainText().endsWith(QLatin1Char('\n')))
        AppendOutput(QStringLiteral("\n"));
    AppendOutput(summary + QLatin1Char('\n'));
}

std::optional<int> TMessagePane::ChooseNext(int step) {
    const int count = RowCount();
    if (count == 0)
        return std::nullopt;
    const int current = CurrentRow();
    // With 5 rows, current row 4 and step 1, (4+1+5)%5 = 0 wraps to the first row; current row 0
    // and step -1 gives (0-1+5)%5 = 4. Adding count keeps the left operand non-negative for step
    // -1.
    const int row = current < 0 ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    SelectRow(row);
    return rows_->model()->index(row, 0).data(TMessageList::kIdRole).toInt();
}

int TMessagePane::RowCount() const {
    return rows_->model()->rowCount();
}

int TMessagePane::CurrentRow() const {
    return rows_->currentIndex().row();
}

void TMessagePane::SelectRow(int row) {
    const QModelIndex index = rows_->model()->index(row, 0);
    // A row outside the model leaves the current row and the scroll position unchanged.
    if (!index.isValid())
        return;
    rows_->setCurrentIndex(index);
    rows_->scrollTo(index);
}

QString TMessagePane::StatusText() const {
    return status_->text();
}

} // namespace quorvel
