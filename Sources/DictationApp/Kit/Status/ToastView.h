#pragma once

#include "Kit/Drawing/RoundedBox.h"
#include "SettingsStore/Toast.h"

class QAbstractButton;

namespace zorvi::app {

class KeyCaps;
class TextLabel;

// The transient message at the bottom of a page. The plain look shows the
// text and, when the toast can be undone, an "Undo" button; the confirmation
// look (`check`) shows a check mark, the text, and an optional hint line with
// key caps, and never an Undo button. The toast stays as long as its owner
// shows it. The widget keeps room around the card for its shadow.
class ToastView final : public RoundedBox {
    Q_OBJECT

public:
    explicit ToastView(Toast toast, QWidget* parent = nullptr);

    const Toast& toast() const { return m_toast; }
    QAbstractButton* undoButton() const { return m_undo; }
    KeyCaps* keyCaps() const { return m_keys; }
    TextLabel* hintLabel() const { return m_hint; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPlain();
    void buildConfirmation();
    void applyAppearance();

    Toast m_toast;
    QAbstractButton* m_undo {nullptr};
    KeyCaps* m_keys {nullptr};
    TextLabel* m_hint {nullptr};
};

} // namespace zorvi::app
