#pragma once

#include "Interface/Lang.h"
#include "ViewChanges/ViewChangesAction.h"
#include "ViewChanges/ViewChangesState.h"

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi::app {

// What the View Changes window shows and the one door for the user's
// choices: every button, chip and key hands its action to `act`, which
// drops what makes no sense in the current state.
class ViewChangesModel final : public QObject {
    Q_OBJECT

public:
    explicit ViewChangesModel(QObject* parent = nullptr);

    const ViewChangesState& state() const { return m_state; }
    void setState(ViewChangesState state);
    Lang lang() const { return m_lang; }
    void setLang(Lang lang);
    // The panel's width; the view lays itself out for it.
    double width() const { return m_width; }
    void setWidth(double width);
    // The user's verdict on the shown result: true good, false bad, none not given.
    std::optional<bool> feedback() const { return m_feedback; }
    void setFeedback(std::optional<bool> feedback);
    // The good-result button: a second press takes the verdict back.
    void pressGood();
    void pressBad();

    // False keeps the working dots still, for images.
    bool animate {true};
    // A transform's display name by its id.
    std::function<std::string(std::string_view)> transformName {[](std::string_view id) { return std::string(id); }};
    std::function<void(const ViewChangesAction&)> onAction {};
    std::function<void()> onConfigure {};

    void act(const ViewChangesAction& action);
    void configure();
    // Whether an action makes sense in a state.
    static bool passes(const ViewChangesAction& action, const ViewChangesState& state);

    // The header badge: what produced the text.
    std::string badge(const ViewChanges::Origin& origin) const;
    // The line under "looks good": what had nothing to change. In an Arabic
    // sentence polish goes by its noun, not by its badge.
    std::string goodLine(const ViewChanges::Origin& origin) const;
    // The ready result, when the state is ready.
    const ViewChanges* result() const;

Q_SIGNALS:
    void changed();

private:
    ViewChangesState m_state {};
    Lang m_lang {Lang::en};
    double m_width {620};
    std::optional<bool> m_feedback {};
};

} // namespace zorvi::app
