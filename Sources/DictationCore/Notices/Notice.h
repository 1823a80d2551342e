#pragma once

#include "Audio/UISound.h"
#include "Milestones/Milestone.h"
#include "Notices/NoticeAction.h"
#include "Notices/NoticeKind.h"
#include "ProfileImport/ImportCounts.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvi {

// Something the system tells the user on the floating indicator. A pure value:
// its wording comes from the string table, its caps from the policy it is offered
// under. Two notices are equal when they are the same case with equal payloads.
class Notice {
public:
    // The cases without payload convert implicitly: `Notice notice = NoticeKind::cancelled;`.
    // A case with payload made this way carries an empty one; use the makers below.
    Notice(NoticeKind kind);

    static Notice micProblem(std::string detail) { return {NoticeKind::micProblem, std::move(detail)}; }
    static Notice server(std::string message) { return {NoticeKind::server, std::move(message)}; }
    static Notice learningWorks(std::string app) { return {NoticeKind::learningWorks, std::move(app)}; }
    static Notice learningUnavailable(std::string app) { return {NoticeKind::learningUnavailable, std::move(app)}; }
    static Notice switchingWorks(std::string app) { return {NoticeKind::switchingWorks, std::move(app)}; }
    static Notice switchingCopyOnly(std::string app) { return {NoticeKind::switchingCopyOnly, std::move(app)}; }
    static Notice loginChangeFailed(std::string detail) { return {NoticeKind::loginChangeFailed, std::move(detail)}; }
    static Notice profileImported(ImportCounts counts) { return {NoticeKind::profileImported, counts}; }
    static Notice dontTap(std::string shortcut) { return {NoticeKind::dontTap, std::move(shortcut)}; }
    static Notice switchMicrophone(std::string name) { return {NoticeKind::switchMicrophone, std::move(name)}; }
    // `keys`: the keys that paste the copied text in the application, as the
    // user presses them; empty where no key pastes there. Made from the kind
    // alone, the notice names Ctrl+V.
    static Notice copiedPressKeys(std::string keys) { return {NoticeKind::copiedPressCmdV, std::move(keys)}; }
    static Notice milestone(Milestone milestone, std::optional<std::int64_t> last30 = std::nullopt)
    {
        return {NoticeKind::milestone, MilestonePayload {milestone, last30}};
    }

    NoticeKind kind() const { return m_kind; }
    // The case's name, as the notice queue counts it.
    std::string_view kindName() const { return toRaw(m_kind); }

    // The text payload: the detail, message, application, shortcut, microphone
    // name or paste keys; empty for the other cases.
    const std::string& text() const;
    std::optional<ImportCounts> importCounts() const;
    std::optional<Milestone> reachedMilestone() const;
    // The count over the last 30 days that a milestone notice carries, when known.
    std::optional<std::int64_t> last30() const;

    // Buttons, in the order they appear.
    std::vector<NoticeAction> actions() const;
    // How long the card stays; nothing means the notice queue's default.
    std::optional<double> seconds() const;
    // The sound that comes with the card, if any.
    std::optional<UISound> sound() const;
    // The card offers the software update.
    bool offersUpdate() const { return m_kind == NoticeKind::updateRequired; }

    // Errors, permissions and results of the user's own actions: never switched off.
    static std::span<const NoticeKind> protectedKinds();
    bool isProtected() const;
    // The celebration notices: the achievement sound, withdrawn together, the last
    // mutable notices to be dropped.
    bool isClaimedMilestone() const;

    // A failure that the indicator's character answers with its "oops" animation.
    bool playsOops() const;

    static bool hasPayload(NoticeKind kind);

    bool operator==(const Notice&) const = default;

private:
    struct MilestonePayload {
        Milestone milestone;
        std::optional<std::int64_t> last30;
        bool operator==(const MilestonePayload&) const = default;
    };
    using Payload = std::variant<std::monostate, std::string, ImportCounts, MilestonePayload>;

    Notice(NoticeKind kind, Payload payload)
        : m_kind(kind)
        , m_payload(std::move(payload))
    { }

    NoticeKind m_kind;
    Payload m_payload;
};

} // namespace zorvi
