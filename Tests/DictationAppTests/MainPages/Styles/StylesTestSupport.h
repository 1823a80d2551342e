#pragma once

#include "MainPages/Styles/StylesPage.h"
#include "Models/StylesPageModel.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "Windows/WindowsTestSupport.h"

#include <QApplication>
#include <QTest>

namespace zorvi::test {

// The styles page over the sample style profile and catalogue, in a window
// tree of the store's language.
class StylesFixture : public WindowsFixture {
protected:
    void open(Samples::StyleProfileOptions options, StyleCategory tab, bool banner = false,
        std::optional<StyleWizard> wizard = std::nullopt, Lang lang = Lang::en)
    {
        // A page drawn before goes first: it must not outlive its model.
        host.reset();
        model.reset();
        Samples::stylesSetup(core(), Samples::stylesProfile(lang, options), tab, banner, wizard);
        model = std::make_unique<app::StylesPageModel>(*object, [this](const std::string& appId) {
            const auto found = names.find(appId);
            return found == names.end() ? std::nullopt : std::optional(found->second);
        });
        page = new app::StylesPage(*model);
        host = std::make_unique<KitHost>(page, app::ThemeContext {.lang = lang}, QSize(1000, 1400));
    }

    // Keys reach the page only in the active window.
    void activate()
    {
        // A window kept off every screen never becomes active.
        host->root().hide();
        host->root().setAttribute(Qt::WA_DontShowOnScreen, false);
        host->root().show();
        QApplication::setActiveWindow(&host->root());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host->root()));
    }

    // The page builds itself again once the event loop turns.
    static void settle()
    {
        QApplication::processEvents();
        // What the page dropped goes, as it would once back in the event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The bodies of the settings patches sent so far.
    std::vector<Json::object_t> patches()
    {
        std::vector<Json::object_t> sent;
        for (const FakeProfileService::Call& call : service->calls)
            if (call.name == "patch")
                sent.push_back(call.body);
        return sent;
    }

    std::map<std::string, std::string> names;
    std::unique_ptr<app::StylesPageModel> model;
    app::StylesPage* page {nullptr};
    std::unique_ptr<KitHost> host;
};

} // namespace zorvi::test
