#pragma once

#include <QWidget>

class QVBoxLayout;

namespace zorvi::app {

// A page or panel that draws everything it shows from its model: a change of
// the model builds the content again. The old content is hidden and goes once
// the event that changed the model is over, so a control may change the model
// from its own click or key, and nothing (the accessibility bridge included)
// meets a freed widget. While hidden the view only notes that it is out of
// date and builds when it shows.
class RebuildingView : public QWidget {
    Q_OBJECT

public:
    explicit RebuildingView(QWidget* parent = nullptr);

    // The content as last built.
    QWidget* content() const { return m_content; }
    // Builds now.
    void rebuild();
    // Builds once the current event is over; the changes of one event build once.
    void rebuildSoon();

protected:
    virtual QWidget* build() = 0;
    // Once the built content has taken the old one's place.
    virtual void replaced() { }
    // Whether the content still shows what the model holds: a build asked for
    // with rebuildSoon() is then left out.
    virtual bool upToDate() const { return false; }
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_column;
    QWidget* m_content {nullptr};
    bool m_stale {false};
    bool m_queued {false};
};

} // namespace zorvi::app
