#include "Platform/System/DesktopEntries.h"

#include "Output/DesktopEntryText.h"
#include "QtSupport/LocalFile.h"
#include "Text/Unicode.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

namespace zorvi {

namespace {

std::string startupClassOf(const QString& path)
{
    // Desktop files are a few kilobytes; a huge one is no application's.
    constexpr std::size_t largest = 1 << 20;
    const std::optional<QByteArray> bytes = app::LocalFile::read(path, largest);
    if (!bytes)
        return {};
    return DesktopEntryText::startupClass(bytes->toStdString());
}

} // namespace

DesktopEntries DesktopEntries::installed()
{
    std::vector<std::string> folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    folders.push_back((home + QStringLiteral("/applications")).toStdString());
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts))
        folders.push_back((dir + QStringLiteral("/applications")).toStdString());
    return DesktopEntries(std::move(folders));
}

DesktopEntries::DesktopEntries(std::vector<std::string> folders)
{
    for (const auto& folder : folders) {
        const QDir dir(QString::fromStdString(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            std::string id = name.chopped(8).toStdString();
            // An entry in an earlier folder hides one of the same id.
            if (std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.id == id; }))
                continue;
            std::string foldedId = Unicode::caseFold(id);
            m_entries.push_back(
                {std::move(id), std::move(foldedId), Unicode::caseFold(startupClassOf(dir.filePath(name)))});
        }
    }
}

std::optional<std::string> DesktopEntries::idFor(std::string_view className, std::string_view instanceName) const
{
    const std::string names[] = {Unicode::caseFold(className), Unicode::caseFold(instanceName)};
    const auto matches = [&](const std::string& folded) {
        return !folded.empty() && std::find(std::begin(names), std::end(names), folded) != std::end(names);
    };
    for (const auto& entry : m_entries)
        if (matches(entry.foldedClass))
            return entry.id;
    for (const auto& entry : m_entries)
        if (matches(entry.foldedId))
            return entry.id;
    return std::nullopt;
}

} // namespace zorvi
