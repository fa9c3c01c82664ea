/*
 * Runs the assembler in steps. Start builds the case-corrected include links on a jthread.
 * LinksMade takes them back on this object's thread, and StartAssembler launches the process with
 * merged output. ProcessEnded or StartFailed packs a TAssemblerRun, and Finish releases the
 * process and the links, returns to Idle and emits Finished. state_ gates each step, so a result
 * that arrives late is dropped. Cancel either asks the thread to stop or kills the process.
 */
#include "assembler_runner.h"

#include "file_path.h"

#include "assembly/include_links.h"
#include "assembly/include_search.h"

#include <QStandardPaths>

#include <cstdlib>
#include <exception>
#include <system_error>

#include <unistd.h>

namespace quorvel {

namespace fs = std::filesystem;

TAssemblerRunner::TAssemblerRunner(QObject* parent) : QObject(parent) {}

TAssemblerRunner::~TAssemblerRunner() {
    // The link walk stops at its next name; its result is dropped unseen.
    linking_ = {};
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        // Waits at most three seconds for the killed process.
        process_->waitForFinished(3000);
    }
}

fs::path TAssemblerRunner::FindAssembler() {
    // A set but unusable QUORVEL_AVRA gives an empty path; it does not fall back to the PATH
    // search.
    if (const char* configured = std::getenv("QUORVEL_AVRA"); configured && *configured) {
        std::error_code error;
        const fs::path file = fs::absolute(configured, error);
        const bool runnable =
            !error && fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
        return runnable ? file : fs::path();
    }
    return FsPath(QStandardPaths::findExecutable(QStringLiteral("avra")));
}

void TAssemblerRunner::Start(const fs::path& assembler, const fs::path& sourceFile) {
    if (Running())
        return;
    assembler_ = assembler;
    source_ = sourceFile;
    output_.clear();
    cancelled_ = false;
    // Set before the thread exists, so Running is already true and a second Start returns at once.
    state_ = TState::Linking;
    // The lambda holds its own copy of the source path, so the thread never reads the members.
    linking_ = std::jthread([this, source = sourceFile](std::stop_token stop) {
        std::shared_ptr<TIncludeLinkFolder> links;
        try {
            links = std::make_shared<TIncludeLinkFolder>(
                source, IncludeFolders(source, kDeviceFolder), stop);
        } catch (const std::exception&) {
            // The run goes on without links; only wrongly cased includes fail.
        }
        // Handed to the window's thread; dropped there unseen when this
        // runner is gone by then.
        QMetaObject::invokeMethod(
            this, [this, links] { LinksMade(links); }, Qt::QueuedConnection);
    });
}

void TAssemblerRunner::LinksMade(std::shared_ptr<TIncludeLinkFolder> links) {
    // Only a run still in its linking step accepts the result; after Finish the state is Idle and
    // the result is dropped.
    if (state_ != TState::Linking)
        return;
    // The thread has already posted its result as its last act, so this join waits only for it to
    // return.
    linking_.join();
    links_ = std::move(links);
    // A cancel during linking ends the run here, without ever starting the process.
    if (cancelled_) {
        TAssemblerRun run;
        run.cancelled = true;
        Finish(std::move(run));
        return;
    }
    StartAssembler();
}

void TAssemblerRunner::StartAssembler() {
    state_ = TState::Assembling;
    const fs::path folder = source_.parent_path();
    QStringList arguments;
    // Gives, for example, "-I a -I b -I links source.asm", with the link folder after the real
    // include folders.
    for (const fs::path& includes : IncludeFolders(source_, kDeviceFolder))
        arguments << QStringLiteral("-I") << QtPath(includes);
    if (links_)
        arguments << QStringLiteral("-I") << QtPath(links_->Folder());
    // A name that starts with "-" would read as an option.
    const QString name = QtPath(source_.filename());
    // "-x.asm" is passed as "./-x.asm".
    arguments << (name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name);

    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(QtPath(folder));
    process_->setProcessChannelMode(QProcess::MergedChannels);
    connect(process_.get(), &QProcess::readyReadStandardOutput, this, [this] {
        const QByteArray bytes = process_->readAllStandardOutput();
        // Kept in full for parsing at the end; each chunk also goes to the pane as it arrives.
        output_ += bytes;
        emit OutputAdded(QString::fromLocal8Bit(bytes));
    });
    connect(process_.get(), &QProcess::finished, this, &TAssemblerRunner::ProcessEnded);
    connect(process_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here; a crash still emits finished, and ProcessEnded
        // handles that.
        if (error == QProcess::FailedToStart)
            StartFailed();
    });
    process_->start(QtPath(assembler_), arguments);
}

void TAssemblerRunner::Cancel() {
    if (!Running())
        return;
    // Set before the kill, so ProcessEnded marks the run as cancelled.
    cancelled_ = true;
    if (state_ == TState::Linking)
        linking_.request_stop(); // LinksMade ends the run
    else
        process_->kill();
}

void TAssemblerRunner::ProcessEnded(int exitCode, QProcess::ExitStatus status) {
    // Takes whatever was still buffered when finished arrived.
    output_ += process_->readAllStandardOutput();
    TAssemblerRun run;
    run.report = ParseAssemblerOutput(std::string_view(output_.constData(), output_.size()));
    for (TAssemblerMessage& message : run.report.messages)
        message.file = RealFile(message.file);
    run.cancelled = cancelled_;
    run.exitCode = exitCode;
    // A cancelled run never succeeds, even with exit code 0. The crash text is left out on cancel,
    // because a kill also ends as CrashExit.
    run.succeeded = !cancelled_ && status == QProcess::NormalExit && exitCode == 0;
    if (!cancelled_ && status == QProcess::CrashExit)
        run.failure = QStringLiteral("Der Assembler ist abgestürzt.");
    Finish(std::move(run));
}

void TAssemblerRunner::StartFailed() {
    TAssemblerRun run;
    run.failure =
        QStringLiteral("Der Assembler kann nicht gestartet werden: ") + process_->errorString();
    Finish(std::move(run));
}

void TAssemblerRunner::Finish(TAssemblerRun run) {
    if (process_) {
        // The process object may still be inside its own signal: it goes later.
        process_->disconnect(this);
        process_.release()->deleteLater();
    }
    links_.reset();
    state_ = TState::Idle;
    // Emitted after state_ is Idle, so a connected slot may start the next run at once.
    emit Finished(run);
}

fs::path TAssemblerRunner::RealFile(const fs::path& reported) const {
    // Maps a name in the link folder back to the real file, then makes it absolute: "inc/x.inc"
    // with the source in /p/src gives /p/src/inc/x.inc.
    const fs::path file = links_ ? links_->RealFile(reported) : reported;
    // The assembler names files relative to its working folder.
    return (source_.parent_path() / file).lexically_normal();
}

} // namespace quorvel
