#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace zorvi::app {

class TextLabel;

// The heading of a page section: a title with an optional helper line below,
// and an optional figure at the trailing end, on the title's baseline.
class SectionHeader final : public QWidget {
    Q_OBJECT

public:
    SectionHeader(QString title, std::optional<QString> helper = {}, std::optional<QString> trailing = {},
        QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* helperLabel() const { return m_helper; }
    TextLabel* trailingLabel() const { return m_trailing; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void alignBaselines();

    TextLabel* m_title;
    TextLabel* m_helper {nullptr};
    TextLabel* m_trailing {nullptr};
    QVBoxLayout* m_trailingColumn {nullptr};
};

} // namespace zorvi::app
