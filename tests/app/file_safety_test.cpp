// Files that are not what the window expects: special files on opening, a
// save that the system refuses half-way, a file that keeps its owner and
// rights, and a file that another program changed in between.
#include "gui_test_support.h"

#include "app/edito_unit.h"
#include "app/file_path.h"
#include "editor/widget/source_edit.h"

#include <QDir>
#include <QMessageBox>
#include <QToolButton>

#include <csignal>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

const QString kYes = QStringLiteral("&Ja");
const QString kNo = QStringLiteral("&Nein");

/// Lowers the largest file size this process may write while it lives: a
/// write past it fails with the system's reason, as on a full disk. The
/// signal such a write raises is ignored meanwhile, so that it only fails.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

struct stat StatusOf(const QString& fileName) {
    struct stat status {};
    ::stat(QFile::encodeName(fileName).constData(), &status);
    return status;
}

} // namespace

class FileSafetyTest : public TWindowTest {
    Q_OBJECT

private slots:
    void AFileThatCannotBeOpenedShowsTheOpenErrorAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fromOutside"); // dropped or named on the command line
        QTest::newRow("missing, through the toolbar") << "missing" << false;
        QTest::newRow("missing, from outside") << "missing" << true;
        QTest::newRow("FIFO without a writer") << "fifo" << false;
        QTest::newRow("endless device") << "/dev/zero" << false;
    }

    void AFileThatCannotBeOpenedShowsTheOpenErrorAtOnce() {
        QFETCH(QString, kind);
        QFETCH(bool, fromOutside);
        QString name = files().File(kind);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        else if (kind.startsWith(QLatin1Char('/')))
            name = kind;
        editor().AppendLine("kept");
        if (!fromOutside)
            AnswerFileDialog(name);
        TShownBox error;
        AnswerBox({}, &error);
        if (fromOutside)
            window().OpenFile(FsPath(name));
        else
            QTest::mouseClick(window().ToolButton2, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !error.text.isEmpty(); }));
        QCOMPARE(error.text, QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(name));
        QCOMPARE(error.icon, static_cast<int>(QMessageBox::Critical));
        QCOMPARE(Text(), std::string("kept"));
        QVERIFY(window().isVisible());
    }

    void AWriteTheSystemRefusesShowsItsReason() {
        // A write past the file size limit fails as on a full disk: the
        // system's reason in the box, the old file and the text kept.
        files().Write("doc.asm", "old\n");
        Load("doc.asm");
        for (int i = 0; i < 200; ++i)
            editor().AppendLine("a line that makes the file larger than the limit");
        const std::string text = Text();
        TShownBox error;
        AnswerBox({}, &error);
        {
            const TFileSizeLimit limit(1000);
            window().MM_Speichern->trigger();
        }
        QCOMPARE(error.text, QDir::toNativeSeparators(files().File("doc.asm")) +
                                 QStringLiteral(": File too large"));
        QCOMPARE(files().Read("doc.asm"), std::string("old\n"));
        QCOMPARE(QDir(files().File({})).entryList(QDir::Files), QStringList{"doc.asm"});
        QCOMPARE(Text(), text);
    }

    void SavingOntoAFifoIsRefusedWithoutWaiting() {
        // Opening a FIFO to write would wait for a reader; it is not replaced either.
        editor().AppendLine("kept");
        AnswerFileDialog(files().File("pipe.asm"));
        window().MM_Speichern->trigger();
        const QByteArray fifo = QFile::encodeName(files().File("pipe.asm"));
        QCOMPARE(::unlink(fifo.constData()), 0);
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);

        // "&Ja" to overwriting what changed on disk, then the error.
        TShownBox error;
        AnswerBoxThen(kYes, [&error] { AnswerBox({}, &error); });
        window().MM_Speichern->trigger();
        QCOMPARE(error.text, QStringLiteral("Datei %1 kann nicht erstellt werden")
                                 .arg(QDir::toNativeSeparators(files().File("pipe.asm"))));
        QVERIFY(!QFileInfo(files().File("pipe.asm")).isFile());
        QCOMPARE(Text(), std::string("kept"));
    }

    void SavingKeepsOwnerAndPermissionBits_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("group may read") << 0640;
        QTest::newRow("others may write") << 0666;
        QTest::newRow("executable") << 0750;
        QTest::newRow("read-only, saved by root") << 0444;
    }

    void SavingKeepsOwnerAndPermissionBits() {
        QFETCH(int, mode);
        const bool root = ::geteuid() == 0;
        if (!(mode & 0200) && !root)
            QSKIP("only a privileged user may write a read-only file");
        files().Write("doc.asm", "old\n");
        const QByteArray path = QFile::encodeName(files().File("doc.asm"));
        QCOMPARE(::chmod(path.constData(), static_cast<mode_t>(mode)), 0);
        // Root can give the file away, as to the user whose file it is.
        const uid_t owner = root ? 4242 : ::geteuid();
        const gid_t group = root ? 4343 : ::getegid();
        QCOMPARE(::chown(path.constData(), owner, group), 0);

        Load("doc.asm");
        editor().AppendLine("new");
        window().MM_Speichern->trigger();
        QCOMPARE(files().Read("doc.asm"), std::string("old\nnew\n"));
        const struct stat saved = StatusOf(files().File("doc.asm"));
        QCOMPARE(static_cast<int>(saved.st_mode & 07777), mode);
        QCOMPARE(saved.st_uid, owner);
        QCOMPARE(saved.st_gid, group);
    }

    void ANewFileGetsTheUsualPermissions() {
        const mode_t mask = ::umask(022);
        editor().AppendLine("x");
        AnswerFileDialog(files().File("new.asm"));
        window().MM_Speichern->trigger();
        ::umask(mask);
        QCOMPARE(static_cast<int>(StatusOf(files().File("new.asm")).st_mode & 07777), 0644);
    }

    void SavingThroughALinkReplacesTheFileItLeadsTo() {
        files().Write("real.asm", "old\n");
        QVERIFY(QFile::link(files().File("real.asm"), files().File("link.asm")));
        Load("link.asm");
        editor().AppendLine("new");
        window().MM_Speichern->trigger();
        QVERIFY(QFileInfo(files().File("link.asm")).isSymLink());
        QCOMPARE(files().Read("real.asm"), std::string("old\nnew\n"));
    }

    void OverwritingAFileChangedOnDiskAsksFirst() {
        files().Write("doc.asm", "mine\n");
        Load("doc.asm");
        editor().AppendLine("more");
        files().Write("doc.asm", "another program's\n");

        TShownBox asked;
        AnswerBox(kNo, &asked);
        window().MM_Speichern->trigger();
        QCOMPARE(asked.title, QStringLiteral("Bestätigung"));
        QCOMPARE(asked.text, QStringLiteral("Die Datei %1 wurde seit dem Laden oder Speichern von "
                                            "einem anderen Programm geändert. Wollen Sie sie "
                                            "trotzdem überschreiben?")
                                 .arg(QDir::toNativeSeparators(files().File("doc.asm"))));
        QCOMPARE(asked.icon, static_cast<int>(QMessageBox::Question));
        QCOMPARE(asked.buttons, (QStringList{kYes, kNo}));
        QCOMPARE(files().Read("doc.asm"), std::string("another program's\n"));

        // Asked again on the next save; "&Ja" writes.
        AnswerBox(kYes);
        window().MM_Speichern->trigger();
        QCOMPARE(files().Read("doc.asm"), std::string("mine\nmore\n"));

        // The own save is the known version now: no question.
        {
            TModalGuard guard;
            window().MM_Speichern->trigger();
            QCOMPARE(guard.Shown(), 0);
        }

        // Replaced by another file since the save: asked again.
        files().Write("other.asm", "x\n");
        QVERIFY(::rename(QFile::encodeName(files().File("other.asm")).constData(),
                         QFile::encodeName(files().File("doc.asm")).constData()) == 0);
        TShownBox again;
        AnswerBox(kNo, &again);
        window().MM_Speichern->trigger();
        QCOMPARE(again.text, asked.text);
        QCOMPARE(files().Read("doc.asm"), std::string("x\n"));
    }

    void ClosingWhileTheOverwriteIsDeclinedKeepsTheWindowOpen() {
        files().Write("doc.asm", "mine\n");
        Load("doc.asm");
        Modify();
        files().Write("doc.asm", "another program's\n");
        // "&Ja" to saving before closing, then "&Nein" to overwriting.
        AnswerBoxThen(kYes, [] { AnswerBox(kNo); });
        QVERIFY(!window().close());
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QCOMPARE(files().Read("doc.asm"), std::string("another program's\n"));
    }

private:
    void Load(const QString& name) {
        Open(name);
        QCOMPARE(editor().Line(0), files().Read(name).substr(0, files().Read(name).find('\n')));
    }
};

QUORVEL_GUI_TEST_MAIN(FileSafetyTest)
#include "file_safety_test.moc"
