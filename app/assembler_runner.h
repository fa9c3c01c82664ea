#pragma once

#include "assembly/assembler_output.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>

namespace quorvel {

class TIncludeLinkFolder;

/// How a run of the assembler ended.
struct TAssemblerRun {
    /// Errors and warnings, their files as absolute paths of the real files.
    TAssemblerReport report;
    bool succeeded = false;
    bool cancelled = false;
    int exitCode = 0;
    /// Why the assembler did not run or crashed; empty otherwise.
    QString failure;
};

/// Runs the assembler on a source file as a child process, without blocking:
/// in the file's folder, with that folder, the assembler's device folder and
/// a folder of case-corrected include links as include folders.
class TAssemblerRunner : public QObject {
    Q_OBJECT
public:
    /// The folder where the assembler's package keeps its device include files.
    static const QString kDeviceFolder;

    explicit TAssemblerRunner(QObject* parent = nullptr);
    ~TAssemblerRunner() override;

    /// The assembler program: the one QUORVEL_AVRA names when it is set,
    /// otherwise avra on the PATH; empty when there is none.
    static QString FindAssembler();

    bool Running() const { return process_ != nullptr; }
    /// Starts `assembler` on `sourceFile`; `Finished` tells the end. Does
    /// nothing while a run is going on.
    void Start(const QString& assembler, const QString& sourceFile);
    /// Ends the run; `Finished` follows with `cancelled` set.
    void Cancel();

signals:
    /// Output arrived (standard output and errors as they come).
    void OutputAdded(const QString& text);
    void Finished(const quorvel::TAssemblerRun& run);

private:
    void ProcessEnded(int exitCode, QProcess::ExitStatus status);
    void StartFailed();
    void Finish(TAssemblerRun run);
    QString AbsoluteFile(const std::string& reported) const;

    std::unique_ptr<QProcess> process_;
    std::unique_ptr<TIncludeLinkFolder> links_;
    QString folder_;
    QByteArray output_;
    bool cancelled_ = false;
};

} // namespace quorvel
