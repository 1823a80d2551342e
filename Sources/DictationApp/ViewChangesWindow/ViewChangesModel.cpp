/*
 * Holds what the window shows and decides which of the user's actions go out. A setter given an
 * equal value does nothing; otherwise it stores the value and emits changed(), so a listener
 * redraws only for real changes. Actions pass through act(), which asks passes() and then calls
 * onAction, and the model changes no state of its own for them.
 */
#include "ViewChangesWindow/ViewChangesModel.h"

#include "Text/BidiText.h"

#include "Interface/L10n.h"

namespace zorvi::app {

ViewChangesModel::ViewChangesModel(QObject* parent)
    : QObject(parent)
{ }

void ViewChangesModel::setState(ViewChangesState state)
{
    if (state == m_state)
        return;
    // A new state leaves m_feedback as it was, so clearing an old verdict is up to the caller.
    m_state = std::move(state);
    Q_EMIT changed();
}

void ViewChangesModel::setLang(Lang lang)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    Q_EMIT changed();
}

void ViewChangesModel::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT changed();
}

void ViewChangesModel::setFeedback(std::optional<bool> feedback)
{
    if (feedback == m_feedback)
        return;
    m_feedback = feedback;
    Q_EMIT changed();
}

void ViewChangesModel::pressGood()
{
    // An empty optional equals neither true nor false: from no verdict or from bad this sets true,
    // and from true it clears.
    setFeedback(m_feedback == true ? std::nullopt : std::optional(true));
}

void ViewChangesModel::pressBad()
{
    setFeedback(m_feedback == false ? std::nullopt : std::optional(false));
}

const ViewChanges* ViewChangesModel::result() const
{
    const auto* ready = std::get_if<ViewChangesState::Ready>(&m_state.value);
    return ready != nullptr ? &ready->changes : nullptr;
}

bool ViewChangesModel::passes(const ViewChangesAction& action, const ViewChangesState& state)
{
    const auto* ready = std::get_if<ViewChangesState::Ready>(&state.value);
    const bool failed = std::holds_alternative<ViewChangesState::Failed>(state.value);
    const bool hidden = std::holds_alternative<ViewChangesState::Hidden>(state.value);
    // One overload for each action type: std::visit will not compile for an action added to the
    // variant without a rule here.
    struct Rule {
        const ViewChangesState::Ready* ready;
        bool failed;
        bool hidden;
        bool operator()(const ViewChangesAction::Accept&) const { return ready && ready->changes.canAccept(); }
        bool operator()(const ViewChangesAction::Undo&) const { return ready != nullptr; }
        bool operator()(const ViewChangesAction::Copy&) const { return ready != nullptr; }
        bool operator()(const ViewChangesAction::Retry&) const { return ready != nullptr || failed; }
        bool operator()(const ViewChangesAction::Transform&) const { return ready != nullptr || failed; }
        bool operator()(const ViewChangesAction::Close&) const { return !hidden; }
    };
    return std::visit(Rule {ready, failed, hidden}, action.value);
}

void ViewChangesModel::act(const ViewChangesAction& action)
{
    if (passes(action, m_state) && onAction)
        onAction(action);
}

void ViewChangesModel::configure()
{
    if (onConfigure)
        onConfigure();
}

std::string ViewChangesModel::badge(const ViewChanges::Origin& origin) const
{
    if (std::holds_alternative<ViewChanges::Origin::Command>(origin.value))
        return std::string(L10n::t(K::vcCommandBadge, m_lang));
    const std::string& id = std::get<ViewChanges::Origin::Transform>(origin.value).id;
    if (id == "list")
        return std::string(L10n::t(K::againList, m_lang));
    // With transformName emptied, the raw id is shown instead of calling an empty function, which
    // would throw.
    return transformName ? transformName(id) : id;
}

std::string ViewChangesModel::goodLine(const ViewChanges::Origin& origin) const
{
    const auto* transform = std::get_if<ViewChanges::Origin::Transform>(&origin.value);
    if (transform == nullptr)
        return std::string(L10n::t(K::vcGoodCommand, m_lang));
    // The badge is isolated so that a name in the other writing direction does not upset the order
    // of the sentence around it.
    const std::string name = transform->id == "polish" && m_lang == Lang::ar
        ? std::string(L10n::t(K::vcPolishInSentence, m_lang))
        : BidiText::isolate(badge(origin));
    return L10n::format(L10n::t(K::vcGoodLine, m_lang), name);
}

} // namespace zorvi::app
