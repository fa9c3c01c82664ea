/*
 * Drives assembling from the main window. Assemble checks that an assembler exists and that the
 * file is saved, clears the old assembler messages and starts the runner, whose output streams
 * into the pane. RunFinished fills the message list from the parsed report and closes the run in
 * the pane with a summary line. The list feeds both the pane and the gutter marks. Walking the
 * messages, by row activation or next/previous, resolves a message id to its file and line, and
 * offers to open another file first.
 */
#include "assembler_controller.h"

#include "confirmation.h"
#include "document_session.h"
#include "error_box.h"
#include "file_path.h"
#include "message_list.h"
#include "message_marks.h"
#include "message_pane.h"

#include "editor/widget/source_edit.h"

#include <QMainWindow>

#include <algorithm>

namespace quorvel {

namespace {

// Picks the closing line in this order: cancellation, then the runner's failure text, then the
// report's summary. A failed run without error messages gets the exit code in front: exit code 2
// with no errors gives "Fehlgeschlagen (Rückgabewert 2): " followed by the summary.
QString Summary(const TAssemblerRun& run) {
    if (run.cancelled)
        return QStringLiteral("Abgebrochen.");
    if (!run.failure.isEmpty())
        return run.failure;
    QString summary = QString::fromStdString(SummaryLine(run.report, run.succeeded));
    if (!run.succeeded && run.report.Count(TMessageKind::Error) == 0)
        summary = QStringLiteral("Fehlgeschlagen (Rückgabewert %1): ").arg(run.exitCode) + summary;
    return summary;
}

// Copies kind, file and line unchanged and reads each text in the local 8-bit encoding.
std::vector<TMessage> MessagesOf(const TAssemblerReport& report) {
    std::vector<TMessage> messages;
    messages.reserve(report.messages.size());
    for (const TAssemblerMessage& message : report.messages)
        messages.push_back(
            {message.kind, message.file, message.line, QString::fromLocal8Bit(message.text)});
    return messages;
}

} // namespace

// The list and the marks are children of this controller and the pane is a child of the window, so
// Qt deletes them with their parents.
TAssemblerController::TAssemblerController(QMainWindow& window, TSourceEdit& editor,
                                           TDocumentSession& document)
    : QObject(&window), window_(window), editor_(editor), document_(document),
      messages_(new TMessageList(this)),
      marks_(new TMessageMarks(*messages_, document, editor.Engine(), this)),
      pane_(new TMessagePane(*messages_, &window)), runner_(this) {
    window.addDockWidget(Qt::BottomDockWidgetArea, pane_);
    pane_->hide();
    connect(pane_, &TMessagePane::RowActivated, this,
            [this](int id) { ShowingErrors([this, id] { GoToMessage(id); }); });
    connect(pane_, &TMessagePane::CancelRequested, &runner_, &TAssemblerRunner::Cancel);
    connect(&runner_, &TAssemblerRunner::OutputAdded, pane_, &TMessagePane::AppendOutput);
    connect(&runner_, &TAssemblerRunner::Finished, this, &TAssemblerController::RunFinished);
}

void TAssemblerController::Assemble() {
    // A request made while a run is busy is ignored here, before any box or save prompt appears.
    if (runner_.Running())
        return;
    const std::filesystem::path assembler = TAssemblerRunner::FindAssembler();
    if (assembler.empty()) {
        ShowErrorBox(QStringLiteral(
            "Der Assembler avra wurde nicht gefunden. Bitte das Debian-Paket \u201Eavra\u201C "
            "installieren (apt-get install avra) oder in der Umgebungsvariablen QUORVEL_AVRA "
            "den Pfad zum Assembler angeben."));
        return;
    }
    // Stops when the user cancels saving, because the runner reads the file from disk and not from
    // the editor.
    if (!document_.EnsureSaved())
        return;
    // Only the assembler's source is emptied, so messages from the previous run are not listed
    // during the new one.
    messages_->SetMessages(TMessageSource::Assembler, {});
    // Taken before StartRun. It is true only when the pane is hidden and has never been sized
    // here.
    const bool firstRun = pane_->isHidden() && !paneShown_;
    pane_->StartRun(QtPath(document_.File().filename()));
    // The pane opens low the first time; after that it keeps the height the
    // user gave it.
    if (firstRun) {
        // A window 900 pixels high gives the pane 300 pixels.
        window_.resizeDocks({pane_}, {window_.height() / 3}, Qt::Vertical);
        paneShown_ = true;
    }
    runner_.Start(assembler, document_.File());
}

void TAssemblerController::RunFinished(const TAssemblerRun& run) {
    messages_->SetMessages(TMessageSource::Assembler, MessagesOf(run.report));
    pane_->FinishRun(Summary(run));
}

void TAssemblerController::NextMessage() {
    // ChooseNext takes a step of 1 forward or -1 back; when it returns none, nothing moves.
    if (const std::optional<int> id = pane_->ChooseNext(1))
        GoToMessage(*id);
}

void TAssemblerController::PreviousMessage() {
    if (const std::optional<int> id = pane_->ChooseNext(-1))
        GoToMessage(*id);
}

void TAssemblerController::GoToMessage(int id) {
    const TMessageList::TRow* row = messages_->Find(id);
    // Messages without a file have nowhere to go, and an id that has no row left is ignored.
    if (row == nullptr || row->message.file.empty())
        return;
    // Copied, so the later steps do not read through a pointer into the list.
    const TMessage message = row->message;
    if (!document_.IsDocumentFile(message.file)) {
        const QString question =
            QStringLiteral("Die Meldung betrifft die Datei %1. Soll sie geöffnet werden?")
                .arg(QtPath(message.file.filename()));
        // Stops when the user declines or when the unsaved-changes prompt of opening keeps the
        // current text.
        if (!Confirm(&window_, question) || !document_.OpenFile(message.file))
            return;
    }
    // Only messages with a positive line move the caret, and the line shown comes from the marks.
    if (message.line > 0)
        ShowLine(marks_->LineOf(id));
}

void TAssemblerController::ShowLine(std::int32_t line) {
    TEditorEngine& engine = editor_.Engine();
    line = std::clamp(line, 0, std::max(0, engine.Lines().Count() - 1));
    engine.MoveCaretTo(TTextPos{line, 0});
    engine.SetTopLine(std::max(0, line - engine.LinesInWindow() / 2));
    editor_.setFocus();
}

} // namespace quorvel
