#pragma once

#include "Kit/Drawing/RoundedBox.h"

#include <QString>
#include <functional>
#include <optional>

namespace zorvi::app {

class AppButton;
class SymbolView;
class TextLabel;

// A one-line bar with a message, a warning triangle for the `warning` tone and
// at most one action button, shown only when both its title and its action are
// given.
class NoticeBar final : public RoundedBox {
    Q_OBJECT

public:
    enum class Tone { neutral, warning };

    NoticeBar(QString text, Tone tone, std::optional<QString> actionTitle = {}, std::function<void()> action = {},
        QWidget* parent = nullptr);

    AppButton* button() const { return m_button; }
    SymbolView* symbol() const { return m_symbol; }
    TextLabel* label() const { return m_label; }

private:
    SymbolView* m_symbol {nullptr};
    TextLabel* m_label {nullptr};
    AppButton* m_button {nullptr};
};

} // namespace zorvi::app
