#pragma once

#include <filesystem>

class QWidget;

namespace quorvel {

class TSourceEdit;

/// "&Drucken": the system's print dialog, then the editor's document printed
/// as the editor paints it, with `file` (or "Unbenannt") in the header.
/// Printing to a PDF file goes through a temporary file that replaces the
/// target only when complete. A long document shows its progress and can be
/// cancelled; a cancelled print leaves no file behind. Throws
/// std::runtime_error when the output cannot be written.
void PrintDocument(QWidget& parent, const TSourceEdit& editor, const std::filesystem::path& file);

} // namespace quorvel
