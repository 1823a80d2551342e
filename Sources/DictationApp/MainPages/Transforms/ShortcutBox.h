#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

namespace zorvi::app {

class PlainButton;
class ShortcutRecorder;

// The shortcut control of the transform editor: a box that shows the chord's
// caps (always left to right), "None", or "Press keys…" while recording, with
// the application's shortcut recorder behind it, and a remove button beside it
// while a chord is set and nothing is being recorded.
class ShortcutBox final : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString label;
        QString pressKeys;
        QString none;
        QString remove;
    };

    ShortcutBox(QStringList caps, bool recording, Texts texts, QWidget* parent = nullptr);

    PlainButton* box() const { return m_box; }
    // None while recording or without a chord.
    PlainButton* removeButton() const { return m_remove; }
    ShortcutRecorder* recorder() const { return m_recorder; }
    bool recording() const { return m_recording; }

Q_SIGNALS:
    void boxClicked();
    void removeClicked();

private:
    bool m_recording;
    PlainButton* m_box;
    PlainButton* m_remove {nullptr};
    ShortcutRecorder* m_recorder;
};

} // namespace zorvi::app
