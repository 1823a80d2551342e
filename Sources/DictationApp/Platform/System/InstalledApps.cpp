#include "Platform/System/InstalledApps.h"

#include "Output/DesktopEntryText.h"
#include "Platform/System/AppIconFiles.h"
#include "QtSupport/LocalFile.h"
#include "Text/Unicode.h"

#include <QDir>

#include <algorithm>
#include <set>

namespace zorvi::InstalledApps {

namespace {

// A desktop entry is a few kilobytes; anything far larger is not one.
constexpr std::size_t largestListedEntry = 256 * 1024;

} // namespace

std::vector<App> inFolders(const std::vector<std::string>& folders)
{
    std::vector<App> apps;
    std::set<std::string> seen;
    for (const auto& folder : folders) {
        const QDir dir(QString::fromStdString(folder));
        for (const QString& file : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            std::string id = file.chopped(8).toStdString();
            if (!seen.insert(id).second)
                continue;
            const std::optional<QByteArray> bytes = app::LocalFile::read(dir.filePath(file), largestListedEntry);
            if (!bytes)
                continue;
            const std::string contents = bytes->toStdString();
            if (!DesktopEntryText::listsApplication(contents))
                continue;
            apps.push_back({std::move(id), DesktopEntryText::value(contents, "Name").value_or(std::string())});
        }
    }
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(apps.size());
    for (std::size_t index = 0; index < apps.size(); ++index)
        keys.emplace_back(Unicode::caseFold(apps[index].name), index);
    std::ranges::sort(keys, [&](const auto& left, const auto& right) {
        if (left.first != right.first)
            return left.first < right.first;
        return apps[left.second].id < apps[right.second].id;
    });
    std::vector<App> sorted;
    sorted.reserve(apps.size());
    for (const auto& [key, index] : keys)
        sorted.push_back(std::move(apps[index]));
    return sorted;
}

std::vector<App> installed()
{
    return inFolders(AppIconFiles::applicationFolders());
}

} // namespace zorvi::InstalledApps
