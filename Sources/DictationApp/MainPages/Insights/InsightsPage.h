#pragma once

#include "Interface/Lang.h"
#include "Kit/PageKit/RebuildingView.h"
#include "VoiceProfile/VoiceGenerateResult.h"

#include <QPointer>
#include <cstdint>
#include <optional>

namespace zorvi::app {

class PageTemplate;
class InsightsPageObject;
class UsageCards;
class VoiceTab;

// The main window's insights page: the title, a "Share" button while there
// is a card to share, the two tabs, and the usage cards or the voice tab of
// the store's insights page model. It holds no data: every change of the
// model builds the page again from the model's record, except a change of
// the kind under the pointer, which only the kinds chart follows. Coming on
// screen asks the model for fresh figures.
class InsightsPage final : public RebuildingView {
    Q_OBJECT

public:
    explicit InsightsPage(InsightsPageObject& page, QWidget* parent = nullptr);

    PageTemplate* pageTemplate() const;
    // The tab shown; the other is none.
    UsageCards* usageCards() const;
    VoiceTab* voiceTab() const;

protected:
    QWidget* build() override;
    bool upToDate() const override { return drawn() == m_drawn; }
    void showEvent(QShowEvent* event) override;

private:
    struct Drawn {
        std::int64_t revision {0};
        int tab {0};
        bool generating {false};
        std::optional<VoiceGenerateResult> problem {};
        Lang lang {Lang::en};
        bool operator==(const Drawn&) const = default;
    };

    Drawn drawn() const;
    void modelChanged();

    InsightsPageObject& m_page;
    QPointer<PageTemplate> m_template;
    QPointer<UsageCards> m_usage;
    QPointer<VoiceTab> m_voice;
    Drawn m_drawn;
};

} // namespace zorvi::app
