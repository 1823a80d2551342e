#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>
#include <vector>

namespace zorvi {
class ShareRequest;
}

namespace zorvi::app {

class ShareCardView;

// The row of cards of the share sheet: the window of cards around the
// selected one, that one at 260 points and the others small and faded. A tap
// selects a card; a sideways drag moves the selection by one.
class ShareStripView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double selectedSide = 260;
    static constexpr double otherSide = 105;
    static constexpr double otherOpacity = 0.6;
    static constexpr int spacing = 12;
    // A press that moves less than this is a tap, not a drag.
    static constexpr double dragStart = 20;

    explicit ShareStripView(std::shared_ptr<ShareRequest> model, QWidget* parent = nullptr);

    // Builds the cards again from the model's selection, painted light or dark.
    void refresh(bool dark);
    // The cards shown, in the order of the deck.
    const std::vector<ShareCardView*>& cards() const { return m_cards; }
    // The deck position of each shown card.
    const std::vector<int>& positions() const { return m_positions; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();

    std::shared_ptr<ShareRequest> m_model;
    std::vector<ShareCardView*> m_cards;
    std::vector<int> m_positions;
    QPointF m_pressedAt;
    bool m_pressed {false};
};

} // namespace zorvi::app
