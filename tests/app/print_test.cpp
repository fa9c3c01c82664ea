// "&Drucken" on the real window, printed to PDF files through the print
// dialog, and the files read back with poppler's tools: text, layout, the
// colour of a keyword, and what a cancelled print leaves.
#include "gui_test_support.h"

#include "app/edito_unit.h"
#include "editor/widget/source_edit.h"
#include "highlighter/rule_highlighter.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace quorvel;
using namespace quorvel::test;

namespace {

/// Chooses printing to the PDF file `fileName` in the shown print dialog and
/// accepts it.
void AcceptPrintDialog(QWidget& modal, const QString& fileName) {
    // The modal is checked to be a QPrintDialog before any of its children are looked up, so a
    // different modal fails the test here.
    auto* const dialog = qobject_cast<QPrintDialog*>(&modal);
    QVERIFY2(dialog != nullptr, "expected the print dialog");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Drucken"));
    // The printer list and the file name field are found by the object names "printers" and
    // "filename" inside the dialog, and the test fails if either is absent.
    auto* const printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* const name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    QVERIFY(printers != nullptr && name != nullptr);
    // findText with MatchContains picks the first printer whose name contains "PDF". The file name
    // is set after that choice, and accept then starts the print with these settings.
    printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
    name->setText(fileName);
    dialog->accept();
}

/// Answers the next print dialog: printing to the PDF file `fileName`.
void AnswerPrintDialog(const QString& fileName) {
    // fileName is captured by value because the callback runs later, when the dialog opened by the
    // triggered action is shown, after this function has returned.
    WhenModal([fileName](QWidget& modal) { AcceptPrintDialog(modal, fileName); });
}

/// Runs a poppler tool; fails the test when it is missing or fails.
QByteArray Run(const QString& tool, const QStringList& arguments) {
    // A missing tool fails the test with a hint to the package and returns an empty result, so the
    // caller parses nothing.
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" is missing (poppler-utils)")), __FILE__,
                     __LINE__);
        return {};
    }
    QProcess process;
    process.start(tool, arguments);
    // The run waits up to 60000 ms for the tool. A crash or a non-zero exit code fails the test
    // with the tool's standard error in the message.
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        QTest::qFail(qPrintable(tool + QStringLiteral(" failed: ") +
                                QString::fromLocal8Bit(process.readAllStandardError())),
                     __FILE__, __LINE__);
    // Standard output is returned even after a failure, so the caller's checks run on whatever the
    // tool produced.
    return process.readAllStandardOutput();
}

/// A word's box on the first page, in points.
QRectF WordBox(const QString& pdf, const QString& word) {
    // With -bbox, -l 1 and "-" as the output, pdftotext writes each word of the first page, with
    // its coordinates, as a word element to standard output.
    const QString boxes = QString::fromUtf8(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                          QStringLiteral("1"), pdf, QStringLiteral("-")}));
    // The word is escaped so that a character such as a dot matches literally. Only an element
    // whose whole text equals the word matches, and the first match on the page wins.
    const QRegularExpression pattern(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">%1</word>")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = pattern.match(boxes);
    // No match gives an empty rectangle, which callers test with isEmpty.
    if (!match.hasMatch())
        return {};
    return QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                  QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
}

// A pixel is near a colour when each of red, green and blue differs by less than 48. For example,
// pixel (200, 30, 30) is near (230, 0, 0) but not near black, whose red differs by 200.
bool Near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 48 &&
           std::abs(qGreen(pixel) - colour.green()) < 48 &&
           std::abs(qBlue(pixel) - colour.blue()) < 48;
}

} // namespace

class PrintTest : public TWindowTest {
    Q_OBJECT

private slots:
    // Three copies of the highlighter's sample text make at least two pages. The printed text must
    // then hold the file's native path, one "Seite n von m" text for each page, and some lines of
    // the sample.
    void PrintsTheExampleLinesWithTheFileNameAndPageNumbers() {
        // Three times, so that they take more than one page.
        const std::string examples = window().RuleHighlighter1->SampleText();
        files().Write("examples.asm", examples + examples + examples);
        window().OpenFile(files().Path("examples.asm"));
        const QString pdf = files().File("examples.pdf");
        AnswerPrintDialog(pdf);
        window().Drucken1->trigger();

        const QString text = QString::fromUtf8(Run(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
        // pdftotext ends every page with a form feed, so counting form feeds counts pages.
        const int pages = static_cast<int>(text.count(QLatin1Char('\f')));
        QVERIFY(pages >= 2);
        QVERIFY(text.contains(QDir::toNativeSeparators(files().File("examples.asm"))));
        // For three pages, "Seite 1 von 3", "Seite 2 von 3" and "Seite 3 von 3" must each appear.
        for (int page = 1; page <= pages; ++page)
            QVERIFY(text.contains(QStringLiteral("Seite %1 von %2").arg(page).arg(pages)));
        for (const char* line :
             {"; AVR assembler rules: the keyword lists in stored order", "adc add adiw and",
              ".equ .eseg .exit .include", "r29 r30 r31 r32"})
            QVERIFY2(text.contains(QLatin1String(line)), line);
    }

    void AKeywordKeepsItsColourOnPaper() {
        window().SE_asmText->AppendLine("; comment");
        window().SE_asmText->AppendLine("adc r16");
        // The comment was appended first, so adc sits on the second line. The style of its token
        // is read there.
        const TTokenAttributes* style = window().SE_asmText->Engine().TokenAt({1, 0}).value().style;
        // The foreground is unpacked with red in the low byte, green in the next byte and blue in
        // the third. For example, 0x00FF8000 gives red 0, green 128 and blue 255.
        const QColor keyword(static_cast<int>(style->Foreground() & 0xFF),
                             static_cast<int>((style->Foreground() >> 8) & 0xFF),
                             static_cast<int>((style->Foreground() >> 16) & 0xFF));
        // A keyword drawn in black could not be told apart from plain text, so the pixel check
        // below would prove nothing.
        QVERIFY(keyword != QColor(Qt::black));
        const QString pdf = files().File("colour.pdf");
        AnswerPrintDialog(pdf);
        window().Drucken1->trigger();

        const QRectF box = WordBox(pdf, QStringLiteral("adc"));
        QVERIFY(!box.isEmpty());
        // At 288 dpi, one PDF point of 1/72 inch is four pixels. The word box is therefore scaled
        // by 288/72: a box from x 72 to x 90 covers pixels 288 to 360.
        constexpr int kDpi = 288;
        // With -singlefile, pdftoppm writes colour.png without a page number in the name, which is
        // the file the QImage below loads.
        Run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), pdf, files().File("colour")});
        const QImage page(files().File("colour.png"));
        QVERIFY(!page.isNull());
        // toAlignedRect rounds outwards so that no edge pixel of the word is lost. The
        // intersection keeps the loops inside the image.
        const QRect pixels = QRectF(box.topLeft() * kDpi / 72, box.bottomRight() * kDpi / 72)
                                 .toAlignedRect()
                                 .intersected(page.rect());
        int inKeywordColour = 0;
        int black = 0;
        // Every pixel in the box is counted as keyword-coloured, black or neither. More than ten
        // keyword pixels and not one black pixel mean the word was printed in its colour.
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                inKeywordColour += Near(page.pixel(x, y), keyword) ? 1 : 0;
                black += Near(page.pixel(x, y), Qt::black) ? 1 : 0;
            }
        QVERIFY2(inKeywordColour > 10, qPrintable(QString::number(inKeywordColour)));
        QCOMPARE(black, 0);
        // The paper around the text is white, not the editor's gray.
        QCOMPARE(QColor(page.pixel(pixels.right() + 40, pixels.center().y())), QColor(Qt::white));
    }

    void LongLinesWrapAndTabsExpandAsOnScreen() {
        // Longer than a page holds: it goes on over the page break.
        const std::string longLine = std::string(12000, 'x') + "ENDE";
        // The tab before ldi must move it as far across as on screen, measured against adc on the
        // line above.
        window().SE_asmText->AppendLine("adc");
        window().SE_asmText->AppendLine("\tldi");
        window().SE_asmText->AppendLine(longLine);
        const QString pdf = files().File("wrapped.pdf");
        AnswerPrintDialog(pdf);
        window().Drucken1->trigger();

        const QString text =
            QString::fromUtf8(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
        // The text has no file, so Unbenannt must appear in its place. A second page must exist
        // for the long line to have crossed a break.
        QVERIFY(text.contains(QStringLiteral("Unbenannt")));
        QVERIFY(text.contains(QStringLiteral("Seite 2 von")));
        QVERIFY(text.contains(QStringLiteral("ENDE")));
        QString joined;
        int widest = 0;
        // Rows that begin with x are the wrapped pieces of the long line. Joined in order, they
        // must rebuild it exactly, ENDE included, so that no character is lost or doubled at a
        // wrap.
        for (const QString& row : text.split(QLatin1Char('\n'))) {
            if (row.startsWith(QLatin1Char('x'))) {
                joined += row.trimmed();
                widest = std::max(widest, static_cast<int>(row.trimmed().size()));
            }
        }
        QCOMPARE(joined, QString::fromStdString(longLine));
        // No single row may hold the whole line, which shows that the line was wrapped.
        QVERIFY(widest < static_cast<int>(longLine.size()));

        const QRectF adc = WordBox(pdf, QStringLiteral("adc"));
        const QRectF ldi = WordBox(pdf, QStringLiteral("ldi"));
        // A third of adc's width is taken as one character cell. ldi, after a tab, must start
        // eight cells to the right of adc, within half a cell.
        const qreal cell = adc.width() / 3;
        QVERIFY(std::abs((ldi.left() - adc.left()) - 8 * cell) < cell / 2);
    }

    // The same ten lines are printed twice: first as they are, then after line numbers are
    // switched on.
    void LineNumbersShownArePrintedBeforeEachLinesFirstRow() {
        window().SE_asmText->AppendLine("adc");
        window().SE_asmText->AppendLine(std::string(300, 'x') + "ENDE");
        for (int i = 3; i <= 10; ++i)
            window().SE_asmText->AppendLine("ldi");
        // Each call answers the print dialog, triggers the print and returns the layout text split
        // into rows.
        const auto printedRows = [this](const QString& name) {
            const QString pdf = files().File(name);
            AnswerPrintDialog(pdf);
            window().Drucken1->trigger();
            return QString::fromUtf8(Run(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
                .split(QLatin1Char('\n'));
        };
        // This matches a row that begins, after optional spaces, with a number followed by text.
        // The result pairs the number with the text's first character, so "  1 adc" gives "1a".
        const QRegularExpression numbered(QStringLiteral("^ *(\\d+) +(\\S)"));
        const auto numbers = [&](const QStringList& rows) {
            QStringList found;
            for (const QString& row : rows)
                if (const QRegularExpressionMatch match = numbered.match(row); match.hasMatch())
                    found << match.captured(1) + match.captured(2);
            return found;
        };
        // Without line numbers no row may match, since each printed line here starts with a
        // letter.
        QCOMPARE(numbers(printedRows(QStringLiteral("plain.pdf"))), QStringList{});

        window().Zeilennummern1->trigger();
        // The wrapped line's later rows have no number of their own; two
        // digits for ten lines, the one-digit numbers aligned to the right.
        const QStringList rows = printedRows(QStringLiteral("numbered.pdf"));
        QCOMPARE(numbers(rows),
                 (QStringList{"1a", "2x", "3l", "4l", "5l", "6l", "7l", "8l", "9l", "10l"}));
        // Returns the column of the first row whose trimmed text starts with the given text, or -1
        // if no row does.
        const auto column = [&](const QString& start) -> qsizetype {
            for (const QString& row : rows)
                if (row.trimmed().startsWith(start))
                    return row.indexOf(start);
            return -1;
        };
        QCOMPARE(column(QStringLiteral("9 ldi")) - 1, column(QStringLiteral("10 ldi")));
    }

    // 4000 lines make a long print. long.pdf already holds "old" and must keep it after the
    // cancel.
    void CancellingLeavesNoHalfWrittenFile() {
        for (int i = 0; i < 4000; ++i)
            window().SE_asmText->AppendLine("ldi r16, 0x20 ; line " + std::to_string(i));
        files().Write("long.pdf", "old");
        // The progress shows at once for a long document; it is cancelled as
        // soon as it is shown, and the next page ends the print.
        CancelProgressWhenShown cancel;
        // The filter is installed on the application so that it sees the progress dialog's Show
        // event wherever the dialog is created. It is removed once trigger returns.
        qApp->installEventFilter(&cancel);
        AnswerPrintDialog(files().File("long.pdf"));
        window().Drucken1->trigger();
        qApp->removeEventFilter(&cancel);

        QVERIFY(cancel.shown);
        QCOMPARE(cancel.labelText, QStringLiteral("Drucken …"));
        QCOMPARE(cancel.cancelText, QStringLiteral("Abbrechen"));
        QCOMPARE(files().Read("long.pdf"), std::string("old"));
        // Only long.pdf may remain in the directory, with no other file written beside it.
        QCOMPARE(QDir(files().File({})).entryList(QDir::Files), QStringList{"long.pdf"});
    }

    void AFileThatCannotBeCreatedShowsTheErrorBox() {
        window().SE_asmText->AppendLine("adc");
        // The directory "gone" does not exist, so the chosen PDF file cannot be created.
        const QString unreachable = files().File("gone/out.pdf");
        TShownBox error;
        WhenModal([&](QWidget& dialog) {
            // The answer for the error box is set up inside the print dialog's callback, before
            // accept, so it is ready when the box appears after the print dialog.
            AnswerBox({}, &error);
            AcceptPrintDialog(dialog, unreachable);
        });
        window().Drucken1->trigger();
        // qWaitFor keeps events running until the box's text has been recorded, or until its
        // timeout passes.
        QVERIFY(QTest::qWaitFor([&] { return !error.text.isEmpty(); }));
        QCOMPARE(error.text,
                 QStringLiteral("Datei %1 kann nicht erstellt werden").arg(unreachable));
        // The failed print leaves the document with its single line.
        QCOMPARE(window().SE_asmText->LineCount(), 1);
    }

    void CancellingThePrintDialogPrintsNothing() {
        window().SE_asmText->AppendLine("adc");
        WhenModal([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
        window().Drucken1->trigger();
        // Rejecting the dialog must leave the test directory without any file.
        QVERIFY(QDir(files().File({})).entryList(QDir::Files).isEmpty());
    }

    void CtrlDOpensThePrintDialog() {
        bool printDialog = false;
        // The callback records whether the modal is the print dialog and closes it either way.
        WhenModal([&printDialog](QWidget& modal) {
            printDialog = qobject_cast<QPrintDialog*>(&modal) != nullptr;
            modal.close();
        });
        // Ctrl+D is sent to the editor widget, and from there the shortcut must still open the
        // print dialog.
        QTest::keyClick(window().SE_asmText, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(printDialog);
    }

private:
    /// Cancels the print's progress dialog the moment it is shown.
    struct CancelProgressWhenShown : QObject {
        // shown makes the filter act only on the first Show. labelText and cancelText keep what
        // the dialog displayed, for the checks after printing.
        bool shown = false;
        QString labelText;
        QString cancelText;

        bool eventFilter(QObject* watched, QEvent* event) override {
            // qobject_cast gives null for every other watched object, so their events pass
            // untouched.
            auto* const progress = qobject_cast<QProgressDialog*>(watched);
            if (progress != nullptr && event->type() == QEvent::Show && !shown) {
                shown = true;
                labelText = progress->labelText();
                if (auto* button = progress->findChild<QPushButton*>())
                    cancelText = button->text();
                // The cancel is queued rather than called at once, so it runs after the Show event
                // has been handled.
                QMetaObject::invokeMethod(progress, &QProgressDialog::cancel, Qt::QueuedConnection);
            }
            // Returning false lets every event reach its object, including the Show being watched.
            return false;
        }
    };
};

QUORVEL_GUI_TEST_MAIN(PrintTest)
#include "print_test.moc"
