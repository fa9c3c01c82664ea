// The Qt-side mappings: code page 1252 text, style colours and fonts, key translation.
#include "editor/widget/cp1252_text.h"
#include "editor/widget/key_translation.h"
#include "editor/widget/token_paint_style.h"

#include <QtTest>

using namespace quorvel;

class QtMappingTest : public QObject {
    Q_OBJECT

private slots:
    // Builds a string holding each byte value 0 to 255 once, so an index equals its byte.
    // Converting must give one QChar per byte, and converting back must restore all 256 bytes
    // exactly. Position 0x80 checks a byte the code page remaps, the euro sign. Position 0x81
    // checks a byte the code page leaves undefined, which passes through as the same code point.
    void everyByteSurvivesTheRoundTrip() {
        std::string all;
        for (int code = 0; code < 256; ++code)
            all.push_back(static_cast<char>(code));
        const QString text = Cp1252ToQString(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x81), QChar(0x81));
        QVERIFY(QStringToCp1252(text) == all);
    }

    // Each row pairs typed Unicode text with the bytes it must become. A character outside code
    // page 1252 turns into one '?'. A character beyond the Basic Multilingual Plane also counts as
    // one character, although QString holds it as two UTF-16 units. Unpaired surrogates each give
    // their own '?', whether alone, last in the string or in reversed order.
    void unmappableCharactersBecomeQuestionMarks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("euro and umlaut") << QString::fromUtf8("€ä") << QByteArray("\x80\xE4");
        QTest::newRow("cyrillic") << QString::fromUtf8("жa") << QByteArray("?a");
        QTest::newRow("emoji is one character") << QString::fromUtf8("x😀y") << QByteArray("x?y");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
        QTest::newRow("high surrogate last") << QString::fromUtf16(u"a\xD83D") << QByteArray("a?");
        QTest::newRow("low before high")
            << QString::fromUtf16(u"\xDE00\xD83Dz") << QByteArray("??z");
    }
    void unmappableCharactersBecomeQuestionMarks() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(QStringToCp1252(typed)), bytes);
    }

    // Tab, DEL, carriage return and 0x01 are dropped from typed text, while the umlaut still maps
    // to its code page byte 0xFC.
    void typingDropsControlCharacters() {
        QCOMPARE(QByteArray::fromStdString(TypedCp1252(QString::fromUtf8("a\tb\x7f\r\x01ü"))),
                 QByteArray("ab\xFC"));
    }

    // The assertions fix TColor's packing: red in the low byte and blue in the high byte, so
    // 0x0000FF is pure red, and 0x123456 splits into red 0x56, green 0x34 and blue 0x12. clNone
    // yields the fallback colour instead. ToTColor packs the other way, so (160, 160, 164) gives
    // 0xA4A0A0.
    void coloursAreBlueGreenRed() {
        QCOMPARE(ToQColor(0x0000FF, Qt::black), QColor(255, 0, 0));
        QCOMPARE(ToQColor(0x123456, Qt::black), QColor(0x56, 0x34, 0x12));
        QCOMPARE(ToQColor(clNone, Qt::magenta), QColor(Qt::magenta));
        QCOMPARE(ToTColor(QColor(0x56, 0x34, 0x12)), TColor{0x123456});
        QCOMPARE(ToTColor(QColor(160, 160, 164)), TColor{0xA4A0A0});
    }

    void fontStylesReachTheFont() {
        // The pattern 0b0101 sets the first and third style bits, which the checks below show to
        // be bold and underline.
        const QFont font = FontWithStyles(QFont("Monospace"), TFontStyles(0b0101));
        QVERIFY(font.bold());
        QVERIFY(!font.italic());
        QVERIFY(font.underline());
        QVERIFY(!font.strikeOut());
    }

    // Each row gives a Qt key with its modifiers and the expected table key code and shift state.
    // Backtab comes back as Tab with Shift. Keypad Enter becomes Return with no shift bit, since
    // the keypad modifier is no shift state. A shifted symbol maps to the digit key it is typed
    // on. A key the table lacks yields key 0.
    void keysTranslateToTableCodes_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << int(vk::Up) << 0;
        QTest::newRow("shift end")
            << int(Qt::Key_End) << int(Qt::ShiftModifier) << int(vk::End) << int(ssShift);
        QTest::newRow("ctrl shift c")
            << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier) << int('C')
            << int(ssCtrl | ssShift);
        QTest::newRow("alt backspace")
            << int(Qt::Key_Backspace) << int(Qt::AltModifier) << int(vk::Back) << int(ssAlt);
        QTest::newRow("backtab is shift tab")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << int(vk::Tab) << int(ssShift);
        QTest::newRow("keypad enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(vk::Return) << 0;
        QTest::newRow("ctrl shift symbol of digit 3")
            << int(Qt::Key_NumberSign) << int(Qt::ControlModifier | Qt::ShiftModifier) << int('3')
            << int(ssCtrl | ssShift);
        QTest::newRow("ctrl 7") << int(Qt::Key_7) << int(Qt::ControlModifier) << int('7')
                                << int(ssCtrl);
        QTest::newRow("ctrl f1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << int(vk::F1)
                                 << int(ssCtrl);
        QTest::newRow("insert") << int(Qt::Key_Insert) << 0 << int(vk::Insert) << 0;
        QTest::newRow("unknown key") << int(Qt::Key_VolumeUp) << 0 << 0 << 0;
    }
    void keysTranslateToTableCodes() {
        QFETCH(int, qtKey);
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QFETCH(int, shift);
        // The event is built and handed to TranslateKey directly, so no widget or focus takes
        // part.
        const QKeyEvent event(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers));
        const TKeyPress press = TranslateKey(event);
        QCOMPARE(int(press.key), key);
        QCOMPARE(int(press.shift), shift);
    }
};

// The test class is declared in this .cpp file, so moc's output for it has to be included after
// the main function.
QTEST_MAIN(QtMappingTest)
#include "qt_mapping_test.moc"
