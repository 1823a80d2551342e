#pragma once

#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace zorvi {
struct ViewChanges;
}

namespace zorvi::app {

class ViewChangesModel;

// The content of the View Changes window: the header with what produced the
// text, then the running rewrite, the two texts side by side (stacked when
// narrow, in a part that scrolls) with the word diff, the "looks good"
// message or the failure, and the footer of actions. It keeps nothing of its
// own: everything comes from the model, and every press goes back to it.
// Rebuilt when the model changes.
class ViewChangesView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 460;
    // Narrower than this, the footer's text buttons go below its icons.
    static constexpr double footerStackedBelow = 480;
    static constexpr int sideMargin = 22;

    explicit ViewChangesView(ViewChangesModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    // The part in the window's side margins.
    QWidget* inset(QWidget* part);
    // Stacked columns, the note and the chips in one scrolled part.
    QWidget* scrolledMiddle(const ViewChanges& changes);
    QWidget* header();
    QWidget* middle();
    QWidget* columns(const ViewChanges& changes);
    QWidget* column(const QString& title, const ViewChanges& changes, bool rewritten);
    QWidget* checkNote(const ViewChanges& changes);
    QWidget* chips();
    QWidget* looksGood(const ViewChanges& changes);
    QWidget* working();
    QWidget* failed();
    QWidget* footer();

    ViewChangesModel& m_model;
    QWidget* m_content {nullptr};
};

} // namespace zorvi::app
