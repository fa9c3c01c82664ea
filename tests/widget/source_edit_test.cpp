// The editor widget driven by real key, mouse and input-method events on an
// offscreen display.

// moc reads the headers too and cannot parse <compare> unless <string> came
// before it, so a header that brings <string> goes first.
#include "tests/support/keyword_stub_highlighter.h"

#include "editor/widget/qt_clipboard.h"
#include "editor/widget/source_edit.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"
#include "tests/support/fake_clipboard.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <QVBoxLayout>
#include <QVector3D>

#include <algorithm>
#include <memory>
#include <vector>

namespace quorvel {
// Lets QCOMPARE show places.
char* toString(const TTextPos& pos) {
    // QTest finds this overload by the argument's namespace, so it must sit in quorvel. The
    // returned buffer is freed by QTest.
    return QTest::toString(QStringLiteral("(%1, %2)").arg(pos.line).arg(pos.column));
}
} // namespace quorvel

using namespace quorvel;

namespace {

using TLinesList = std::vector<std::string>;

// The document's lines joined by "|".
QString Joined(const TSourceEdit& edit) {
    const std::string text = edit.Engine().Text();
    // Latin-1 maps each byte to the code point of the same value, so expectations can be written
    // as raw code page bytes: for example, 0x80 stays U+0080 and is not turned into the euro sign.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
        .replace(QLatin1Char('\n'), QLatin1Char('|'));
}

// How far the strongest glyph pixel of `area` goes from the area's commonest
// colour (its background) toward `ink`: 1 reaches `ink`, 0 is no glyph in that
// colour. Only pixels on the way between the two colours count, so text drawn
// in another colour reaches 0. Anti-aliasing blends glyph edges and, in some
// fonts, thin stems too, so a test asks for a reach, not an exact colour: that
// holds for any font.
double InkReach(const QImage& image, const QRect& area, const QColor& ink) {
    // Counts every colour in the area; QRect's right() and bottom() are inclusive, hence <=.
    QHash<QRgb, int> counts;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            ++counts[image.pixel(x, y)];
    // The most frequent colour is taken as the background. On a tie, the first colour met in hash
    // order wins.
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const QVector3D from(qRed(background), qGreen(background), qBlue(background));
    const QVector3D way = QVector3D(ink.red(), ink.green(), ink.blue()) - from;
    // An ink equal to the background cannot be told from it, and the division below would be by
    // zero.
    if (way.lengthSquared() == 0)
        return 0;
    double reach = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QVector3D step = QVector3D(qRed(it.key()), qGreen(it.key()), qBlue(it.key())) - from;
        // The fraction of the way from background to ink. Example, white background and red ink:
        // the way is (0, -255, -255). A pink pixel (255, 128, 128) has step (0, -127, -127), which
        // gives along ≈ 0.5 at distance 0, so it counts. A blue pixel (0, 0, 255) also gives along
        // = 0.5, but it lies about 337 off the line, so it is ignored.
        const float along = QVector3D::dotProduct(step, way) / way.lengthSquared();
        // Blending and rounding leave a pixel a few levels off the straight way.
        if ((step - along * way).length() <= 16)
            reach = std::max(reach, double(along));
    }
    // The strongest pixel decides. A pixel past the ink on the same line would give more than 1.
    return reach;
}

// Reaches that tell a drawn glyph from a blank area.
constexpr double kInked = 0.75;
// Reaches between the two bounds pass neither check, which leaves room for faint anti-aliasing.
constexpr double kBlank = 0.25;

} // namespace

// Each test opens its own window through Open, and cleanup tears it down after every test
// function, so no editor state carries over between tests.
class SourceEditTest : public QObject {
    Q_OBJECT

private:
    // Declared first, so that it outlives the editor it is attached to.
    std::unique_ptr<TCustomHighlighter> highlighter_;
    // Owns the editor through Qt's parent chain; edit_ only points into it.
    std::unique_ptr<QWidget> window_;
    TSourceEdit* edit_ = nullptr;

    // A window holding one editor with these lines, caret at the start, focused.
    void Open(const TLinesList& lines) {
        // Assigning a new window destroys any earlier one, together with its editor.
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        // Zero margins make the editor fill the window, so the fixed window size decides the
        // viewport size that scrolling and painting tests depend on.
        layout->setContentsMargins(0, 0, 0, 0);
        edit_ = new TSourceEdit(window_.get());
        layout->addWidget(edit_);
        for (const std::string& line : lines)
            edit_->AppendLine(line);
        window_->resize(800, 400);
        window_->show();
        // Activation and focus come only after the window is exposed; the tests then rely on the
        // editor holding real focus.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        edit_->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    QPoint CellCentre(TTextPos pos) const { return edit_->CellRect(pos).center(); }
    // One pixel inside the cell's left edge, so the point lies in that column and not on the
    // border shared with the column before.
    QPoint CellLeft(TTextPos pos) const {
        const QRect cell = edit_->CellRect(pos);
        return {cell.left() + 1, cell.center().y()};
    }

    void MoveMouse(QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        // Reports the left button as held, which a drag needs, and lets a test pass Ctrl along to
        // pick copying.
        QMouseEvent move(QEvent::MouseMove, to, edit_->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QApplication::sendEvent(edit_->viewport(), &move);
    }

    TTextPos Caret() const { return edit_->Engine().CaretPos(); }

    // The reference is taken before ownership moves, so the caller gets the concrete type back.
    // highlighter_ is declared before window_, so it is destroyed after the editor that points at
    // it.
    template <class THighlighter> THighlighter& Attach(std::unique_ptr<THighlighter> highlighter) {
        THighlighter& attached = *highlighter;
        highlighter_ = std::move(highlighter);
        edit_->SetHighlighter(&attached);
        return attached;
    }

private slots:
    void cleanup() {
        // The window, and with it the editor, must go before the highlighter that the editor still
        // points at.
        window_.reset();
        highlighter_.reset();
        edit_ = nullptr;
    }

    void typingInsertsCodePage1252Text() {
        Open({});
        // Typed text appends at column 9. The three events below carry only text: 'ä' becomes
        // 0xE4, '€' becomes 0x80 and 'ж' becomes '?', which leaves the caret at column 12.
        QTest::keyClicks(edit_, "ldi r16, ");
        // Keys of other layouts: the key code says little, the text is typed.
        for (const QString& typed :
             {QString::fromUtf8("ä"), QString::fromUtf8("€"), QString::fromUtf8("ж")}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(edit_, &press);
        }
        QCOMPARE(Joined(*edit_), QString::fromLatin1("ldi r16, \xE4\x80?"));
        QCOMPARE(Caret(), (TTextPos{0, 12}));
        QVERIFY(edit_->Modified());
    }

    void keysRunTheirCommands_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        // Each starts on "abc def" / "ghi" with the caret on line 0, column 4.
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << "abc def|ghi" << 0 << 5;
        QTest::newRow("end") << int(Qt::Key_End) << 0 << "abc def|ghi" << 0 << 7;
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << "abc def|ghi" << 0 << 0;
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << "abc def|ghi" << 1 << 4;
        QTest::newRow("ctrl end") << int(Qt::Key_End) << int(Qt::ControlModifier) << "abc def|ghi"
                                  << 1 << 3;
        QTest::newRow("ctrl left")
            << int(Qt::Key_Left) << int(Qt::ControlModifier) << "abc def|ghi" << 0 << 0;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "abcdef|ghi" << 0 << 3;
        QTest::newRow("enter trims the blank")
            << int(Qt::Key_Return) << 0 << "abc|def|ghi" << 1 << 0;
        QTest::newRow("insert toggles mode only")
            << int(Qt::Key_Insert) << 0 << "abc def|ghi" << 0 << 4;
        QTest::newRow("tab is left to the window")
            << int(Qt::Key_Tab) << 0 << "abc def|ghi" << 0 << 4;
        QTest::newRow("shift tab too")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "abc def|ghi" << 0 << 4;
        QTest::newRow("ctrl y deletes the line")
            << int(Qt::Key_Y) << int(Qt::ControlModifier) << "ghi" << 0 << 0;
    }
    void keysRunTheirCommands() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        Open({"abc def", "ghi"});
        // Open leaves the caret at (0, 0), so every row starts from the same place.
        edit_->Engine().MoveCaretTo({0, 4});
        QTest::keyClick(edit_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Joined(*edit_), text);
        QCOMPARE(Caret(), (TTextPos{caretLine, caretColumn}));
        // Shows that no key, Tab included, moved the focus away from the editor.
        QVERIFY(edit_->hasFocus());
    }

    void insertKeySwitchesToOverwrite() {
        Open({"abc"});
        // In overwrite mode "xy" replaces "ab" instead of pushing it right.
        QTest::keyClick(edit_, Qt::Key_Insert);
        QVERIFY(!edit_->InsertMode());
        QTest::keyClicks(edit_, "xy");
        QCOMPARE(edit_->Line(0), std::string("xyc"));
    }

    void bookmarkKeysSetJumpAndShowInTheGutter() {
        Open({"a", "b", "c"});
        edit_->Engine().MoveCaretTo({2, 1});
        QTest::keyClick(edit_, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(edit_, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(Caret().line, 0);
        QTest::keyClick(edit_, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(Caret().line, 2);

        const QImage image = edit_->viewport()->grab().toImage();
        const QRect row = edit_->CellRect({2, 0});
        const QColor gutter = edit_->palette().color(QPalette::Button);
        QVERIFY(kInked <= InkReach(image,
                                   QRect(0, row.top(), TViewGeometry::kGutterWidth, row.height()),
                                   edit_->palette().color(QPalette::ButtonText)));
        QVERIFY(kBlank > InkReach(image,
                                  QRect(0, edit_->CellRect({1, 0}).top(),
                                        TViewGeometry::kGutterWidth, row.height()),
                                  edit_->palette().color(QPalette::ButtonText)));
        QCOMPARE(image.pixelColor(2, 1), gutter);
    }

    void shiftArrowsSelect() {
        Open({"abc def"});
        QSignalSpy changed(edit_, &TSourceEdit::StateChanged);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit_, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(edit_->SelAvail());
        QCOMPARE(edit_->Engine().SelText(), std::string("abc"));
        QVERIFY(edit_->CanCopy());
        // StateChanged fires at least once for each of the three selecting keys.
        QVERIFY(changed.count() >= 3);
    }

    void readOnlyKeepsTextButMovesCaret() {
        Open({"abc"});
        edit_->SetReadOnly(true);
        // In read-only mode typing, Return and Backspace change nothing. End still moves the caret
        // to column 3, and Modified stays false.
        QTest::keyClicks(edit_, "xy");
        QTest::keyClick(edit_, Qt::Key_Return);
        QTest::keyClick(edit_, Qt::Key_End);
        QTest::keyClick(edit_, Qt::Key_Backspace);
        QCOMPARE(Joined(*edit_), QString("abc"));
        QCOMPARE(Caret(), (TTextPos{0, 3}));
        QVERIFY(!edit_->Modified());
    }

    void keyDownHookRunsFirstAndMaySwallow() {
        Open({"abc"});
        std::vector<std::pair<int, int>> seen;
        // The hook sees each key before the key table; setting the key to 0 stops the table from
        // acting on it.
        edit_->OnKeyDown = [&](std::uint16_t& key, TShiftState shift) {
            seen.emplace_back(key, shift);
            if (key == 'Q')
                key = 0;
        };
        QTest::keyClick(edit_, Qt::Key_Insert);
        QTest::keyClick(edit_, Qt::Key_Q);
        QTest::keyClick(edit_, 'Z', Qt::ShiftModifier);
        // The Shift key itself comes by too, as on other systems.
        const std::vector<std::pair<int, int>> expected = {
            {vk::Insert, 0}, {'Q', 0}, {16, ssShift}, {'Z', ssShift}};
        // The Shift key's own press arrives as code 16, with the shift state already set.
        QVERIFY(seen == expected);
        // "q" was swallowed, "Z" typed (overwriting, since Insert reached the table).
        QCOMPARE(QString::fromStdString(edit_->Line(0)), QString("Zbc"));
    }

    void windowShortcutsWinOverTheKeyTable() {
        Open({"abc"});
        auto* newDocument = new QAction(window_.get());
        newDocument->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        window_->addAction(newDocument);
        QSignalSpy triggered(newDocument, &QAction::triggered);
        // The window's Ctrl+N action fires once, and the editor's own Ctrl+N command does not run.
        QTest::keyClick(edit_, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(edit_->LineCount(), 1); // no line inserted by the editor's Ctrl+N

        // The event starts out ignored; it stays unaccepted only if the editor does not claim
        // plain Delete, and that leaves the key to a window shortcut.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
        override.ignore();
        QApplication::sendEvent(edit_, &override);
        QVERIFY(!override.isAccepted());
    }

    void inputMethodCommitsAreTyped() {
        Open({""});
        QInputMethodEvent compose;
        // 'é' becomes 0xE9, and the emoji, two UTF-16 units, becomes a single '?'.
        compose.setCommitString(QString::fromUtf8("é😀"));
        QApplication::sendEvent(edit_, &compose);
        QCOMPARE(edit_->Line(0), std::string("\xE9?"));
        const QRect caret =
            static_cast<QWidget*>(edit_)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY(caret.isValid());
    }

    void clickPlacesCaretAlsoPastTheEnd() {
        Open({"abc", "defgh"});
        QTest::mouseClick(edit_->viewport(), Qt::LeftButton, {}, CellLeft({1, 2}));
        QCOMPARE(Caret(), (TTextPos{1, 2}));
        QTest::mouseClick(edit_->viewport(), Qt::LeftButton, {}, CellLeft({0, 10}));
        QCOMPARE(Caret(), (TTextPos{0, 10}));
        // A Shift+click keeps the earlier caret, (0, 10), as anchor and selects up to the click.
        QTest::mouseClick(edit_->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellLeft({1, 3}));
        QCOMPARE(edit_->Engine().SelectionAnchor(), (TTextPos{0, 10}));
        QCOMPARE(Caret(), (TTextPos{1, 3}));
        QVERIFY(edit_->SelAvail());
    }

    void tabsShowExpandedToTheNextStop() {
        Open({"\tab"});
        const QRect tab = edit_->CellRect({0, 0});
        const QRect a = edit_->CellRect({0, 1});
        // Column 1, the 'a', begins eight cells right of the tab's cell. A tolerance of 8 pixels
        // allows for cells of fractional width.
        QVERIFY(qAbs(a.left() - (tab.left() + 8 * tab.width())) <= 8); // cells may be fractional
        // Columns count characters, so a click on the 'b' cell, drawn behind the tab's stop,
        // yields column 2.
        QTest::mouseClick(edit_->viewport(), Qt::LeftButton, {}, CellLeft({0, 2}));
        QCOMPARE(Caret(), (TTextPos{0, 2}));
        const QImage image = edit_->viewport()->grab().toImage();
        const QColor text = edit_->palette().color(QPalette::WindowText);
        // The tab's cells are blank, the "a" behind them is drawn.
        QVERIFY(kBlank >
                InkReach(image, QRect(tab.topLeft(), QPoint(a.left() - 2, a.bottom())), text));
        QVERIFY(kInked <= InkReach(image, a, text));
    }

    void dragSelectsInTheSelectionMode_data() {
        // Rows: N chooses stream mode, C column mode and L line mode. A drag from (0, 1) to (2, 4)
        // then selects from 'b' to the end of "wxyz", or columns 1 to 3 of each line, or the three
        // whole lines with the last line break.
        QTest::addColumn<int>("modeKey"); // Ctrl+Shift+<key> chooses the mode
        QTest::addColumn<QString>("selected");
        QTest::newRow("stream") << int(Qt::Key_N) << "bcdef\n01234\nwxyz";
        QTest::newRow("column") << int(Qt::Key_C) << "bcd\n123\nxyz";
        QTest::newRow("line") << int(Qt::Key_L) << "abcdef\n01234\nwxyz\n";
    }
    void dragSelectsInTheSelectionMode() {
        QFETCH(int, modeKey);
        QFETCH(QString, selected);
        Open({"abcdef", "01234", "wxyz"});
        QTest::keyClick(edit_, Qt::Key(modeKey), Qt::ControlModifier | Qt::ShiftModifier);
        QTest::mousePress(edit_->viewport(), Qt::LeftButton, {}, CellLeft({0, 1}));
        MoveMouse(CellLeft({1, 3}));
        MoveMouse(CellLeft({2, 4}));
        QTest::mouseRelease(edit_->viewport(), Qt::LeftButton, {}, CellLeft({2, 4}));
        QCOMPARE(QString::fromStdString(edit_->Engine().SelText()), selected);
    }

    void doubleClickSelectsAWord() {
        Open({"  ldi r16,0x1F"});
        // Column 3 lies inside "ldi", columns 2 to 4. The word stops at the blanks around it.
        QTest::mouseDClick(edit_->viewport(), Qt::LeftButton, {}, CellCentre({0, 3}));
        QCOMPARE(edit_->Engine().SelText(), std::string("ldi"));
    }

    void draggingTheSelectionMovesOrCopiesIt_data() {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("text");
        // "abc" is dragged from inside it to column 7, the line's end. Moving leaves " defabc",
        // copying with Ctrl keeps the original, and read-only text stays unchanged.
        QTest::newRow("move") << false << false << " defabc";
        QTest::newRow("copy with ctrl") << true << false << "abc defabc";
        QTest::newRow("read-only selects instead") << false << true << "abc def";
    }
    void draggingTheSelectionMovesOrCopiesIt() {
        QFETCH(bool, copy);
        QFETCH(bool, readOnly);
        QFETCH(QString, text);
        Open({"abc def"});
        edit_->SetReadOnly(readOnly);
        edit_->Engine().SetSelection({0, 0}, {0, 3});
        const Qt::KeyboardModifiers modifiers = copy ? Qt::ControlModifier : Qt::NoModifier;
        QTest::mousePress(edit_->viewport(), Qt::LeftButton, modifiers, CellCentre({0, 1}));
        MoveMouse(CellLeft({0, 5}), modifiers);
        MoveMouse(CellLeft({0, 7}), modifiers);
        QTest::mouseRelease(edit_->viewport(), Qt::LeftButton, modifiers, CellLeft({0, 7}));
        QCOMPARE(Joined(*edit_), text);
    }

    void clipboardRoundTripKeepsColumnBlocks() {
        Open({"abcd", "efgh", "ijkl"});
        QTest::keyClick(edit_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        edit_->Engine().SetSelection({0, 1}, {1, 3});
        edit_->CopyToClipboard();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), QString("bc\nfg"));
        // Besides the plain text, the clipboard holds the editor's block format, which a later
        // paste uses to rebuild the column block.
        QVERIFY(data->hasFormat(TQtClipboard::kEditorBlockFormat));
        QVERIFY(edit_->CanPaste());

        edit_->Engine().MoveCaretTo({1, 4});
        edit_->PasteFromClipboard();
        QCOMPARE(Joined(*edit_), QString("abcd|efghbc|ijklfg"));

        QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier); // the table's undo
        // The whole block paste comes undone with one Ctrl+Z.
        QCOMPARE(Joined(*edit_), QString("abcd|efgh|ijkl"));
    }

    void cutAndPasteOfPlainTextFromOtherPrograms() {
        Open({"abc def"});
        edit_->Engine().SetSelection({0, 0}, {0, 4});
        edit_->CutToClipboard();
        QCOMPARE(edit_->Line(0), std::string("def"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("abc "));

        // Text from outside uses both CRLF and a lone CR; each becomes one line break, and '€'
        // becomes 0x80.
        QGuiApplication::clipboard()->setText(QString::fromUtf8("x\r\ny€\rz"));
        QVERIFY(edit_->CanPaste());
        edit_->Engine().MoveCaretTo({0, 3});
        edit_->PasteFromClipboard();
        QCOMPARE(Joined(*edit_), QString::fromLatin1("defx|y\x80|z"));

        // Paste's enabled state follows the clipboard.
        QSignalSpy changed(edit_, &TSourceEdit::StateChanged);
        // Clearing the clipboard must reach the editor as a state change, so a Paste action bound
        // to CanPaste grays out.
        QGuiApplication::clipboard()->clear();
        QVERIFY(changed.count() >= 1);
        QVERIFY(!edit_->CanPaste());
    }

    void wheelAndScrollBarMoveTheView() {
        TLinesList lines;
        for (int i = 0; i < 500; ++i)
            lines.push_back("line " + std::to_string(i));
        Open(lines);
        // A wheel delta of -120 is one notch toward the end of the text.
        QWheelEvent wheel(QPointF(100, 100), edit_->viewport()->mapToGlobal(QPointF(100, 100)),
                          QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit_->viewport(), &wheel);
        QVERIFY(edit_->Engine().TopLine() > 0);

        QTest::keyClick(edit_, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Caret().line, 499);
        // Ctrl+End must scroll, since 500 lines do not fit in 400 pixels. The scroll bar's value
        // stays equal to the zero-based top line.
        QVERIFY(edit_->Engine().TopLine() > 400);
        QCOMPARE(edit_->verticalScrollBar()->value(), edit_->Engine().TopLine());

        edit_->verticalScrollBar()->setValue(10);
        QCOMPARE(edit_->Engine().TopLine(), 10);

        // Dragging the scroll bar shows the top line it would show.
        edit_->verticalScrollBar()->setSliderDown(true);
        // While the slider is held, the tip shows the line number counted from 1: slider 41 gives
        // 42.
        edit_->verticalScrollBar()->setSliderPosition(41);
        QCOMPARE(QToolTip::text(), QString("Zeile 42"));
        edit_->verticalScrollBar()->setSliderDown(false);
    }

    void viewFollowsTheCaretSideways() {
        Open({std::string(300, 'x')});
        QTest::keyClick(edit_, Qt::Key_End);
        // End on a 300-character line scrolls sideways until the caret's cell ends inside the
        // viewport; Home scrolls back to column 0.
        QVERIFY(edit_->LeftColumn() > 0);
        QVERIFY(edit_->CellRect(Caret()).right() <= edit_->viewport()->width());
        QTest::keyClick(edit_, Qt::Key_Home);
        QCOMPARE(edit_->LeftColumn(), 0);
    }

    void paintsTokensInTheirStyleAndTheFillColour() {
        Open({"xx ldi r16", "", "\x81"});
        auto& highlighter = Attach(std::make_unique<testing::TKeywordStubHighlighter>());
        // By the blue-green-red packing, 0xFF0000 is (0, 0, 255).
        highlighter.Plain().SetBackground(0xFF0000); // blue fill
        edit_->Engine().MoveCaretTo({1, 0});
        const QImage image = edit_->viewport()->grab().toImage();

        // The keyword's cells: yellow background, some red glyph pixels.
        const QRect keyword = edit_->CellRect({0, 3}).united(edit_->CellRect({0, 5}));
        QCOMPARE(image.pixelColor(keyword.left() + 1, keyword.top()), QColor(255, 255, 0));
        QVERIFY(kInked <= InkReach(image, keyword, QColor(255, 0, 0)));
        // Plain text with none colours: the fill colour behind the editor's text colour.
        QCOMPARE(image.pixelColor(edit_->CellRect({0, 0}).topLeft()), QColor(0, 0, 255));
        // Behind the end of a line, below the last line and in the margin: the fill colour.
        QCOMPARE(image.pixelColor(edit_->CellRect({0, 40}).center()), QColor(0, 0, 255));
        // The point two pixels above the bottom lies below the last of the three lines.
        QCOMPARE(image.pixelColor(100, image.height() - 2), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(TViewGeometry::kGutterWidth, 2), QColor(0, 0, 255));
        // The gutter in the button colour, the right edge at column 80 in silver.
        QCOMPARE(image.pixelColor(5, image.height() - 2), edit_->palette().color(QPalette::Button));
        const QRect edge = edit_->CellRect({0, 80});
        QCOMPARE(image.pixelColor(edge.left(), edge.bottom() + 40), QColor(192, 192, 192));
        // An undefined code page byte shows as a box, not as nothing.
        const QRect boxed = edit_->CellRect({2, 0});
        bool drawn = false;
        for (int x = boxed.left(); x <= boxed.right(); ++x)
            for (int y = boxed.top(); y <= boxed.bottom(); ++y)
                drawn = drawn || image.pixelColor(x, y) != QColor(0, 0, 255);
        QVERIFY(drawn);

        highlighter.SetEnabled(false);
        const QImage plain = edit_->viewport()->grab().toImage();
        // With the highlighter off, the keyword's background falls back to the editor's own gray.
        QCOMPARE(plain.pixelColor(keyword.left() + 1, keyword.top()), QColor(160, 160, 164));
    }

    void paintsTheAvrRules() {
        Open({"ldi r16, 0x1F ; high", "; note"});
        auto rules = std::make_unique<TRuleHighlighter>();
        rules->SetSyntax(AvrRuleMarkup());
        Attach(std::move(rules));
        // Column 6 lies past "; note", whose columns are 0 to 5, so the caret stays off every
        // sampled span.
        edit_->Engine().MoveCaretTo({1, 6});
        const QImage image = edit_->viewport()->grab().toImage();
        // The area from `from` across `length` cells, taken as the union of its first and last
        // cell.
        const auto span = [&](TTextPos from, int length) {
            return edit_->CellRect(from).united(
                edit_->CellRect({from.line, from.column + length - 1}));
        };
        const QColor white(255, 255, 255);
        QCOMPARE(image.pixelColor(span({0, 0}, 3).topLeft()), white);
        QVERIFY(kInked <= InkReach(image, span({0, 0}, 3), QColor(128, 0, 255))); // "ldi", violet
        QVERIFY(kInked <=
                InkReach(image, span({0, 4}, 3), QColor(64, 128, 128))); // "r16", dark cyan
        // Columns 9 to 19 hold "0x1F ; high". The reach takes the strongest pixel, so the check
        // passes if some of that text is drawn in steel blue.
        QVERIFY(kInked <=
                InkReach(image, span({0, 9}, 11), QColor(0, 128, 192))); // from "0x" on, steel blue
        QVERIFY(kInked <= InkReach(image, span({1, 0}, 6), QColor(0, 0, 128))); // the comment, navy
        // The rules' white replaces the editor's gray behind lines, below them and in the margin.
        QCOMPARE(image.pixelColor(edit_->CellRect({0, 40}).center()), white);
        QCOMPARE(image.pixelColor(100, image.height() - 2), white);
        QCOMPARE(image.pixelColor(TViewGeometry::kGutterWidth + 1, 2), white);
    }

    void aLongLinePaintsAsAFreshEditorWould_data() {
        QTest::addColumn<bool>("lineAfter");
        QTest::newRow("last line") << false;
        QTest::newRow("a line after it") << true;
    }

    // A line far longer than the screen is scanned only up to the screen and
    // its look is kept between paints: typing and switching the highlighter
    // off must still show what an editor given that text shows.
    void aLongLinePaintsAsAFreshEditorWould() {
        QFETCH(bool, lineAfter);
        // Whole copies of a 29-character piece are appended until the line is at least 200000
        // characters long.
        std::string line;
        while (line.size() < 200000)
            line += "ldi r16, 0x20 out PORTB, r16 ";
        const std::int32_t middle = 100000;
        std::string typed = line;
        // The text the edited view should hold once "sbi" is typed 20 characters before the
        // middle.
        typed.insert(static_cast<std::size_t>(middle - 20), "sbi");

        // rules is declared before edit, so the editor is destroyed first while the highlighter it
        // points at still exists.
        struct TView {
            TRuleHighlighter rules;
            TSourceEdit edit;
        };
        // The caret at `middle` scrolls the view there; it then moves within
        // the view to `caret`. Without the focus the caret is not drawn.
        const auto open = [&](const std::string& text, std::int32_t caret) {
            auto view = std::make_unique<TView>();
            view->rules.SetSyntax(AvrRuleMarkup());
            view->edit.setFocusPolicy(Qt::NoFocus);
            view->edit.resize(600, 200);
            view->edit.show();
            view->edit.SetHighlighter(&view->rules);
            view->edit.AppendLine(text);
            // The second row checks that a following line does not change how the long line looks.
            if (lineAfter)
                view->edit.AppendLine("; after");
            view->edit.SetReadOnly(false);
            view->edit.Engine().MoveCaretTo({0, middle});
            view->edit.Engine().MoveCaretTo({0, caret});
            return view;
        };
        const auto picture = [](TView& view) { return view.edit.viewport()->grab().toImage(); };

        // The edited view types "sbi" at middle - 20, which leaves its caret at middle - 17. The
        // fresh view opens the typed text with the caret already there, so both should scroll to
        // the same column and show the same pixels.
        const std::unique_ptr<TView> edited = open(line, middle - 20);
        QVERIFY(QTest::qWaitForWindowExposed(&edited->edit));
        const QImage before = picture(*edited);
        QTest::keyClicks(&edited->edit, "sbi");
        const std::unique_ptr<TView> fresh = open(typed, middle - 17);
        QVERIFY(QTest::qWaitForWindowExposed(&fresh->edit));
        QCOMPARE(edited->edit.LeftColumn(), fresh->edit.LeftColumn());
        QCOMPARE(picture(*edited), picture(*fresh));
        // The typing must have changed what is shown, or the comparisons above prove nothing.
        QVERIFY(picture(*edited) != before);

        // Switching the highlighter off must drop the kept look in both views alike.
        edited->rules.SetEnabled(false);
        fresh->rules.SetEnabled(false);
        QCOMPARE(picture(*edited), picture(*fresh));
    }

    // Errors of commands that keys run are reported by the widget itself:
    // none may unwind out of its event handler into the toolkit.
    void clipboardErrorsOfKeysAreReportedNotThrown() {
        Open({"abc"});
        edit_->SelectAll();
        QSignalSpy failed(edit_, &TSourceEdit::CommandFailed);
        testing::TFakeClipboard unusable;
        unusable.broken = true;
        edit_->Engine().SetClipboard(&unusable);
        // Ctrl+Insert runs copy; the broken fake clipboard makes it fail. The failure comes back
        // as one CommandFailed signal with this message; no exception escapes.
        QTest::keyClick(edit_, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Clipboard copy operation failed"));

        unusable.broken = false;
        // Shift+Insert runs paste; a block that is not in the editor's format fails. The text
        // stays as it was and the selection remains.
        unusable.block = "not a block";
        QTest::keyClick(edit_, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(failed.count(), 2);
        QCOMPARE(failed.at(1).at(0).toString(),
                 QStringLiteral("Clipboard paste operation failed."));
        QCOMPARE(Joined(*edit_), QStringLiteral("abc"));
        QVERIFY(edit_->SelAvail());
        // The engine must not keep a pointer to the fake clipboard, a local about to be destroyed.
        edit_->Engine().SetClipboard(nullptr);
    }

    void caretShowsInsertOrOverwrite() {
        Open({"abc"});
        edit_->Engine().MoveCaretTo({0, 3});
        const QRect cell = edit_->CellRect({0, 3});
        // One pixel right of the cell's middle, which is away from the thin insert caret at the
        // cell's left edge.
        const QPoint inside(cell.left() + cell.width() / 2 + 1, cell.center().y());
        QImage image = edit_->viewport()->grab().toImage();
        QCOMPARE(image.pixelColor(cell.left(), cell.center().y()),
                 edit_->palette().color(QPalette::WindowText));
        QCOMPARE(image.pixelColor(inside), QColor(160, 160, 164));

        QTest::keyClick(edit_, Qt::Key_Insert);
        image = edit_->viewport()->grab().toImage();
        // The overwrite caret inverts the whole cell, so the gray (160, 160, 164) turns into (95,
        // 95, 91).
        QCOMPARE(image.pixelColor(inside), QColor(160 ^ 255, 160 ^ 255, 164 ^ 255));
    }

    void accessibleTextShowsDocumentAndCaret() {
        Open({"abc", "de"});
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit_);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        // Offsets count a line break as one character: "abc\nde" has 6. text(2, 5) spans from 'c'
        // across the break to 'd'.
        QCOMPARE(text->characterCount(), 6);
        QCOMPARE(text->text(0, 6), QString("abc\nde"));
        QCOMPARE(text->text(2, 5), QString("c\nd"));

        QTest::keyClick(edit_, Qt::Key_Down);
        QTest::keyClick(edit_, Qt::Key_Right, Qt::ShiftModifier);
        // Down then Shift+Right leaves the caret at (1, 1), which is offset 4 + 1 = 5, with 4 to 5
        // selected.
        QCOMPARE(text->cursorPosition(), 5);
        QCOMPARE(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 4);
        QCOMPARE(end, 5);

        text->setCursorPosition(2);
        QCOMPARE(Caret(), (TTextPos{0, 2}));
        // Offsets 1 to 5 map to (0, 1) through (1, 1), so the selection is "bc\nd".
        text->setSelection(0, 1, 5);
        QCOMPARE(edit_->Engine().SelText(), std::string("bc\nd"));
        QVERIFY(accessible->state().multiLine);

        // Offsets follow edits that add, join and remove lines.
        edit_->Engine().MoveCaretTo({0, 1});
        // Return at (0, 1) splits "abc" into "a" and "bc", and the caret at (1, 0) is offset 2.
        QTest::keyClick(edit_, Qt::Key_Return);
        QCOMPARE(text->text(0, text->characterCount()), QString("a\nbc\nde"));
        QCOMPARE(text->cursorPosition(), 2);
        QTest::keyClick(edit_, Qt::Key_Backspace);
        QTest::keyClick(edit_, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(text->text(0, text->characterCount()), QString("de"));
        edit_->AppendLine("fgh");
        QCOMPARE(text->characterCount(), 6);
        QCOMPARE(text->text(3, 6), QString("fgh"));
        edit_->ClearLines();
        QCOMPARE(text->characterCount(), 0);
    }

    void accessibleOffsetsAcrossManyLinesFollowEdits() {
        // Lines of varied length over several blocks of counted line starts.
        TLinesList lines;
        // Line lengths cycle through (i * 7) % 13, so they vary from 0 to 12, and the line count
        // reaches past three blocks of kBlockLines.
        for (int i = 0; i < 3 * TTextOffsets::kBlockLines + 77; ++i)
            lines.push_back(std::string(static_cast<std::size_t>((i * 7) % 13), 'a'));
        Open(lines);
        const auto check = [this] {
            const std::string text = edit_->Engine().Text();
            // Each line must start at the running sum of the earlier lengths plus one per line
            // break. A column past the line end clamps to the end, and TextPosition must map each
            // offset back. Out-of-range offsets clamp to the start of the text or to the end of
            // the last line.
            QCOMPARE(edit_->TextLength(), static_cast<int>(text.size()));
            std::int64_t start = 0;
            const int count = edit_->LineCount();
            for (int line = 0; line < count; ++line) {
                const auto length = static_cast<std::int32_t>(edit_->Line(line).size());
                QCOMPARE(edit_->TextOffset({line, 0}), static_cast<int>(start));
                QCOMPARE(edit_->TextOffset({line, length + 5}), static_cast<int>(start + length));
                QCOMPARE(edit_->TextPosition(static_cast<int>(start)), (TTextPos{line, 0}));
                QCOMPARE(edit_->TextPosition(static_cast<int>(start + length)),
                         (TTextPos{line, length}));
                start += length + 1;
            }
            const std::int32_t last = count - 1;
            const auto lastLength = static_cast<std::int32_t>(edit_->Line(last).size());
            QCOMPARE(edit_->TextPosition(-3), (TTextPos{0, 0}));
            QCOMPARE(edit_->TextPosition(static_cast<int>(text.size()) + 9),
                     (TTextPos{last, lastLength}));
        };
        // Asked far down first, then everywhere.
        QCOMPARE(edit_->TextOffset({3000, 0}), edit_->TextOffset({2999, 100}) + 1);
        check();
        // Edits inside the second block, at a block's first line and at the end.
        TEditorEngine& engine = edit_->Engine();
        engine.MoveCaretTo({1500, 3});
        // A line break in the middle of the text moves the start of every later line.
        engine.ExecuteCommand(TEditorCommand::ecLineBreak);
        check();
        // The deletion runs from a block's first line into the next block's first line, so whole
        // blocks of counted line starts lose and shift lines.
        engine.SetSelection({TTextOffsets::kBlockLines, 0}, {2 * TTextOffsets::kBlockLines, 2});
        engine.DeleteSelection();
        check();
        edit_->AppendLine("tail");
        check();
    }

    void aLoadedFileAnswersAtOnceAndGetsItsStatesBetweenEvents() {
        // Rules whose block range runs on over line ends, so the states of
        // the lines below the first screen have to be scanned.
        Open({});
        auto rules = std::make_unique<TRuleHighlighter>();
        auto block = std::make_unique<TRuleRange>("{", "}");
        // Lets the "{" range run on over line ends, so a line's state depends on every line above
        // it.
        block->SetAnyTerm(true);
        rules->RootRange().AddRange(std::move(block));
        TRuleHighlighter& highlighter = Attach(std::move(rules));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("blocks.asm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 200000; ++i)
            file.write(i % 3 == 0 ? "a { b\n" : "c } d\n");
        file.close();

        edit_->LoadFromFile(path.toStdString());
        QVERIFY(!edit_->Engine().AllStatesKnown());
        QTest::keyClick(edit_, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Caret(), (TTextPos{199999, 5}));
        // QTRY_VERIFY runs the event loop, which gives the editor room to scan the remaining
        // states between events.
        QTRY_VERIFY(edit_->Engine().AllStatesKnown());
        std::vector<TRangeState> scanned;
        for (std::int32_t i = 0; i < edit_->LineCount(); ++i)
            scanned.push_back(edit_->Engine().Document().State(i));
        // Setting the highlighter again rescans every line at once; those states must equal the
        // ones found between events.
        edit_->SetHighlighter(&highlighter); // scans every line at once
        for (std::int32_t i = 0; i < edit_->LineCount(); ++i)
            QCOMPARE(scanned[static_cast<std::size_t>(i)], edit_->Engine().Document().State(i));
    }

    void linesOperationsOfTheWindow() {
        Open({});
        const QString path = QDir::temp().filePath("quorvel_widget_lines.asm");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Contains the undefined code page byte 0x81, which must load and save unchanged.
        file.write("a\nb\x81\n");
        file.close();
        edit_->SetReadOnly(true);
        edit_->LoadFromFile(path.toStdString());
        QCOMPARE(Joined(*edit_), QString::fromLatin1("a|b\x81"));
        edit_->AppendLine("c");
        // AppendLine works in read-only mode and leaves Modified unset. Saving ends every line
        // with '\n'.
        QCOMPARE(edit_->SavedBytes(), std::string("a\nb\x81\nc\n"));
        QVERIFY(!edit_->Modified());
        edit_->ClearLines();
        QCOMPARE(edit_->LineCount(), 0);
        // Loading a file that cannot be opened throws std::runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 edit_->LoadFromFile("/nonexistent/quorvel/file.asm"));
        QFile::remove(path);
    }
};

// The class is declared in this .cpp file, so moc's output for it has to be included after the
// main function.
QTEST_MAIN(SourceEditTest)
#include "source_edit_test.moc"
