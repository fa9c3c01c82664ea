#pragma once

#include <QString>

namespace quorvel {

/// The window that receives a new constant definition. The dialog knows the
/// main window only through this, so that it stays free of the application.
class TConstantTarget {
public:
    /// Appends the definition line for `name`, `value` and the number-base
    /// text `typeText` to the document.
    virtual void AppendConstant(const QString& name, const QString& value,
                                const QString& typeText) = 0;

protected:
    ~TConstantTarget() = default;
};

} // namespace quorvel
