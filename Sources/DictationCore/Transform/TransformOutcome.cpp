#include "Transform/TransformOutcome.h"

namespace zorvi {

std::optional<Notice> failureNotice(const TransformOutcome& outcome)
{
    struct Visitor {
        std::optional<Notice> operator()(const Transformed&) const { return std::nullopt; }
        std::optional<Notice> operator()(const TransformTooLong&) const { return Notice(NoticeKind::transformTooLong); }
        std::optional<Notice> operator()(const TransformUpdateRequired&) const
        {
            return Notice(NoticeKind::updateRequired);
        }
        std::optional<Notice> operator()(const TransformFailed&) const
        {
            return Notice(NoticeKind::transformServersBusy);
        }
        std::optional<Notice> operator()(const TransformTimedOut&) const
        {
            return Notice(NoticeKind::transformTimedOut);
        }
    };
    return std::visit(Visitor {}, outcome);
}

} // namespace zorvi
