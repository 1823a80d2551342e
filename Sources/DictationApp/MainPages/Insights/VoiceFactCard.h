#pragma once

#include <QString>
#include <QWidget>

namespace zorvi::app {

// One fact of the voice profile: its title over the value as the service
// wrote it, at least 150 tall, on a rounded card; the first fact (the
// archetype) is highlighted in the accent's soft colours.
class VoiceFactCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumHeight = 150;

    VoiceFactCard(QString title, QString value, bool first, QWidget* parent = nullptr);

    bool isFirst() const { return m_first; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_first;
};

} // namespace zorvi::app
