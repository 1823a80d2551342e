#pragma once

#include "Kit/Status/EmptyExample.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace zorvi::app {

class AppButton;
class SymbolView;

// What a list shows when it holds nothing: an illustration of what the list is
// for, a title, an explanation and, when both a title and an action are given,
// one button. It fills the space it is given, a little above the middle.
class EmptyState final : public QWidget {
    Q_OBJECT

public:
    struct Content {
        QString title;
        QString message;
        std::optional<QString> button {};
        // The design symbol shown in the button ("plus").
        std::string icon {};
        EmptyExample example {};
    };

    explicit EmptyState(Content content, std::function<void()> action = {}, QWidget* parent = nullptr);

    AppButton* button() const { return m_button; }
    // The illustration's arrow; none without an example.
    SymbolView* arrow() const { return m_arrow; }
    QWidget* illustration() const { return m_illustration; }

private:
    QWidget* makeIllustration(const EmptyExample& example);

    AppButton* m_button {nullptr};
    SymbolView* m_arrow {nullptr};
    QWidget* m_illustration {nullptr};
};

} // namespace zorvi::app
