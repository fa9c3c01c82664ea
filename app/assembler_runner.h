#pragma once

#include "assembly/assembler_output.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <filesystem>
#include <memory>
#include <thread>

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
/// in the file's folder, with the include folders in the assembler's order
/// (IncludeFolders) and a folder of case-corrected include links after them.
/// The links are made on a thread of their own first, since a source may
/// include thousands of names; "Abbrechen" ends that step as it ends the
/// assembler.
class TAssemblerRunner : public QObject {
    Q_OBJECT
public:
    explicit TAssemblerRunner(QObject* parent = nullptr);
    ~TAssemblerRunner() override;

    /// The assembler program: the one QUORVEL_AVRA names when it is set,
    /// otherwise avra on the PATH; empty when there is none.
    static std::filesystem::path FindAssembler();

    /// From the start of a run until `Finished`.
    bool Running() const { return state_ != TState::Idle; }
    /// Starts `assembler` on `sourceFile` (an absolute path); `Finished`
    /// tells the end. Does nothing while a run is going on.
    void Start(const std::filesystem::path& assembler, const std::filesystem::path& sourceFile);
    /// Ends the run; `Finished` follows with `cancelled` set.
    void Cancel();

signals:
    /// Output arrived (standard output and errors as they come).
    void OutputAdded(const QString& text);
    void Finished(const quorvel::TAssemblerRun& run);

private:
    enum class TState { Idle, Linking, Assembling };

    void LinksMade(std::shared_ptr<TIncludeLinkFolder> links);
    void StartAssembler();
    void ProcessEnded(int exitCode, QProcess::ExitStatus status);
    void StartFailed();
    void Finish(TAssemblerRun run);
    std::filesystem::path RealFile(const std::filesystem::path& reported) const;

    TState state_ = TState::Idle;
    std::jthread linking_;
    std::unique_ptr<QProcess> process_;
    std::shared_ptr<TIncludeLinkFolder> links_;
    std::filesystem::path assembler_;
    std::filesystem::path source_;
    QByteArray output_;
    bool cancelled_ = false;
};

} // namespace quorvel
