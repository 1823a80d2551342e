/*
 * Checks which socket ends confirm a deleted account: close code 4410 or handshake status 410,
 * each only in its own kind of end, so the same numbers swapped between the two kinds confirm
 * nothing.
 */
#include "Service/AccountDeletedSignal.h"
#include "Service/SocketEnd.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(AccountDeletedSignal, OnlyClose4410AndRefusal410Confirm)
{
    struct Case {
        SocketEnd end;
        bool confirms;
    };
    const Case cases[] = {
        {{SocketEnd::Closed {4410}}, true},
        {{SocketEnd::HandshakeFailed {410}}, true},
        {{SocketEnd::Closed {410}}, false},
        {{SocketEnd::Closed {4401}}, false},
        {{SocketEnd::HandshakeFailed {4410}}, false},
        {{SocketEnd::HandshakeFailed {401}}, false},
        {{SocketEnd::Failed {}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountDeletedSignal::confirms(c.end), c.confirms) << c.end.value.index();
}

} // namespace
} // namespace zorvi
