/*
 * Gives the dictionary page tests sample words and corrections, and a fixture that feeds a profile
 * to the core and shows the page over it. A test calls install, which loads the core and answers
 * with the profile, and showPage, which builds the page over a page model made on first use. That
 * model is built on the store in object, so a test that wants another store calls replaceStore
 * before either of them.
 */
#pragma once

#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Dictionary/DictionaryPage.h"
#include "Models/DictionaryPageModel.h"
#include "Windows/WindowsTestSupport.h"

#include <QApplication>
#include <QTest>

namespace zorvi::test {

inline DictionaryEntry word(std::string id, std::string term, bool starred = false, std::int64_t hits = 0)
{
    DictionaryEntry entry;
    entry.id = std::move(id);
    entry.term = std::move(term);
    entry.createdAt = "2026-10-01T10:00:00Z";
    entry.starred = starred;
    entry.hits = hits;
    return entry;
}

inline Replacement correction(std::string id, std::string from, std::string to)
{
    Replacement replacement;
    replacement.id = std::move(id);
    replacement.from = std::move(from);
    replacement.to = std::move(to);
    replacement.createdAt = "2026-10-02T10:00:00Z";
    return replacement;
}

// The dictionary page over the windows' store, with a profile the test gives.
class DictionaryFixture : public WindowsFixture {
protected:
    void install(ProfileView profile)
    {
        core().load();
        service->answer(profile);
        QApplication::processEvents();
    }

    ProfileView profileWith(std::vector<DictionaryEntry> words, std::vector<Replacement> corrections = {})
    {
        ProfileView profile = profileAt(5);
        profile.settings.autoLearn = true;
        profile.dictionary = std::move(words);
        profile.replacements = std::move(corrections);
        return profile;
    }

    // A fresh store; the page model of the old one goes with it.
    void replaceStore(Lang lang = Lang::en)
    {
        // The model was built on the store in object, so it goes before that store is replaced;
        // the next call of model() builds one on the new store.
        m_model.reset();
        object = makeStore(lang);
    }

    app::DictionaryPageModel& model()
    {
        // The callback reads chosenFile when it is called, so a test can still set the path after
        // the model exists.
        if (!m_model)
            m_model
                = std::make_unique<app::DictionaryPageModel>(*object, [this](ImportKind, Lang) { return chosenFile; });
        return *m_model;
    }

    std::unique_ptr<KitHost> showPage(Lang lang = Lang::en, QSize size = {1000, 1400})
    {
        page = new app::DictionaryPage(model());
        auto host = std::make_unique<KitHost>(page, app::ThemeContext {.lang = lang}, size);
        QApplication::processEvents();
        return host;
    }

    static void click(QWidget* widget, QPoint at = {})
    {
        // A null point means the widget's centre. QPoint(0, 0) counts as null too, so a click on
        // the exact top left corner can't be asked for.
        const QPoint point = at.isNull() ? widget->rect().center() : at;
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }

    std::optional<QString> chosenFile;
    app::DictionaryPage* page {nullptr};

private:
    std::unique_ptr<app::DictionaryPageModel> m_model;
};

} // namespace zorvi::test
