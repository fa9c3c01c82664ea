// The command line: what the arguments ask for, and the program's answers
// to help, version and wrong use, run as the real program.
#include "app/program_version.h"
#include "app/start_arguments.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <sstream>
#include <vector>

using namespace quorvel;
using TAction = TStartArguments::TAction;

// Q_DECLARE_METATYPE lets TAction be used as a data column type and be read back with QFETCH.
Q_DECLARE_METATYPE(TAction)

namespace {

// Builds an argv-like list of C strings and parses it. All strings are stored before any pointer
// is taken, because growing texts could move short strings and leave earlier c_str pointers
// dangling.
TStartArguments Parse(const QStringList& arguments) {
    std::vector<std::string> texts;
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    return ParseStartArguments(pointers);
}

struct TProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Without any display: help, version and wrong use must not need one.
TProgramRun RunProgram(const QStringList& arguments) {
    QProcess process;
    // The platform and display variables are removed from a copy of the system environment, which
    // is given only to the started program.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(display));
    process.setProcessEnvironment(environment);
    // QUORVEL_PROGRAM gives the program to start. The run waits up to 30000 ms, and both outputs
    // are read as UTF-8 once it ends.
    process.start(QStringLiteral(QUORVEL_PROGRAM), arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class StartArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the arguments, the expected action and, for Run, the expected file. Together
    // the rows show that "--" ends options, that help wins over a wrong option or a file, and that
    // toolkit options are skipped along with their values.
    void ArgumentsAskForOneThing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TAction>("action");
        QTest::addColumn<QString>("file");
        QTest::newRow("nothing") << QStringList{} << TAction::Run << QString();
        QTest::newRow("a file") << QStringList{"prog.asm"} << TAction::Run << "prog.asm";
        // An empty argument is not taken as a file name, so the action is Run with no file.
        QTest::newRow("an empty name") << QStringList{""} << TAction::Run << QString();
        QTest::newRow("a dash alone is a name") << QStringList{"-"} << TAction::Run << "-";
        QTest::newRow("after --") << QStringList{"--", "--help"} << TAction::Run << "--help";
        QTest::newRow("help") << QStringList{"--help"} << TAction::Help << QString();
        QTest::newRow("-h after a file")
            << QStringList{"a.asm", "-h"} << TAction::Help << QString();
        QTest::newRow("help beats a wrong option")
            << QStringList{"--bogus", "--help"} << TAction::Help << QString();
        QTest::newRow("version") << QStringList{"--version"} << TAction::Version << QString();
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << TAction::UsageError << QString();
        QTest::newRow("short unknown option")
            << QStringList{"-x", "a.asm"} << TAction::UsageError << QString();
        QTest::newRow("two files")
            << QStringList{"a.asm", "b.asm"} << TAction::UsageError << QString();
        // -platform takes the next argument as its value, so offscreen is not taken as a file
        // name.
        QTest::newRow("the toolkit's option and its value")
            << QStringList{"-platform", "offscreen", "a.asm"} << TAction::Run << "a.asm";
        QTest::newRow("the toolkit's option with two dashes")
            << QStringList{"a.asm", "--style", "fusion"} << TAction::Run << "a.asm";
        QTest::newRow("the toolkit's flag") << QStringList{"-reverse"} << TAction::Run << QString();
        QTest::newRow("a toolkit option's name after --")
            << QStringList{"--", "-style"} << TAction::Run << "-style";
    }

    void ArgumentsAskForOneThing() {
        QFETCH(QStringList, arguments);
        QFETCH(TAction, action);
        QFETCH(QString, file);
        const TStartArguments parsed = Parse(arguments);
        QCOMPARE(parsed.action, action);
        // The file is compared only for Run. An error text must exist exactly when the action is
        // UsageError.
        if (action == TAction::Run)
            QCOMPARE(QString::fromStdString(parsed.file), file);
        QCOMPARE(parsed.error.empty(), action != TAction::UsageError);
    }

    // Help and version write to standard output and exit with 0. An unknown option writes the
    // error and the usage to standard error, writes nothing to standard output, and exits with 2.
    void TheProgramAnswersHelpVersionAndWrongUse() {
        const TProgramRun help = RunProgram({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("Aufruf: quorvel")));
        QVERIFY(help.out.contains(QStringLiteral("DATEI")));

        const TProgramRun version = RunProgram({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QStringLiteral("Quorvel %1\n").arg(QLatin1String(ProgramVersion())));

        const TProgramRun wrong = RunProgram({QStringLiteral("--bogus")});
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY(wrong.out.isEmpty());
        QVERIFY(wrong.err.contains(QStringLiteral("unbekannte Option „--bogus“")));
        QVERIFY(wrong.err.contains(QStringLiteral("Aufruf: quorvel")));
    }

    void TheReportGoesToTheRightStream() {
        std::ostringstream out;
        std::ostringstream err;
        // Two files are a usage error. ReportStartArguments returns 2 and writes its message only
        // to err.
        QCOMPARE(ReportStartArguments(Parse({"a", "b"}), out, err), 2);
        QVERIFY(out.str().empty());
        QVERIFY(err.str().find("nur eine Datei") != std::string::npos);
    }
};

// QTEST_APPLESS_MAIN constructs no application object. Parsing and the separate program runs need
// none.
QTEST_APPLESS_MAIN(StartArgumentsTest)
#include "start_arguments_test.moc"
