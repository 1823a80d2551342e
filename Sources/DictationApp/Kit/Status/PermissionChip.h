#pragma once

#include "Kit/Drawing/RoundedBox.h"

#include <QString>

namespace zorvi::app {

class SymbolView;
class TextLabel;

// A small chip that tells whether a desktop permission is granted: a check
// mark on green, or a warning triangle on amber.
class PermissionChip final : public RoundedBox {
    Q_OBJECT

public:
    PermissionChip(QString title, bool allowed, QWidget* parent = nullptr);

    void setAllowed(bool allowed);
    bool allowed() const { return m_allowed; }
    SymbolView* symbol() const { return m_symbol; }
    TextLabel* label() const { return m_label; }

private:
    bool m_allowed;
    SymbolView* m_symbol;
    TextLabel* m_label;
};

} // namespace zorvi::app
