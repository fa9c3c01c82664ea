#pragma once

#include <QAccessibleWidget>

namespace quorvel {

class TSourceEdit;

/// Registers the editor's accessible interface with Qt (once per program), so
/// that screen readers and UI automation see the document's text and caret.
void InstallSourceEditAccessibility();

/// The editor as an accessible editable text.
class TSourceEditAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TSourceEditAccessible(TSourceEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TSourceEdit& Edit() const;
};

} // namespace quorvel
