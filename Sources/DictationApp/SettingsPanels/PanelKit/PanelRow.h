#pragma once

#include "Kit/Text/FontWeight.h"
#include "Kit/Theme/ColourRole.h"

#include <QWidget>
#include <optional>

namespace zorvi::app {

class CreatorTagPreview;
class TextLabel;

// A settings row: the title (with an optional creator tag after it) over an
// optional explanation, and a trailing control. At least 46 high; every row
// but the group's last draws a 1 px divider along its bottom edge.
class PanelRow final : public QWidget {
    Q_OBJECT

public:
    struct Spec {
        QString title;
        std::optional<QString> sub {};
        std::optional<ColourRole> subColour {};
        std::optional<ColourRole> titleColour {};
        FontWeight titleWeight {FontWeight::regular};
        std::optional<QString> tag {};
        bool last {false};
        // With an explanation: the control lines up with the title's first line.
        bool alignTop {false};
    };

    PanelRow(Spec spec, QWidget* trailing, QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subLabel() const { return m_sub; }
    CreatorTagPreview* tag() const { return m_tag; }
    QWidget* trailing() const { return m_trailing; }
    bool isLast() const { return m_last; }
    bool isTopAligned() const { return m_topAligned; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_title;
    TextLabel* m_sub {nullptr};
    CreatorTagPreview* m_tag {nullptr};
    QWidget* m_trailing;
    bool m_last;
    bool m_topAligned;
};

} // namespace zorvi::app
