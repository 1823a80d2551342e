#pragma once

#include "Interface/Lang.h"
#include "Models/VoiceCard.h"

#include <QWidget>
#include <functional>

namespace zorvi::app {

class AppButton;
class TextLabel;

// The "Your voice" tab in the layout its card chose: the grey outline while
// nothing has arrived, the ring of words still to dictate, the invitation to
// make a first profile, the update of an older one, the four facts of a
// ready profile, or why the profile needs the history on this device.
class VoiceTab final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> make;
        std::function<void()> share;
        std::function<void()> openDataPrivacy;
    };

    VoiceTab(const VoiceCard& card, Lang lang, Actions actions, QWidget* parent = nullptr);

    VoiceCard::Layout layout() const { return m_layout; }
    // Present in the layouts that have them.
    AppButton* makeButton() const { return m_make; }
    AppButton* shareButton() const { return m_share; }
    AppButton* openButton() const { return m_open; }
    TextLabel* problemLabel() const { return m_problem; }
    TextLabel* footLabel() const { return m_foot; }

private:
    void centred(const VoiceCard& card, Lang lang);
    void facts(const VoiceCard& card, Lang lang);
    QWidget* grid(const VoiceProfile& profile, Lang lang);
    AppButton* makeButtonFor(const VoiceCard& card);
    TextLabel* problemFor(const VoiceCard& card, Lang lang);

    VoiceCard::Layout m_layout;
    Actions m_actions;
    AppButton* m_make {nullptr};
    AppButton* m_share {nullptr};
    AppButton* m_open {nullptr};
    TextLabel* m_problem {nullptr};
    TextLabel* m_foot {nullptr};
};

} // namespace zorvi::app
