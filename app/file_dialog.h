#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace quorvel {

/// One of the window's two file dialogs. Its settings, and the folder, size
/// and history the user left it with, live as long as the window; the dialog
/// itself is built when it is shown and taken down when it closes. A built
/// file dialog watches every folder it has listed, so a hidden one would keep
/// waking the program whenever something changes there; and building both
/// at start-up would cost the start more than the rest of the window.
class TFileDialog : public QObject {
public:
    TFileDialog(QWidget& parent, const QString& objectName);

    void setAcceptMode(QFileDialog::AcceptMode mode) { acceptMode_ = mode; }
    QFileDialog::AcceptMode acceptMode() const { return acceptMode_; }
    void setFileMode(QFileDialog::FileMode mode) { fileMode_ = mode; }
    QFileDialog::FileMode fileMode() const { return fileMode_; }
    void setDefaultSuffix(const QString& suffix) { defaultSuffix_ = suffix; }
    const QString& defaultSuffix() const { return defaultSuffix_; }
    void setOption(QFileDialog::Option option, bool on = true) { options_.setFlag(option, on); }
    bool testOption(QFileDialog::Option option) const { return options_.testFlag(option); }
    void setSizeGripEnabled(bool enabled) { sizeGripEnabled_ = enabled; }
    bool isSizeGripEnabled() const { return sizeGripEnabled_; }
    void setNameFilters(const QStringList& filters);
    const QStringList& nameFilters() const { return nameFilters_; }
    void selectNameFilter(const QString& filter) { selectedNameFilter_ = filter; }
    const QString& selectedNameFilter() const { return selectedNameFilter_; }
    /// The folder the dialog shows when it is shown next.
    void setDirectory(const QString& folder) { folder_ = folder; }

    /// Shows the dialog modally: QDialog::Accepted or QDialog::Rejected.
    int exec();
    /// The files chosen when the dialog was last accepted.
    const QStringList& selectedFiles() const { return selectedFiles_; }

private:
    void Configure(QFileDialog& dialog) const;
    void Remember(const QFileDialog& dialog, int result);

    QWidget& parent_;
    QFileDialog::AcceptMode acceptMode_ = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode_ = QFileDialog::AnyFile;
    QFileDialog::Options options_;
    QString defaultSuffix_;
    bool sizeGripEnabled_ = false;
    QStringList nameFilters_;
    QString selectedNameFilter_;

    // What the user left the last shown dialog with; empty before the first.
    QByteArray state_;
    QByteArray geometry_;
    QString folder_;
    QStringList selectedFiles_;
};

} // namespace quorvel
