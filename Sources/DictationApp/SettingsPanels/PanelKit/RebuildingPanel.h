#pragma once

#include <QWidget>

class QVBoxLayout;

namespace zorvi::app {

// A panel that draws everything it shows from its model: every change of the
// model builds the content again (the old one goes once the event that
// changed it is over, so a control may change the model from its own click).
// While hidden it only notes that it is out of date.
class RebuildingPanel : public QWidget {
    Q_OBJECT

public:
    explicit RebuildingPanel(QWidget* parent = nullptr);

    // The content as last built.
    QWidget* content() const { return m_content; }
    void rebuild();

protected:
    virtual QWidget* build() = 0;
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_column;
    QWidget* m_content {nullptr};
    bool m_stale {false};
};

} // namespace zorvi::app
