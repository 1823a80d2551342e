#pragma once

#include <QWidget>
#include <vector>

namespace zorvi::app {

// Five bars that follow the voice: each 5 wide and its height times 22 high
// (at least 4), 1.5 apart, centred in the wave capsule.
class VoiceWave final : public QWidget {
    Q_OBJECT

public:
    explicit VoiceWave(std::vector<float> heights, QWidget* parent = nullptr);

    void setHeights(std::vector<float> heights);
    const std::vector<float>& heights() const { return m_heights; }
    // The bar's height in points for a fraction of the full bar.
    static double barHeight(float fraction);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<float> m_heights;
};

} // namespace zorvi::app
