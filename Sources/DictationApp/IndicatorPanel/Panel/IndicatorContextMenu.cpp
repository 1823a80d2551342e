/*
 * Builds a menu by walking IndicatorMenu::items in order and turning each entry into an action, a
 * separator or the microphone submenu. The callbacks are copied into the connected lambdas, so the
 * menu goes on working after the caller's Actions is gone. The microphones are asked for once,
 * during the build, so an open menu shows them as they were at that moment.
 */
#include "IndicatorPanel/Panel/IndicatorContextMenu.h"

#include "Indicator/IndicatorMenu.h"
#include "Indicator/MicrophoneMenu.h"
#include "Interface/L10n.h"
#include "Kit/Controls/MenuLook.h"
#include "QtSupport/LocalText.h"

#include <QMenu>

namespace zorvi::app {

QMenu* IndicatorContextMenu::make(Lang lang, Appearance appearance, Actions actions)
{
    // Made without a parent, so closing is what ends it; its actions and the submenu are its
    // children and go with it.
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuLook::apply(*menu, appearance, lang);
    const auto item = [&](K key, std::function<void()> run) {
        QAction* action = menu->addAction(localText(key, lang));
        QObject::connect(action, &QAction::triggered, menu, [run] {
            // An unset callback leaves the item in the menu, and choosing it does nothing.
            if (run)
                run();
        });
    };
    for (const IndicatorMenuItem entry : IndicatorMenu::items) {
        switch (entry) {
        case IndicatorMenuItem::microphone: {
            QAction* action = menu->addAction(localText(K::menuMicrophone, lang));
            // Without a source of microphones the item stays a plain action that opens nothing.
            if (!actions.microphoneOptions)
                break;
            auto* sub = new QMenu(menu);
            MenuLook::apply(*sub, appearance, lang);
            for (const MicMenuRow& row : MicrophoneMenu::rows(actions.microphoneOptions())) {
                if (const auto* automatic = std::get_if<MicMenuRow::AutoDetect>(&row.value)) {
                    QAction* choice = sub->addAction(localText(K::autoDetect, lang));
                    choice->setCheckable(true);
                    choice->setChecked(automatic->checked);
                    // No name stands for the automatic choice, so this row passes nullopt where a
                    // microphone passes its name.
                    QObject::connect(choice, &QAction::triggered, menu, [choose = actions.chooseMicrophone] {
                        if (choose)
                            choose(std::nullopt);
                    });
                } else if (const auto* mic = std::get_if<MicMenuRow::Mic>(&row.value)) {
                    QAction* choice = sub->addAction(QString::fromStdString(mic->name));
                    choice->setCheckable(true);
                    choice->setChecked(mic->checked);
                    choice->setEnabled(mic->enabled);
                    // The name is captured by value because the rows exist only while this loop
                    // runs, and the click comes later.
                    QObject::connect(
                        choice, &QAction::triggered, menu, [choose = actions.chooseMicrophone, name = mic->name] {
                            if (choose)
                                choose(name);
                        });
                } else {
                    sub->addSeparator();
                }
            }
            action->setMenu(sub);
            break;
        }
        case IndicatorMenuItem::separator:
            menu->addSeparator();
            break;
        case IndicatorMenuItem::pasteLastTranscript:
            item(K::pasteAgain, actions.pasteLast);
            break;
        case IndicatorMenuItem::transcriptHistory:
            item(K::transcriptHistory, actions.openHistory);
            break;
        case IndicatorMenuItem::settings:
            item(K::menuSettings, actions.openSettings);
            break;
        case IndicatorMenuItem::hideForAnHour:
            item(K::hideForAnHour, actions.hideForAnHour);
            break;
        }
    }
    return menu;
}

} // namespace zorvi::app
