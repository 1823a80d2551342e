#pragma once

#include <QList>
#include <QWidget>
#include <optional>

namespace zorvi::app {

class SettingsCard;
class TextLabel;

// A titled group of rows drawn as one card; without a heading the card stands alone.
class PanelGroup final : public QWidget {
    Q_OBJECT

public:
    PanelGroup(std::optional<QString> heading, const QList<QWidget*>& rows, QWidget* parent = nullptr);

    TextLabel* heading() const { return m_heading; }
    SettingsCard* card() const { return m_card; }

private:
    TextLabel* m_heading {nullptr};
    SettingsCard* m_card;
};

} // namespace zorvi::app
