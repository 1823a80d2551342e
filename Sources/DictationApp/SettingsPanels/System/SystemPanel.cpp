/*
 * Builds the page of labelled switches for whichever panel the model names, one group per section
 * and one row per setting. The constructor ties the model's change signal to rebuild, and build
 * then reads the sections, headings and switch states afresh. User input runs the other way: a
 * switch or a key menu entry calls a setter on the model and leaves the widgets alone. A new state
 * therefore reaches the screen through the model's signal and the rebuild that follows it.
 */
#include "SettingsPanels/System/SystemPanel.h"

#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Models/DevicePanelModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelGroup.h"
#include "SettingsPanels/PanelKit/PanelPage.h"
#include "SettingsPanels/PanelKit/PanelRow.h"
#include "SettingsPanels/PanelKit/PanelSwitch.h"
#include "ShortcutDisplay/ShortcutList.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// `sub` is the second line under the title and stays empty for a row that has a title alone.
struct SwitchTexts {
    K title;
    std::optional<K> sub;
};

// Gives the text keys of a plain switch row. The command key row yields nullopt here, because
// switchRow builds it separately with its own title and control.
std::optional<SwitchTexts> switchTexts(SettingsRowId row)
{
    switch (row) {
    case SettingsRowId::alwaysVisible:
        return SwitchTexts {K::barAlways, std::nullopt};
    case SettingsRowId::sounds:
        return SwitchTexts {K::soundsSwitch, std::nullopt};
    case SettingsRowId::muteAudio:
        return SwitchTexts {K::muteAllAudio, std::nullopt};
    case SettingsRowId::notifySuggestions:
        return SwitchTexts {K::notifySuggestions, std::nullopt};
    case SettingsRowId::notifyAnnouncements:
        return SwitchTexts {K::notifyAnnouncements, std::nullopt};
    case SettingsRowId::notifyMilestones:
        return SwitchTexts {K::notifyMilestones, std::nullopt};
    case SettingsRowId::creatorMode:
        return SwitchTexts {K::creatorMode, K::creatorModeSub};
    case SettingsRowId::pressEnter:
        return SwitchTexts {K::pressEnterVoice, K::pressEnterVoiceSub};
    case SettingsRowId::pauseMusic:
        return SwitchTexts {K::pauseMusic, K::pauseMusicSub};
    default:
        return std::nullopt;
    }
}

// Gives nullopt for a section without a heading, so that PanelGroup is told there is none rather
// than handed an empty string. The switch has no default; the return after it covers a value that
// none of the cases name.
std::optional<QString> headingText(const std::optional<SettingsHeading>& heading, Lang lang)
{
    if (!heading)
        return std::nullopt;
    switch (*heading) {
    case SettingsHeading::sound:
        return localText(K::soundHeading, lang);
    case SettingsHeading::notifications:
        return localText(K::notificationsHeading, lang);
    case SettingsHeading::extras:
        return localText(K::extrasHeading, lang);
    case SettingsHeading::localStorage:
        return localText(K::localStorageHeading, lang);
    case SettingsHeading::yourData:
        return localText(K::yourDataHeading, lang);
    }
    return std::nullopt;
}

} // namespace

// The model is held by pointer and must outlive the panel. m_model has to be set before rebuild
// runs, since build reads it; the first rebuild is called here because a base constructor cannot
// reach an override of this class.
SystemPanel::SystemPanel(DevicePanelModel& model, QWidget* parent)
    : RebuildingView(parent)
    , m_model(&model)
{
    connect(m_model, &DevicePanelModel::changed, this, &SystemPanel::rebuild);
    rebuild();
}

// Makes a fresh widget tree from the model's present state. Nothing built here is kept in a
// member, so no pointer goes stale when the next rebuild replaces the tree.
QWidget* SystemPanel::build()
{
    const Lang lang = m_model->lang();
    auto* groups = new QWidget;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const SettingsSection& section : m_model->sections()) {
        QList<QWidget*> rows;
        // The flag marks the final row of the group: with three rows, index 2 gives 2 + 1 == 3.
        // Adding to the index instead of subtracting from the size avoids unsigned wrap-around for
        // an empty section.
        for (std::size_t index = 0; index < section.rows.size(); ++index)
            rows.push_back(switchRow(section.rows[index], index + 1 == section.rows.size()));
        column->addWidget(new PanelGroup(headingText(section.heading, lang), rows));
    }
    return new PanelPage(qtText(title(m_model->panel(), lang)), groups);
}

QWidget* SystemPanel::switchRow(SettingsRowId row, bool last)
{
    const Lang lang = m_model->lang();
    // The command key needs more than a switch, so it leaves early with the compound control from
    // commandKeyControl.
    if (row == SettingsRowId::commandKey) {
        return new PanelRow(
            PanelRow::Spec {
                .title = qtText(ShortcutList::title(ShortcutListItem {ShortcutAction::command}, lang)),
                .sub = localText(K::commandKeySub, lang),
                .last = last,
                .alignTop = true,
            },
            commandKeyControl());
    }
    const SwitchTexts texts = switchTexts(row).value_or(SwitchTexts {K::barAlways, std::nullopt});
    // On the experimental panel every plain row is aligned to the top; on another panel just the
    // creator mode row is, which has a second line and a tag.
    const bool experimental = m_model->panel() == SettingsPanel::experimental;
    // The callback copies the model pointer and the row, because it runs long after this call has
    // returned. It only writes to the model.
    return new PanelRow(
        PanelRow::Spec {
            .title = localText(texts.title, lang),
            .sub = texts.sub ? std::optional(localText(*texts.sub, lang)) : std::nullopt,
            .tag = row == SettingsRowId::creatorMode ? std::optional(localText(K::creatorTag, lang)) : std::nullopt,
            .last = last,
            .alignTop = row == SettingsRowId::creatorMode || experimental,
        },
        PanelSwitch::make(m_model->isOn(row), [model = m_model, row](bool on) { model->setSwitch(row, on); }));
}

// Lays out the key picker, present while the command key is on, followed by the switch that turns
// it on or off. Switching it therefore changes which widgets exist, which takes a rebuild and not
// just a repaint.
QWidget* SystemPanel::commandKeyControl()
{
    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (m_model->commandKeyOn()) {
        auto* caps = new QWidget;
        // Key caps keep their left-to-right order even when the interface runs right to left.
        caps->setLayoutDirection(Qt::LeftToRight);
        auto* capRow = new QHBoxLayout(caps);
        capRow->setContentsMargins(0, 0, 0, 0);
        capRow->setSpacing(3);
        for (const QString& text : m_model->commandKeyCaps()) {
            auto* cap = new RoundedBox(ColourRole::of(&Palette::sidebar), 5);
            cap->setOutline(ColourRole::of(&Palette::control), 1);
            auto* inside = new QHBoxLayout(cap);
            inside->addWidget(
                new TextLabel(text, TextFace::fixed(12.5, FontWeight::regular), ColourRole::of(&Palette::text)), 0,
                Qt::AlignCenter);
            // With 6 of padding at each side, a short cap such as a single letter keeps the 22
            // minimum width, while a longer key name widens it. The height stays 24, so caps in a
            // row line up.
            cap->setPadding({6, 0, 6, 0});
            cap->setMinimumSize(22, 24);
            cap->setFixedHeight(24);
            capRow->addWidget(cap);
        }
        auto* picker = new UndimmedPlainButton(caps);
        picker->setCursor(Qt::PointingHandCursor);
        picker->setObjectName(QStringLiteral("commandKeyPicker"));
        // The menu is made anew at each click, so its ticks and enabled entries match the model at
        // that moment. exec blocks until the menu closes, which lets the menu live on the stack.
        connect(picker, &QAbstractButton::clicked, picker, [model = m_model, picker] {
            QMenu menu(picker);
            for (const DevicePanelModel::KeyChoice& choice : model->commandKeyChoices()) {
                QAction* action = menu.addAction(choice.caps);
                action->setCheckable(true);
                action->setChecked(choice.ticked);
                action->setEnabled(choice.enabled);
                // The key is copied into the callback because `choice` is a reference that ends
                // with its loop pass.
                QObject::connect(
                    action, &QAction::triggered, model, [model, key = choice.choice] { model->chooseCommandKey(key); });
            }
            // The menu opens at the picker's lower left corner: for a picker 24 high, the local
            // point (0, 24) turned into screen coordinates.
            menu.exec(picker->mapToGlobal(QPoint(0, picker->height())));
        });
        line->addWidget(picker);
    }
    line->addWidget(
        PanelSwitch::make(m_model->commandKeyOn(), [model = m_model](bool on) { model->setCommandKey(on); }));
    return control;
}

} // namespace zorvi::app
