#include "assembler_controller.h"

#include "assembler_host.h"
#include "confirmation.h"
#include "error_box.h"
#include "message_pane.h"

#include "editor/widget/source_edit.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <algorithm>

namespace quorvel {

namespace {

QString FileOf(const TAssemblerMessage& message) {
    return QFile::decodeName(QByteArray::fromStdString(message.file));
}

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

} // namespace

TAssemblerController::TAssemblerController(QMainWindow& window, TSourceEdit& editor,
                                           TAssemblerHost& host)
    : QObject(&window), window_(window), editor_(editor), host_(host),
      pane_(new TMessagePane(&window)), runner_(this) {
    window.addDockWidget(Qt::BottomDockWidgetArea, pane_);
    pane_->hide();
    connect(pane_, &TMessagePane::RowActivated, this,
            [this](int row) { ShowingErrors([this, row] { GoToMessage(row); }); });
    connect(pane_, &TMessagePane::CancelRequested, &runner_, &TAssemblerRunner::Cancel);
    connect(&runner_, &TAssemblerRunner::OutputAdded, pane_, &TMessagePane::AppendOutput);
    connect(&runner_, &TAssemblerRunner::Finished, this, &TAssemblerController::RunFinished);
}

void TAssemblerController::Assemble() {
    if (runner_.Running())
        return;
    const QString assembler = TAssemblerRunner::FindAssembler();
    if (assembler.isEmpty()) {
        ShowErrorBox(QStringLiteral(
            "Der Assembler avra wurde nicht gefunden. Bitte das Debian-Paket \u201Eavra\u201C "
            "installieren (apt-get install avra) oder in der Umgebungsvariablen QUORVEL_AVRA "
            "den Pfad zum Assembler angeben."));
        return;
    }
    if (!host_.SaveBeforeAssembling())
        return;
    const QString file = host_.DocumentFile();
    messages_.clear();
    editor_.Engine().ClearLineMarks();
    const bool firstRun = pane_->isHidden() && !paneShown_;
    pane_->StartRun(QFileInfo(file).fileName());
    // The pane opens low the first time; after that it keeps the height the
    // user gave it.
    if (firstRun) {
        window_.resizeDocks({pane_}, {window_.height() / 3}, Qt::Vertical);
        paneShown_ = true;
    }
    runner_.Start(assembler, file);
}

void TAssemblerController::RunFinished(const TAssemblerRun& run) {
    messages_ = run.report.messages;
    pane_->SetMessages(messages_);
    pane_->FinishRun(Summary(run));
    MarkDocumentLines();
}

void TAssemblerController::MarkDocumentLines() {
    std::vector<TLineMark> marks;
    const std::int32_t lines = editor_.Engine().Lines().Count();
    for (std::size_t row = 0; row < messages_.size(); ++row) {
        const TAssemblerMessage& message = messages_[row];
        if (!IsDocumentFile(FileOf(message)) || message.line > lines)
            continue;
        marks.push_back(TLineMark{
            message.line - 1,
            message.kind == TMessageKind::Error ? TLineMarkKind::Error : TLineMarkKind::Warning,
            (message.kind == TMessageKind::Error ? "Fehler: " : "Warnung: ") + message.text,
            static_cast<int>(row)});
    }
    editor_.Engine().SetLineMarks(std::move(marks));
}

bool TAssemblerController::IsDocumentFile(const QString& file) const {
    const QString document = host_.DocumentFile();
    if (document.isEmpty())
        return false;
    const QFileInfo a(file);
    const QFileInfo b(document);
    const QString canonicalA = a.canonicalFilePath();
    return canonicalA.isEmpty() ? a.absoluteFilePath() == b.absoluteFilePath()
                                : canonicalA == b.canonicalFilePath();
}

void TAssemblerController::NextMessage() {
    if (messages_.empty())
        return;
    const int count = static_cast<int>(messages_.size());
    const int row = (pane_->CurrentRow() + 1) % count;
    pane_->SelectRow(row);
    GoToMessage(row);
}

void TAssemblerController::PreviousMessage() {
    if (messages_.empty())
        return;
    const int count = static_cast<int>(messages_.size());
    const int current = pane_->CurrentRow();
    const int row = current <= 0 ? count - 1 : current - 1;
    pane_->SelectRow(row);
    GoToMessage(row);
}

void TAssemblerController::GoToMessage(int row) {
    if (row < 0 || row >= static_cast<int>(messages_.size()))
        return;
    const TAssemblerMessage message = messages_[static_cast<std::size_t>(row)];
    const QString file = FileOf(message);
    if (!IsDocumentFile(file)) {
        const QString question =
            QStringLiteral("Die Meldung betrifft die Datei %1. Soll sie geöffnet werden?")
                .arg(QFileInfo(file).fileName());
        if (!Confirm(&window_, question) || !host_.OpenMessageFile(file))
            return;
        MarkDocumentLines();
    }
    // The mark has moved with its line while the text was edited.
    std::int32_t line = editor_.Engine().LineMarks().LineOf(row);
    if (line < 0)
        line = message.line - 1;
    ShowLine(line);
}

void TAssemblerController::ShowLine(std::int32_t line) {
    TEditorEngine& engine = editor_.Engine();
    line = std::clamp(line, 0, std::max(0, engine.Lines().Count() - 1));
    engine.MoveCaretTo(TTextPos{line, 0});
    engine.SetTopLine(std::max(0, line - engine.LinesInWindow() / 2));
    editor_.setFocus();
}

} // namespace quorvel
