#pragma once

#include "Interface/Lang.h"
#include "ShareCards/ShareCardTag.h"
#include "Support/Clock.h"

#include <QObject>

namespace zorvi {
class InsightsPageModel;
}

namespace zorvi::app {

class SettingsStoreObject;

// What the insights page sees of the application: the store's insights page
// model, the store's language and date, and the two ways out of the page (the
// share sheet over the figures of the moment, the data and privacy panel).
// `changed` follows the insights model, `langChanged` the interface language.
class InsightsPageObject final : public QObject {
    Q_OBJECT

public:
    explicit InsightsPageObject(SettingsStoreObject& store, QObject* parent = nullptr);

    InsightsPageModel& model() const;
    Lang lang() const;
    TimePoint now() const;

    // Opens the share sheet over the current figures at the first card of `start`.
    void share(ShareCardTag start);
    void openDataPrivacy();

Q_SIGNALS:
    void changed();
    void langChanged();

private:
    SettingsStoreObject& m_store;
};

} // namespace zorvi::app
