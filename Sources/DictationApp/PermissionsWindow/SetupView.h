#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "Onboarding/PermissionSetup.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Shortcuts/ShortcutSet.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

namespace zorvi::app {

class AppButton;
class PermissionChip;
class PermissionsRefresh;
class TextLabel;

// The three grants dictation needs, 560 × 520: for each a row with its
// reason and either the "Allowed" chip or the button that asks for it; below,
// the talk key to try and the done button, which waits for the rows that
// matter. It reads the rows afresh on every tick of its refresh counter and
// reports the clicks; it asks the desktop nothing itself.
class SetupView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize windowSize {560, 520};

    struct Inputs {
        // The rows as the desktop answers now.
        std::function<std::vector<PermissionRow>()> rows;
        // What the user holds to talk, which the hint names where the key
        // source hears it everywhere; elsewhere there is no hint.
        TalkKey talkKey;
        KeySource keys {KeySource::display};
        // The done button's title: "Done" in its own window, "Continue" in onboarding.
        K doneTitle {K::done};
    };

    SetupView(PermissionsRefresh* refresh, Lang lang, Inputs inputs, QWidget* parent = nullptr);

    const std::vector<PermissionRow>& shownRows() const { return m_shown; }
    // The chip or button of each row, in row order.
    QWidget* rowTrailing(Permission permission) const;
    TextLabel* rowReason(Permission permission) const;
    AppButton* doneButton() const { return m_done; }
    TextLabel* hint() const { return m_hint; }
    QList<QWidget*> keyCaps() const { return m_caps; }

    QSize sizeHint() const override { return windowSize; }

Q_SIGNALS:
    void requested(zorvi::Permission permission);
    void doneClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct RowWidgets {
        QWidget* tile {nullptr};
        TextLabel* reason {nullptr};
        QWidget* trailing {nullptr};
        QWidget* box {nullptr};
    };
    QWidget* makeRow(Permission permission);
    void read();
    void showRow(const PermissionRow& row);

    QPointer<PermissionsRefresh> m_refresh;
    Lang m_lang;
    Inputs m_inputs;
    std::vector<PermissionRow> m_shown;
    std::array<RowWidgets, 3> m_rows {};
    AppButton* m_done {nullptr};
    TextLabel* m_hint {nullptr};
    QList<QWidget*> m_caps;
    bool m_canFinish {false};
};

} // namespace zorvi::app
