// How the document is laid out on pages: rows per page, wrapped lines and
// lines widened by tabs, counted against the page's own measures.
// moc cannot parse some C++20 library headers that the engine's headers use.
#ifndef Q_MOC_RUN
#include "editor/core/editor_engine.h"
#include "editor/widget/page_printer.h"
#endif

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <string>

using namespace quorvel;

class PagePrinterTest : public QObject {
    Q_OBJECT

private slots:
    void PagesHoldWholeRowsAndWrappedLinesGoOn() {
        const QImage page(600, 800, QImage::Format_RGB32);
        TEditorEngine empty;
        const TPagePrinter measure(empty, QStringLiteral("Unbenannt"), page);
        QCOMPARE(measure.PageCount(), 1); // the header of an empty document
        const std::int32_t columns = measure.Columns();
        const std::int32_t rows = measure.RowsPerPage();
        QVERIFY(columns > 8 && rows > 2);

        const std::string full(static_cast<std::size_t>(columns), 'x');
        // Fewer bytes than a row has columns, more columns than a row once shown.
        const std::string tabbed(static_cast<std::size_t>(columns / 8 + 1), '\t');
        const struct {
            const char* name;
            std::vector<std::string> lines;
            int pages;
        } cases[] = {
            {"a page of rows", std::vector<std::string>(static_cast<std::size_t>(rows), "a"), 1},
            {"one row more", std::vector<std::string>(static_cast<std::size_t>(rows) + 1, "a"), 2},
            {"lines exactly as wide as a row",
             std::vector<std::string>(static_cast<std::size_t>(rows), full), 1},
            {"a row and a character wraps",
             std::vector<std::string>(static_cast<std::size_t>(rows), full + "x"), 2},
            {"tabs count as the blanks they show",
             std::vector<std::string>(static_cast<std::size_t>(rows), tabbed), 2},
            {"a line longer than a page",
             {std::string(static_cast<std::size_t>(columns * rows * 2 + 1), 'x')},
             3},
        };
        for (const auto& testCase : cases) {
            TEditorEngine engine;
            for (const std::string& line : testCase.lines)
                engine.Lines().Add(line);
            const TPagePrinter printer(engine, QStringLiteral("Unbenannt"), page);
            QVERIFY2(printer.PageCount() == testCase.pages, testCase.name);

            // Every page paints, the last one too.
            QImage image = page;
            QPainter painter(&image);
            for (int index = 0; index < printer.PageCount(); ++index)
                printer.PaintPage(painter, index);
        }
    }
};

QTEST_MAIN(PagePrinterTest)
#include "page_printer_test.moc"
