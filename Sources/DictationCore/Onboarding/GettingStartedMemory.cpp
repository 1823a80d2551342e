/*
 * Keeps each account's checklist progress through two functions, one that reads a string list and
 * one that writes it. Every call goes back to that storage and nothing is cached, so load sees
 * what markDone, skip and close have written. Done and skipped are separate lists, and one item
 * may be in both.
 */
#include "Onboarding/GettingStartedMemory.h"

#include "Support/Defaults.h"

#include <algorithm>
#include <utility>

namespace zorvi {

namespace {

std::string checklistKey(const std::optional<std::string>& account, std::string_view suffix)
{
    // Signed out, the done list is under "checklist.local.done".
    return "checklist." + account.value_or("local") + std::string(suffix);
}

} // namespace

GettingStartedMemory::GettingStartedMemory(Read read, Write write)
    : m_read(std::move(read))
    , m_write(std::move(write))
{ }

GettingStartedMemory GettingStartedMemory::inDefaults(std::shared_ptr<Defaults> defaults)
{
    // Both lambdas hold the shared pointer, so the preferences live as long as any copy of this
    // object's functions.
    return GettingStartedMemory([defaults](const std::string& key) { return defaults->stringArray(key); },
        [defaults](const std::string& key, const std::vector<std::string>& list) { defaults->set(key, list); });
}

std::set<ChecklistItem> GettingStartedMemory::items(
    const std::optional<std::string>& account, std::string_view suffix) const
{
    std::set<ChecklistItem> items;
    for (const std::string& raw : m_read(checklistKey(account, suffix)).value_or(std::vector<std::string> {})) {
        if (const auto item = fromRaw<ChecklistItem>(raw))
            items.insert(*item);
    }
    return items;
}

GettingStarted GettingStartedMemory::load(const std::optional<std::string>& account) const
{
    const auto closed = m_read(checklistKey(account, ".closed"));
    // Closed needs a first entry of exactly "1"; a missing or empty list reads as open.
    return {items(account, ".done"), items(account, ".skipped"), closed && !closed->empty() && closed->front() == "1"};
}

bool GettingStartedMemory::record(
    ChecklistItem item, const std::optional<std::string>& account, std::string_view suffix) const
{
    const std::string key = checklistKey(account, suffix);
    // Works on the raw strings, so entries that name no known item are written back rather than
    // lost.
    std::vector<std::string> list = m_read(key).value_or(std::vector<std::string> {});
    const std::string raw = toRawString(item);
    if (std::find(list.begin(), list.end(), raw) != list.end())
        return false;
    list.push_back(raw);
    // Sorting makes the stored list the same whatever order the items were recorded in.
    std::sort(list.begin(), list.end());
    m_write(key, list);
    return true;
}

bool GettingStartedMemory::markDone(ChecklistItem item, const std::optional<std::string>& account) const
{
    return record(item, account, ".done");
}

bool GettingStartedMemory::skip(ChecklistItem item, const std::optional<std::string>& account) const
{
    return record(item, account, ".skipped");
}

void GettingStartedMemory::close(const std::optional<std::string>& account) const
{
    m_write(checklistKey(account, ".closed"), {"1"});
}

} // namespace zorvi
