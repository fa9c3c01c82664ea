#include "assembler_runner.h"

#include "assembly/include_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

namespace quorvel {

const QString TAssemblerRunner::kDeviceFolder = QStringLiteral("/usr/share/avra");

namespace {

std::filesystem::path FsPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

} // namespace

TAssemblerRunner::TAssemblerRunner(QObject* parent) : QObject(parent) {}

TAssemblerRunner::~TAssemblerRunner() {
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(3000);
    }
}

QString TAssemblerRunner::FindAssembler() {
    const QString configured = qEnvironmentVariable("QUORVEL_AVRA");
    if (!configured.isEmpty()) {
        const QFileInfo file(configured);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(QStringLiteral("avra"));
}

void TAssemblerRunner::Start(const QString& assembler, const QString& sourceFile) {
    if (Running())
        return;
    const QFileInfo source(sourceFile);
    folder_ = source.absolutePath();
    output_.clear();
    cancelled_ = false;
    try {
        links_ = std::make_unique<TIncludeLinkFolder>(
            FsPath(source.absoluteFilePath()),
            std::vector<std::filesystem::path>{FsPath(folder_), FsPath(kDeviceFolder)});
    } catch (const std::exception&) {
        links_.reset(); // the run goes on; only wrongly cased includes then fail
    }

    QStringList arguments{QStringLiteral("-I"), folder_, QStringLiteral("-I"), kDeviceFolder};
    if (links_)
        arguments << QStringLiteral("-I") << QFile::decodeName(links_->Folder().c_str());
    // A name that starts with "-" would read as an option.
    const QString name = source.fileName();
    arguments << (name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name);

    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(folder_);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    connect(process_.get(), &QProcess::readyReadStandardOutput, this, [this] {
        const QByteArray bytes = process_->readAllStandardOutput();
        output_ += bytes;
        emit OutputAdded(QString::fromLocal8Bit(bytes));
    });
    connect(process_.get(), &QProcess::finished, this, &TAssemblerRunner::ProcessEnded);
    connect(process_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            StartFailed();
    });
    process_->start(assembler, arguments);
}

void TAssemblerRunner::Cancel() {
    if (!Running())
        return;
    cancelled_ = true;
    process_->kill();
}

void TAssemblerRunner::ProcessEnded(int exitCode, QProcess::ExitStatus status) {
    output_ += process_->readAllStandardOutput();
    TAssemblerRun run;
    run.report = ParseAssemblerOutput(std::string_view(output_.constData(), output_.size()));
    for (TAssemblerMessage& message : run.report.messages)
        message.file = QFile::encodeName(AbsoluteFile(message.file)).toStdString();
    run.cancelled = cancelled_;
    run.exitCode = exitCode;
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
    // The process object may still be inside its own signal: it goes later.
    process_->disconnect(this);
    process_.release()->deleteLater();
    links_.reset();
    emit Finished(run);
}

QString TAssemblerRunner::AbsoluteFile(const std::string& reported) const {
    std::filesystem::path file(reported);
    if (links_)
        file = links_->RealFile(file);
    const QString name = QFile::decodeName(file.c_str());
    return QDir::cleanPath(QDir(folder_).absoluteFilePath(name));
}

} // namespace quorvel
