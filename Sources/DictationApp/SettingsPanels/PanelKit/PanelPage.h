#pragma once

#include <QWidget>

namespace zorvi::app {

class PanelHeader;

// A settings panel: its header (no back link, no action), the content, and
// room of at least 24 below that keeps everything at the top.
class PanelPage final : public QWidget {
    Q_OBJECT

public:
    PanelPage(QString title, QWidget* content, QWidget* parent = nullptr);

    PanelHeader* header() const { return m_header; }
    QWidget* content() const { return m_content; }

private:
    PanelHeader* m_header;
    QWidget* m_content;
};

} // namespace zorvi::app
