/*
 * Builds the general settings page: a header, a notice if a permission is missing, one card for
 * each section that has rows to draw, and a version line at the bottom. The whole page is rebuilt
 * from the model whenever it reports a change. build() asks rowView() for each row, and rowView()
 * either assembles it in place or passes the work to a helper. Controls do not store settings
 * themselves; they call the model, whose changed signal brings the new state back to the page.
 */
#include "SettingsPanels/General/GeneralPanel.h"

#include "Onboarding/PermissionSetup.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/KeyCapView.h"
#include "Kit/Controls/Segmented.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/Dot.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/PermissionChip.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"
#include "Models/GeneralPanelModel.h"
#include "Onboarding/PermissionSetup.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "SettingsPanels/PanelKit/PanelSwitch.h"
#include "SettingsPanels/PanelKit/SettingsCard.h"
#include "SettingsPanels/PanelKit/SettingsRow.h"
#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsSubpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// Arabic gets both a larger size and a taller line than English: 15.5 on 26 against 14 on 21.
TextFace generalRowText()
{
    TextFace face = TextFace::fixed(14, 15.5, FontWeight::regular);
    face.english.line = 21;
    face.arabic.line = 26;
    return face;
}

TextFace generalSmallText()
{
    TextFace face = TextFace::fixed(12.5, 14, FontWeight::regular);
    face.english.line = 18;
    face.arabic.line = 22;
    return face;
}

// One line of the check rows: a plain button whose whole rectangle clicks,
// with a divider under it unless it is the card's last.
class GeneralQuietRow final : public QAbstractButton {
public:
    GeneralQuietRow(QWidget* content, bool last)
        : m_last(last)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->addWidget(content);
        // Mouse events pass through the content to the button beneath. Otherwise the label and
        // chevron could take presses meant for the row.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(44);
        setCursor(Qt::PointingHandCursor);
    }

    // The width follows the content plus the side margins, so content 200 wide gives 232. The
    // height repeats the 44 set in the constructor, and the two must stay equal.
    QSize sizeHint() const override { return {layout()->sizeHint().width(), 44}; }

protected:
    // QAbstractButton leaves painting to its subclasses. The content is a child widget and paints
    // itself, so only the divider is drawn here: a strip one unit high at the bottom edge, from 43
    // to 44.
    void paintEvent(QPaintEvent*) override
    {
        if (m_last)
            return;
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), ThemeContext::of(this).palette().divider);
    }

private:
    bool m_last;
};

// An explicitly set direction is not replaced by the parent's, so the widget keeps its order when
// the interface is Arabic. It hands back the same widget so that the call can be nested in
// another.
QWidget* leftToRight(QWidget* widget)
{
    widget->setLayoutDirection(Qt::LeftToRight);
    return widget;
}

} // namespace

GeneralPanel::GeneralPanel(GeneralPanelModel& model, QWidget* parent)
    : RebuildingView(parent)
    , m_model(&model)
{
    connect(m_model, &GeneralPanelModel::changed, this, &GeneralPanel::rebuild);
    // The signal reports later changes only, so the first contents need this explicit call.
    rebuild();
}

void GeneralPanel::showEvent(QShowEvent* event)
{
    RebuildingView::showEvent(event);
    m_model->shown();
}

QWidget* GeneralPanel::build()
{
    const Lang lang = m_model->lang();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new PanelHeader(qtText(title(SettingsPanel::general, lang))));

    if (const std::optional<Permission> missing = m_model->missingPermission()) {
        // The wording depends on the typing grant as well as on which permission is missing.
        const MissingNotice notice = PermissionSetup::missingNotice(*missing, m_model->typingGrant());
        // The permission is copied into the handler because the optional it comes from ends with
        // this block, long before a click.
        column->addWidget(
            new NoticeBar(localText(notice.text, lang), NoticeBar::Tone::warning, localText(notice.button, lang),
                [model = m_model, permission = *missing] { model->requestPermission(permission); }));
    }

    for (const SettingsSection& section : m_model->sections()) {
        std::vector<QWidget*> rows;
        for (std::size_t index = 0; index < section.rows.size(); ++index) {
            // rowView() returns null for ids this page does not draw, and those are left out.
            if (QWidget* row = rowView(section.rows[index], index + 1 == section.rows.size()))
                rows.push_back(row);
        }
        // A section with nothing to draw gets no card, which would otherwise show up empty and add
        // another gap to the column.
        if (rows.empty())
            continue;
        auto* card = new SettingsCard;
        for (QWidget* row : rows)
            card->addRow(row);
        column->addWidget(card);
    }
    // The column already puts 16 between its widgets, so adding 12 makes the gap above the version
    // line at least 28. The stretch then takes up spare height and holds that line at the bottom.
    column->addSpacing(28 - column->spacing());
    column->addStretch(1);
    column->addWidget(versionRow());
    return body;
}

// Turns one row id into a widget, or null if the id has no case. The caller's last flag becomes
// the position that a SettingsRow takes, while quiet rows receive the flag itself. The permissions
// row uses neither.
QWidget* GeneralPanel::rowView(SettingsRowId row, bool last)
{
    const Lang lang = m_model->lang();
    const auto position = last ? SettingsRow::Position::last : SettingsRow::Position::inside;
    switch (row) {
    case SettingsRowId::shortcuts: {
        auto* trailing = new QWidget;
        auto* line = new QHBoxLayout(trailing);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(pushToTalkCaps());
        // The title serves twice: as the row's visible text and as part of the Change button's
        // accessible name.
        const QString rowTitle = qtText(title(ShortcutsSubpanel {}, lang));
        line->addWidget(changeButton(rowTitle, [model = m_model] { model->openShortcuts(); }));
        return new SettingsRow(rowTitle, localText(K::holdToTalkSub, lang), position, trailing);
    }
    case SettingsRowId::microphone: {
        const QString rowTitle = qtText(title(MicrophoneSubpanel {}, lang));
        return new SettingsRow(rowTitle, m_model->microphoneSummary(), position,
            changeButton(rowTitle, [model = m_model] { model->openMicrophone(); }));
    }
    case SettingsRowId::appLanguage: {
        // Each language is named in its own script, whatever the interface language is, so readers
        // can find theirs. Segment 0 is English and 1 is Arabic; the click handler below relies on
        // that order and treats any index but 1 as English.
        auto* picker = new Segmented({QStringLiteral("English"), QStringLiteral("العربية")}, lang == Lang::ar ? 1 : 0);
        picker->setThumbHeight(26);
        leftToRight(picker);
        connect(picker, &Segmented::segmentClicked, m_model,
            [model = m_model](int index) { model->chooseLanguage(index == 1 ? Lang::ar : Lang::en); });
        return new SettingsRow(localText(K::appLanguage, lang), std::nullopt, position, picker);
    }
    case SettingsRowId::theme: {
        // The order here must match the labels given to the picker, because an index is all that
        // links them. The light theme is found at 1, which selects the second label. A theme
        // missing from the array would give 3, past the last segment.
        const std::array choices {ThemeChoice::system, ThemeChoice::light, ThemeChoice::dark};
        const auto selected
            = static_cast<int>(std::find(choices.begin(), choices.end(), m_model->theme()) - choices.begin());
        auto* picker = new Segmented(
            {localText(K::themeSystem, lang), localText(K::themeLight, lang), localText(K::themeDark, lang)}, selected);
        picker->setThumbHeight(26);
        // The array is captured by value, since the local one is gone when a click arrives. The
        // range check keeps an unexpected index, such as -1, from reading outside it.
        connect(picker, &Segmented::segmentClicked, m_model, [model = m_model, choices](int index) {
            if (index >= 0 && index < static_cast<int>(choices.size()))
                model->chooseTheme(choices[static_cast<std::size_t>(index)]);
        });
        return new SettingsRow(localText(K::theme, lang), std::nullopt, position, picker);
    }
    case SettingsRowId::launchAtLogin:
        // The switch shows the state the desktop reports once the toggle is done.
        return new SettingsRow(localText(K::launchAtLogin, lang), std::nullopt, position,
            PanelSwitch::make(m_model->loginEnabled(), [model = m_model](bool) { model->toggleLogin(); }));
    // Here the switch's new value is passed to the model, unlike launch at login, where the
    // handler ignores it and only asks for a toggle.
    case SettingsRowId::learnFromCorrections:
        return new SettingsRow(localText(K::learnFromCorrections, lang), localText(K::learnHelp, lang), position,
            PanelSwitch::make(m_model->autoLearn(), [model = m_model](bool on) { model->setAutoLearn(on); }));
    case SettingsRowId::permissions:
        return permissionsRow();
    // The button and the list of apps below it form one row of the card. The list is added only
    // when learningRow() has something to show.
    case SettingsRowId::checkLearning: {
        auto* block = new QWidget;
        auto* stack = new QVBoxLayout(block);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        stack->addWidget(quietRow(K::checkLearningRow, last, [model = m_model] { model->checkLearning(); }));
        if (QWidget* learning = learningRow())
            stack->addWidget(learning);
        return block;
    }
    case SettingsRowId::checkSwitching:
        return quietRow(K::checkSwitchingRow, last, [model = m_model] { model->checkSwitching(); });
    // Null tells build() to skip the id.
    default:
        return nullptr;
    }
}

// Returns either a note in words or a row of key caps, never both. Only the caps are forced left
// to right, so that a key combination keeps its order in an Arabic interface.
QWidget* GeneralPanel::pushToTalkCaps()
{
    // The desktop holds the key but named none: say so in words, in the interface's direction.
    if (const QString note = m_model->pushToTalkNote(); !note.isEmpty())
        return new TextLabel(note, generalSmallText(), ColourRole::of(&Palette::textSecondary));
    auto* caps = new QWidget;
    auto* row = new QHBoxLayout(caps);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const QString& cap : m_model->pushToTalkCaps())
        row->addWidget(new KeyCapView(cap));
    return leftToRight(caps);
}

QWidget* GeneralPanel::changeButton(const QString& rowTitle, std::function<void()> action)
{
    const QString change = localText(K::change, m_model->lang());
    auto* button
        = new AppButton(change, AppButtonStyle {.kind = AppButtonStyle::Kind::secondary, .height = 28, .hPadding = 12});
    // Two rows have a Change button: a screen reader names the row with it.
    button->setAccessibleName(change + QStringLiteral(" · ") + rowTitle);
    // The button is its own context, so the connection and the action moved into it last as long
    // as the button does. The action must not be empty, because the click calls it without a
    // check.
    connect(button, &QAbstractButton::clicked, button, std::move(action));
    return button;
}

QWidget* GeneralPanel::permissionsRow()
{
    const Lang lang = m_model->lang();
    auto* block = new QWidget;
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(16, 12, 16, 12);
    stack->setSpacing(8);
    stack->addWidget(new TextLabel(localText(K::permissions, lang), generalRowText(), ColourRole::of(&Palette::text)));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    // Pairing each label with its permission keeps a chip from showing the state of another one.
    const std::array<std::pair<K, Permission>, 3> rows {{
        {K::permMicrophone, Permission::microphone},
        {K::permAccessibility, Permission::accessibility},
        {K::permInputMonitoring, Permission::inputMonitoring},
    }};
    for (const auto& [key, permission] : rows)
        chips->addWidget(new PermissionChip(localText(key, lang), m_model->granted(permission)));
    // The stretch keeps the chips packed together at the leading side.
    chips->addStretch(1);
    stack->addLayout(chips);
    return block;
}

// Makes a full-width clickable line with a chevron at its end. As with changeButton(), the action
// must hold a callable.
QWidget* GeneralPanel::quietRow(K titleKey, bool last, std::function<void()> action)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(
        new TextLabel(localText(titleKey, m_model->lang()), generalRowText(), ColourRole::of(&Palette::textSecondary)));
    line->addStretch(1);
    // The language alone decides which way the chevron points. Fixing its layout direction keeps
    // the Arabic interface from affecting it a second time.
    auto* chevron = new SymbolView(
        m_model->lang() == Lang::ar ? "chevron.left" : "chevron.right", 11, ColourRole::of(&Palette::placeholder));
    line->addWidget(leftToRight(chevron));
    auto* button = new GeneralQuietRow(content, last);
    connect(button, &QAbstractButton::clicked, button, std::move(action));
    return button;
}

// Lists the apps with a mark for whether learning works in each. With no apps it returns null,
// which the caller must check before adding it to a layout.
QWidget* GeneralPanel::learningRow()
{
    const std::vector<LearningAvailability::Entry> apps = m_model->learningApps();
    if (apps.empty())
        return nullptr;
    const Lang lang = m_model->lang();
    auto* block = new QWidget;
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(16, 12, 16, 12);
    stack->setSpacing(10);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(
        new TextLabel(localText(K::whereLearningWorks, lang), generalRowText(), ColourRole::of(&Palette::text)));
    auto* help
        = new TextLabel(localText(K::learningWorksHelp, lang), generalSmallText(), ColourRole::of(&Palette::textMuted));
    help->setWrap(TextBlock::Wrap::words);
    heading->addWidget(help);
    stack->addLayout(heading);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(4);
    for (std::size_t index = 0; index < apps.size(); ++index) {
        const LearningAvailability::Entry& app = apps[index];
        auto* cell = new QWidget;
        // The minimum width leaves space between a short name and its mark. Within the cell, the
        // stretch pushes the mark to the far end, so marks line up down a column.
        cell->setMinimumWidth(150);
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* name = new TextLabel(qtText(app.name), generalSmallText(), ColourRole::of(&Palette::text));
        name->setDirectionRule(TextLabel::Direction::value);
        line->addWidget(name);
        line->addStretch(1);
        if (app.readable)
            line->addWidget(new SymbolView("checkmark", 11, ColourRole::of(&Palette::success)));
        else
            line->addWidget(new TextLabel(
                localText(K::notAvailable, lang), generalSmallText(), ColourRole::of(&Palette::textMuted)));
        // Apps fill two columns row by row: indexes 0 and 1 take the first row, and 2 starts the
        // second. Five apps make three rows, the last one half empty.
        grid->addWidget(cell, static_cast<int>(index / 2), static_cast<int>(index % 2));
    }
    // The stretch after the grid absorbs the spare width, so the two columns stay close together
    // on a wide page.
    auto* gridRow = new QHBoxLayout;
    gridRow->addLayout(grid);
    gridRow->addStretch(1);
    stack->addLayout(gridRow);
    return block;
}

QWidget* GeneralPanel::versionRow()
{
    // Read once, so the dot, the text's weight and colour, and the restart button agree with each
    // other.
    const bool ready = m_model->updateReady();
    auto* row = new QWidget;
    // A minimum of 30 leaves room for the button, which is 28 high, so its appearance does not
    // make the line taller.
    row->setMinimumHeight(30);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    if (ready)
        line->addWidget(new Dot(7, ColourRole::of(&Palette::accent)), 0, Qt::AlignVCenter);
    line->addWidget(new TextLabel(m_model->versionText(),
        TextFace::fixed(12.5, 13.5, ready ? FontWeight::medium : FontWeight::regular),
        ColourRole::of(ready ? &Palette::text : &Palette::textMuted)));
    if (ready) {
        auto* restart = new AppButton(localText(K::restartNow, m_model->lang()),
            AppButtonStyle {.kind = AppButtonStyle::Kind::primary, .height = 28, .hPadding = 12});
        // The model is the context, so the connection ends if the model is destroyed before the
        // button.
        connect(restart, &QAbstractButton::clicked, m_model, [model = m_model] { model->restartNow(); });
        line->addWidget(restart);
    }
    line->addStretch(1);
    return row;
}

} // namespace zorvi::app
