#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;

namespace zorvi::app {

class SymbolView;
class TextLabel;

// The heading of a settings panel or sub-panel: an optional back link above
// the title, and an optional small text action at the trailing end of the
// title line. The back chevron is chosen per language (pointing right in
// Arabic, left in English) and drawn as it is, never mirrored again.
class PanelHeader final : public QWidget {
    Q_OBJECT

public:
    struct Link {
        QString title;
        std::function<void()> action;
    };

    PanelHeader(
        QString title, std::optional<Link> back = {}, std::optional<Link> action = {}, QWidget* parent = nullptr);

    QAbstractButton* backButton() const { return m_back; }
    SymbolView* backChevron() const { return m_chevron; }
    TextLabel* backLabel() const { return m_backLabel; }
    TextLabel* titleLabel() const { return m_title; }
    QAbstractButton* actionButton() const { return m_action; }

private:
    QAbstractButton* m_back {nullptr};
    SymbolView* m_chevron {nullptr};
    TextLabel* m_backLabel {nullptr};
    TextLabel* m_title {nullptr};
    QAbstractButton* m_action {nullptr};
};

} // namespace zorvi::app
