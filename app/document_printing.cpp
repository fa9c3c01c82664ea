#include "document_printing.h"

#include "device_file_write.h"
#include "file_path.h"

#include "editor/widget/page_printer.h"
#include "editor/widget/source_edit.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

// From this many pages on, printing shows its progress and can be cancelled.
constexpr int kLongDocumentPages = 10;

/// The pages the dialog asked for, from 0: all, or the range typed in.
std::pair<int, int> ChosenPages(const QPrinter& printer, int pageCount) {
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {0, pageCount - 1};
    const int first = std::min(printer.fromPage(), pageCount) - 1;
    const int last =
        std::clamp(printer.toPage() > 0 ? printer.toPage() : pageCount, first + 1, pageCount) - 1;
    return {first, last};
}

/// Paints the chosen pages onto `device`; false when the user cancelled.
bool PaintPages(QWidget& parent, const TSourceEdit& editor, const QString& title,
                const QPrinter& settings, QPagedPaintDevice& device) {
    const TPagePrinter pages(editor.Engine(), title, device, editor.LineNumbers());
    const auto [first, last] = ChosenPages(settings, pages.PageCount());

    QProgressDialog progress(QStringLiteral("Drucken …"), QStringLiteral("Abbrechen"), 0,
                             last - first + 1, &parent);
    progress.setWindowTitle(QStringLiteral("Drucken"));
    // Modal for the whole program: the document must not change while its
    // pages are painted, and the progress keeps the window drawn.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(last - first + 1 >= kLongDocumentPages ? 0 : 1000 * 60 * 60);
    progress.setValue(0);

    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("Der Druck kann nicht beginnen.");
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        pages.PaintPage(painter, page);
        progress.setValue(page - first + 1);
        if (progress.wasCanceled()) {
            // Before the painter ends, which would hand the job to the printer.
            if (auto* printer = dynamic_cast<QPrinter*>(&device))
                printer->abort();
            return false;
        }
    }
    return painter.end();
}

void PrintToPdf(QWidget& parent, const TSourceEdit& editor, const QString& title,
                const QPrinter& printer) {
    WriteFileThroughDevice(FsPath(printer.outputFileName()), [&](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorvel"));
        return PaintPages(parent, editor, title, printer, writer);
    });
}

} // namespace

void PrintDocument(QWidget& parent, const TSourceEdit& editor, const std::filesystem::path& file) {
    const QString title =
        file.empty() ? QStringLiteral("Unbenannt") : QDir::toNativeSeparators(QtPath(file));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPrintDialog dialog(&printer, &parent);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;

    if (printer.outputFormat() == QPrinter::PdfFormat) {
        PrintToPdf(parent, editor, title, printer);
        return;
    }
    PaintPages(parent, editor, title, printer, printer);
}

} // namespace quorvel
