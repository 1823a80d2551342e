#pragma once

#include "Notices/NoticePort.h"

namespace zorvi {

// Takes no notice: every offer is declined, so callers show their own answer. The default wherever none is given.
class NoNotices final : public NoticePort {
public:
    bool offer(const Notice&, const NoticePolicy&) override { return false; }
};

} // namespace zorvi
