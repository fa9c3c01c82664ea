#include "file_dialog.h"

#include <QFileInfo>
#include <QWidget>

#include <memory>

namespace quorvel {

TFileDialog::TFileDialog(QWidget& parent, const QString& objectName)
    : QObject(&parent), parent_(parent) {
    setObjectName(objectName);
}

void TFileDialog::setNameFilters(const QStringList& filters) {
    nameFilters_ = filters;
    selectedNameFilter_ = filters.value(0);
}

int TFileDialog::exec() {
    // Owned here, not by the parent alone: it must be gone, and its folder
    // watching with it, as soon as it closes.
    const auto dialog = std::make_unique<QFileDialog>(&parent_);
    Configure(*dialog);
    const int result = dialog->exec();
    Remember(*dialog, result);
    return result;
}

void TFileDialog::Configure(QFileDialog& dialog) const {
    dialog.setObjectName(objectName());
    dialog.setAcceptMode(acceptMode_);
    dialog.setFileMode(fileMode_);
    dialog.setOptions(options_);
    dialog.setDefaultSuffix(defaultSuffix_);
    dialog.setSizeGripEnabled(sizeGripEnabled_);
    dialog.setNameFilters(nameFilters_);
    dialog.selectNameFilter(selectedNameFilter_);
    if (!state_.isEmpty()) {
        dialog.restoreState(state_);
        dialog.restoreGeometry(geometry_);
    }
    if (!folder_.isEmpty())
        dialog.setDirectory(folder_);
}

void TFileDialog::Remember(const QFileDialog& dialog, int result) {
    state_ = dialog.saveState();
    geometry_ = dialog.saveGeometry();
    folder_ = dialog.directory().absolutePath();
    selectedNameFilter_ = dialog.selectedNameFilter();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    selectedFiles_ = dialog.selectedFiles();
    // A name typed with its full path leaves the listing where it was; the
    // next time, the dialog starts beside the file chosen.
    folder_ = QFileInfo(selectedFiles_.front()).absolutePath();
}

} // namespace quorvel
