/*
 * Checks how Qt's reachability maps to online or offline: a merely local or unknown state still
 * counts as online, so only Disconnected means offline.
 */
#include "Platform/Session/NetworkMonitor.h"

#include <gtest/gtest.h>

using zorvi::app::NetworkMonitor;
using Reachability = QNetworkInformation::Reachability;

TEST(NetworkMonitor, OnlyADisconnectedMachineIsOffline)
{
    EXPECT_FALSE(NetworkMonitor::isOnline(Reachability::Disconnected));
    for (const auto reachability :
        {Reachability::Online, Reachability::Site, Reachability::Local, Reachability::Unknown})
        EXPECT_TRUE(NetworkMonitor::isOnline(reachability)) << static_cast<int>(reachability);
}
