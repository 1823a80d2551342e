/*
 * Shows the data and privacy settings as groups of rows, built afresh from the model each time it
 * reports a change. build() walks the model's sections and hands each row id to the method that
 * makes its widget. Clicks travel the other way, straight into model calls, and come back to the
 * screen through the model's changed signal. The panel also tells the model when it is shown,
 * hidden or destroyed.
 */
#include "SettingsPanels/DataPrivacy/DataPrivacyPanel.h"

#include "DataExport/DataExportCopy.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Status/RingSpinner.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Models/DataPrivacyPanelModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelGroup.h"
#include "SettingsPanels/PanelKit/PanelPage.h"
#include "SettingsPanels/PanelKit/PanelRow.h"
#include "SettingsPanels/PanelKit/PanelSwitch.h"
#include "SettingsPanels/PanelKit/RadioRow.h"
#include "SettingsStore/SettingsPanel.h"
#include "Text/BidiText.h"

#include <QHBoxLayout>
#include <QTimeZone>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

struct DataSwitchTexts {
    K title;
    K sub;
};

// Ids without a case of their own get the cloud storage wording, so a new switch row needs a case
// here. build() does not filter for it: its own default sends every id it does not name to
// switchRow().
DataSwitchTexts dataSwitchTexts(SettingsRowId row)
{
    switch (row) {
    case SettingsRowId::contextAwareness:
        return {K::contextRow, K::contextSub};
    case SettingsRowId::improve:
        return {K::improveRow, K::improveSub};
    default:
        return {K::cloudStorageRow, K::cloudStorageSub};
    }
}

// An empty optional equals neither heading, so a section without one falls through to nullopt, as
// does a heading not named here.
std::optional<QString> dataHeading(const std::optional<SettingsHeading>& heading, Lang lang)
{
    if (heading == SettingsHeading::localStorage)
        return localText(K::localStorageHeading, lang);
    if (heading == SettingsHeading::yourData)
        return localText(K::yourDataHeading, lang);
    return std::nullopt;
}

AppButton* exportButton(K title, AppButtonStyle::Kind kind, Lang lang)
{
    auto* button = new AppButton(localText(title, lang), {.kind = kind, .height = 28, .hPadding = 12});
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// A chip or button face: text on a rounded rectangle filled with the
// secondary fill and outlined in the control colour, 28 high.
RoundedBox* quietChip(QWidget* content)
{
    auto* chip = new RoundedBox(ColourRole::of(&Palette::secondaryFill), 7);
    chip->setOutline(ColourRole::of(&Palette::control), 1);
    auto* line = new QHBoxLayout(chip);
    line->addWidget(content);
    // Only the sides get padding, since the fixed height of 28 already settles the room above and
    // below the content.
    chip->setPadding({12, 0, 12, 0});
    chip->setFixedHeight(28);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

} // namespace

DataPrivacyPanel::DataPrivacyPanel(DataPrivacyPanelModel& model, QWidget* parent)
    : RebuildingView(parent)
    , m_model(&model)
{
    connect(m_model, &DataPrivacyPanelModel::changed, this, &DataPrivacyPanel::rebuild);
    // The signal covers later changes only, so the first contents are built here. The call has to
    // wait for this constructor: during the base class's own, a virtual call to build() would not
    // reach this override.
    rebuild();
}

// A panel destroyed while visible must close the model here, because by the time the base
// destructors run, hideEvent() no longer dispatches to this class. After an ordinary hide this is
// a second closed() call, and for a panel never shown it comes without any opened().
DataPrivacyPanel::~DataPrivacyPanel()
{
    if (m_model)
        m_model->closed();
}

// Qt also sends show and hide events when the window system restores or minimises the window, so
// opened() and closed() can run many times in the life of one panel.
void DataPrivacyPanel::showEvent(QShowEvent* event)
{
    RebuildingView::showEvent(event);
    m_model->opened();
}

void DataPrivacyPanel::hideEvent(QHideEvent* event)
{
    if (m_model)
        m_model->closed();
    RebuildingView::hideEvent(event);
}

QWidget* DataPrivacyPanel::build()
{
    const Lang lang = m_model->lang();
    auto* groups = new QWidget;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const SettingsSection& section : m_model->sections()) {
        QList<QWidget*> rows;
        for (std::size_t index = 0; index < section.rows.size(); ++index) {
            const bool last = index + 1 == section.rows.size();
            switch (section.rows[index]) {
            case SettingsRowId::localStorage:
                // One row id yields a block of three radio rows, which the group receives as a
                // single entry.
                rows.push_back(localStorageRows());
                break;
            case SettingsRowId::exportData:
                rows.push_back(exportRow(last));
                break;
            case SettingsRowId::deleteAllTranscripts:
                rows.push_back(deleteRow());
                break;
            default:
                rows.push_back(switchRow(section.rows[index], last));
                break;
            }
        }
        column->addWidget(new PanelGroup(dataHeading(section.heading, lang), rows));
    }
    return new PanelPage(qtText(title(SettingsPanel::dataPrivacy, lang)), groups);
}

// The selected mark is worked out at build time by comparing each mode with the model's. With day
// as the current mode, the three rows get false, true and false.
QWidget* DataPrivacyPanel::localStorageRows()
{
    const Lang lang = m_model->lang();
    const LocalStorageMode current = m_model->localStorageMode();
    struct Mode {
        LocalStorageMode mode;
        K title;
        K sub;
    };
    const std::array<Mode, 3> modes {{
        {LocalStorageMode::store, K::localStore, K::localStoreSub},
        {LocalStorageMode::day, K::localDay, K::localDaySub},
        {LocalStorageMode::never, K::localNever, K::localNeverSub},
    }};
    auto* block = new QWidget;
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (const Mode& mode : modes) {
        // The last argument is tied to the mode, not to the position in the array. It is true for
        // never, which is also the final entry.
        auto* row = new RadioRow(localText(mode.title, lang), localText(mode.sub, lang), mode.mode == current,
            mode.mode == LocalStorageMode::never);
        // fromLatin1() is given a bare pointer and reads up to a terminating null, so the text
        // from toRaw() must end in one.
        row->setObjectName(QString::fromLatin1(toRaw(mode.mode).data()));
        // With the model as context, Qt drops the connection when the model is destroyed, and a
        // late click calls nothing. The mode is copied because the array is gone once this method
        // returns.
        connect(row, &QAbstractButton::clicked, m_model,
            [model = m_model, chosen = mode.mode] { model->chooseLocalStorage(chosen); });
        stack->addWidget(row);
    }
    return block;
}

QWidget* DataPrivacyPanel::switchRow(SettingsRowId row, bool last)
{
    const Lang lang = m_model->lang();
    const DataSwitchTexts texts = dataSwitchTexts(row);
    return new PanelRow(
        PanelRow::Spec {
            .title = localText(texts.title, lang), .sub = localText(texts.sub, lang), .last = last, .alignTop = true},
        PanelSwitch::make(
            m_model->profileSwitch(row), [model = m_model, row](bool on) { model->setProfileSwitch(row, on); }));
}

// The export state decides the subtitle and what stands at the end of the row: a button when there
// is something to press, or a chip with a spinner while the export is being built. Any state not
// tested for is treated as no export yet and offers the request button.
QWidget* DataPrivacyPanel::exportRow(bool last)
{
    const Lang lang = m_model->lang();
    const DataExportState state = m_model->exportState();
    std::optional<QString> sub;
    std::optional<ColourRole> subColour;
    QWidget* trailing = nullptr;
    AppButton* button = nullptr;
    if (const auto* ready = std::get_if<ExportReady>(&state)) {
        // The expiry is turned into a day and month in the computer's own time zone, so the same
        // instant can read as different dates on two machines.
        std::string date
            = DataExportCopy::dayMonth(ready->expiresAt, QTimeZone::systemTimeZoneId().toStdString(), lang == Lang::ar);
        // Isolation keeps the date's characters from being reordered with the Arabic sentence
        // around them.
        if (lang == Lang::ar)
            date = BidiText::isolate(date);
        // The placeholder in the text is %@, which QString::arg() does not recognise, hence the
        // plain replacement.
        sub = localText(K::exportReadyUntil, lang).replace(QStringLiteral("%@"), qtText(date));
        subColour = ColourRole::of(&Palette::successInk);
        button = exportButton(K::exportDownload, AppButtonStyle::Kind::primary, lang);
    } else if (std::holds_alternative<ExportBuilding>(state)) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new RingSpinner({.size = 12,
                                            .line = 2,
                                            .track = ColourRole::of(&Palette::divider),
                                            .arc = ColourRole::of(&Palette::accent)},
            m_model->animateSpinners()));
        line->addWidget(new TextLabel(localText(K::exportBuilding, lang),
            TextFace::fixed(12.5, 13.5, FontWeight::semibold), ColourRole::of(&Palette::text)));
        // A chip has no click handler, so exportAction() cannot be called from here during a
        // build.
        trailing = quietChip(content);
    } else if (std::holds_alternative<ExportFailed>(state) || std::holds_alternative<ExportLimited>(state)) {
        sub = localText(std::holds_alternative<ExportFailed>(state) ? K::exportFailedSub : K::exportLimitSub, lang);
        subColour = ColourRole::of(&Palette::dangerInk);
        button = exportButton(K::exportTryAgain, AppButtonStyle::Kind::secondary, lang);
    } else {
        button = exportButton(K::requestCopy, AppButtonStyle::Kind::secondary, lang);
    }
    // All three button labels lead to the same exportAction() call, which is not told which one
    // was pressed.
    if (button != nullptr) {
        connect(button, &QAbstractButton::clicked, m_model, [model = m_model] { model->exportAction(); });
        trailing = button;
    }
    return new PanelRow(
        PanelRow::Spec {.title = localText(K::downloadData, lang), .sub = sub, .subColour = subColour, .last = last},
        trailing);
}

// The click goes directly to the model, and nothing is asked in this row. The stretch before the
// button pushes it to the trailing end.
QWidget* DataPrivacyPanel::deleteRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 12, 14, 12);
    line->addStretch(1);
    auto* face = quietChip(new TextLabel(localText(K::deleteAllTranscripts, m_model->lang()),
        TextFace::fixed(12.5, 13.5, FontWeight::semibold), ColourRole::of(&Palette::dangerInk)));
    auto* button = new UndimmedPlainButton(face);
    button->setCursor(Qt::PointingHandCursor);
    // The visible label changes with the language, while this name stays the same for lookups.
    button->setObjectName(QStringLiteral("deleteAllTranscripts"));
    connect(button, &QAbstractButton::clicked, m_model, [model = m_model] { model->deleteAllTranscripts(); });
    line->addWidget(button);
    return row;
}

} // namespace zorvi::app
