#include "Service/ServerNotReady.h"

namespace zorvi {

ServerNotReady ServerNotReady::of(ServerWatch::State state)
{
    switch (state) {
    case ServerWatch::State::idle:
        return {};
    case ServerWatch::State::starting:
    case ServerWatch::State::running:
        return {std::nullopt, NoticeKind::notReady};
    case ServerWatch::State::restarting:
        return {K::localServerNotResponding, NoticeKind::serverNotResponding};
    }
    return {};
}

} // namespace zorvi
