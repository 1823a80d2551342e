// The View Changes window in the running application, made when command mode
// or a transform first shows something: its actions go to command mode while
// a command's result shows, else to the transform runner; it speaks the
// interface language and follows the windows' appearance.
#include "Shell/AppDelegate.h"

#include "Command/CommandController.h"
#include "Command/ViewChangesCommand.h"
#include "Kit/Theme/AppTheme.h"
#include "Models/SettingsStoreObject.h"
#include "SettingsStore/SettingsStore.h"
#include "Transform/TransformRunner.h"
#include "ViewChangesWindow/ViewChangesModel.h"
#include "ViewChangesWindow/ViewChangesWindow.h"

namespace zorvi::app {

ViewChangesWindow& AppDelegate::viewChangesWindow()
{
    if (!m_viewChanges) {
        m_viewChanges = std::make_unique<ViewChangesWindow>();
        wireViewChanges();
        m_diagnostics.log("window: view changes window made");
    }
    return *m_viewChanges;
}

void AppDelegate::wireViewChanges()
{
    // Accept and undo arrive once the focus is back where the user was.
    m_viewChanges->onAction = m_alive.weakly([this](const ViewChangesAction& action) {
        if (m_command && m_command->isActive())
            m_command->handle(commandEventFor(action));
        else if (m_transforms)
            m_transforms->changesAction(action);
    });
    m_viewChanges->onConfigure = m_alive.weakly([this] { showMainWindow(); });
    m_viewChanges->model().transformName = [this, token = m_alive.token()](std::string_view id) {
        if (!token.alive())
            return std::string(id);
        const SettingsStore& store = m_settingsStore->store();
        for (const TransformOption& option :
            store.transformsModel().autoApplyOptions([&store](BuiltinTransform t) { return store.builtinName(t); }))
            if (option.id == id)
                return option.name;
        return std::string(id);
    };
    const auto followLanguage = [this] { m_viewChanges->setLang(m_settingsStore->store().lang()); };
    followLanguage();
    connect(m_settingsStore.get(), &SettingsStoreObject::langChanged, this, followLanguage);
    m_viewChanges->setAppearance(m_theme->appearance());
    connect(m_theme.get(), &AppTheme::appearanceChanged, m_viewChanges.get(), &ViewChangesWindow::setAppearance);
}

} // namespace zorvi::app
