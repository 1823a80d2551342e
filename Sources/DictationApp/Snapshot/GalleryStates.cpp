/*
 * Builds sheets that show the kit's controls, notices, texts and colours in their different looks,
 * for pictures in either language. The list of states at the end pairs a name with a build
 * closure; running the closure creates a page without a parent, fills it row by row and hands it
 * to the caller. Captions are fixed English text, while the samples mostly follow the language
 * passed in. Only the toast sheet uses the store object it is given.
 */
#include "Snapshot/GalleryStates.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/Segmented.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Fields/QField.h"
#include "Kit/Status/CorrectionMark.h"
#include "Kit/Status/EmptyState.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/PermissionChip.h"
#include "Kit/Status/RingSpinner.h"
#include "Kit/Status/SectionHeader.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Status/ToastView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"
#include "Snapshot/GalleryPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

namespace zorvi::app {

namespace {

using Kind = AppButtonStyle::Kind;

// Sample words of the gallery, in the image's language.
QString gallerySample(Lang lang, const char* english, const char* arabic)
{
    // The literals are UTF-8 bytes, so the Arabic would be garbled by a Latin-1 conversion. A
    // language other than Arabic gets the English text.
    return QString::fromUtf8(lang == Lang::ar ? arabic : english);
}

// One button kind with its caption on the sheet and the text key for its label. The caption is
// converted with fromLatin1 and so has to stay within Latin-1.
struct GalleryKind {
    Kind kind;
    const char* caption;
    K title;
};

// The size is written out, so a new kind needs both a row and a higher count. A count that is too
// high would leave an entry with a null caption.
constexpr std::array<GalleryKind, 6> galleryKinds {{
    {Kind::primary, "primary", K::save},
    {Kind::secondary, "secondary", K::cancel},
    {Kind::quiet, "quiet", K::turnOn},
    {Kind::destructive, "destructive", K::deleteSnippet},
    {Kind::danger, "danger", K::deleteButton},
    {Kind::linkedIn, "linkedIn", K::continueButton},
}};

// Draws one row per kind with five buttons, so that a change to a kind can be compared across its
// states and sizes.
QWidget* galleryButtons(Lang lang)
{
    auto* page = new GalleryPage;
    for (const GalleryKind& kind : galleryKinds) {
        auto* normal = new AppButton(localText(kind.title, lang), {.kind = kind.kind, .height = 32});
        auto* pressed = new AppButton(localText(kind.title, lang), {.kind = kind.kind, .height = 32});
        // Sets the pressed look directly, as no mouse takes part in a picture.
        pressed->setDown(true);
        auto* symbol = new AppButton(localText(K::add, lang), {.kind = kind.kind, .height = 32});
        symbol->setSymbol("plus");
        // The two extremes of size: 26 high with no side padding, then 36 high with 16.
        auto* tight = new AppButton(localText(kind.title, lang), {.kind = kind.kind, .height = 26, .hPadding = 0});
        auto* wide = new AppButton(localText(kind.title, lang), {.kind = kind.kind, .height = 36, .hPadding = 16});
        // The caption lists the variants in the order of the buttons below it, so the two have to
        // be changed together.
        page->addRow(
            QString::fromLatin1(kind.caption) + QStringLiteral(" · 32, pressed, symbol, 26 padding 0, 36 padding 16"),
            {normal, pressed, symbol, tight, wide});
    }
    return page;
}

// Shows switches and segmented controls, which all start from a fixed choice passed to their
// constructor.
QWidget* gallerySelection(Lang lang)
{
    auto* page = new GalleryPage;
    auto* tinted = new ToggleSwitch(true);
    // Takes the colour from the light palette as a plain value, so the tint stays the same when
    // the sheet is drawn in a dark theme.
    tinted->setTint(Palette::light().success);
    page->addRow(
        QStringLiteral("switch · on, off, on with a tint"), {new ToggleSwitch(true), new ToggleSwitch(false), tinted});

    // Both controls share these options and differ only in the selected index, 0 and then 1.
    const QList<QString> dialects {localText(K::egyptian, lang), localText(K::gulf, lang)};
    auto* first = new Segmented(dialects, 0);
    auto* second = new Segmented(dialects, 1);
    page->addRow(QStringLiteral("segmented · fit, first or second selected"), {first, second});

    const QList<QString> themes {
        localText(K::themeSystem, lang), localText(K::themeLight, lang), localText(K::themeDark, lang)};
    // Index 2 is the dark theme, the last of the three options. It selects a segment in this
    // sample and does not switch the sheet's own theme.
    auto* fill = new Segmented(themes, 2);
    fill->setWidth(Segmented::Width::fill);
    fill->setThumbHeight(30);
    // Added as a wide sample, because a control that fills needs the page's whole width to show
    // it.
    page->addWide(QStringLiteral("segmented · fill, thumb 30"), fill);

    // The index follows the order of the options: English is 0 and Arabic is 1, so the picture
    // selects its own language.
    auto* language = new Segmented({localText(K::english, lang), localText(K::arabic, lang)}, lang == Lang::ar ? 1 : 0);
    // The language picker reads the same in both languages.
    language->setLayoutDirection(Qt::LeftToRight);
    page->addRow(QStringLiteral("segmented · always left to right"), {language});
    return page;
}

// Shows text fields whose direction should follow their content. The Latin and Arabic words are
// therefore the same in both languages, which puts text of the opposite direction into each
// picture.
QWidget* galleryFields(Lang lang)
{
    auto* page = new GalleryPage;
    auto* empty = new QField(localText(K::wordField, lang));
    page->addWide(QStringLiteral("field · empty with its placeholder"), empty);
    auto* latin = new QField(localText(K::wordField, lang));
    latin->setBoundText(QStringLiteral("Figma"));
    page->addWide(QStringLiteral("field · a Latin word lays out left to right"), latin);
    auto* arabic = new QField(localText(K::wordField, lang));
    arabic->setBoundText(QString::fromUtf8("ميتنج"));
    page->addWide(QStringLiteral("field · an Arabic word lays out right to left"), arabic);
    // Here the word does follow the picture's language, since the row is about the error look and
    // not about direction.
    auto* error = new QField(localText(K::wordField, lang));
    error->setBoundText(gallerySample(lang, "Figma", "فيجما"));
    error->setHasError(true);
    page->addWide(QStringLiteral("field · with an error"), error);
    // The placeholder is Arabic in the English picture too, and no text is set that would hide it.
    auto* arabicPlaceholder = new QField(QString::fromUtf8("ابحث في الكلمات"));
    page->addWide(QStringLiteral("field · an Arabic placeholder"), arabicPlaceholder);
    auto* fixed = new QField(localText(K::wordField, lang));
    // Set on the inner field; without it the Arabic word would lay out right to left, like the one
    // two rows further up.
    fixed->field()->setFixedDirection(Qt::LeftToRight);
    fixed->setBoundText(QString::fromUtf8("ميتنج"));
    page->addWide(QStringLiteral("field · fixed left to right with Arabic text"), fixed);
    return page;
}

QWidget* galleryNotices(Lang lang)
{
    auto* page = new GalleryPage;
    // An action that does nothing: the bars need a callback to show a button, but nobody presses
    // it in a picture.
    const auto nothing = [] {};
    page->addWide(QStringLiteral("notice bar · neutral"),
        new NoticeBar(localText(K::learningOff, lang), NoticeBar::Tone::neutral));
    page->addWide(QStringLiteral("notice bar · neutral with an action"),
        new NoticeBar(localText(K::learningOff, lang), NoticeBar::Tone::neutral, localText(K::turnOn, lang), nothing));
    page->addWide(QStringLiteral("notice bar · warning"),
        new NoticeBar(localText(K::microphoneOffNotice, lang), NoticeBar::Tone::warning));
    page->addWide(QStringLiteral("notice bar · warning with an action"),
        new NoticeBar(localText(K::accessibilityOffNotice, lang), NoticeBar::Tone::warning,
            localText(K::openDesktopSettings, lang), nothing));
    // Passes a button title and deliberately no callback, the one case in which a title alone must
    // not bring up a button.
    page->addWide(QStringLiteral("notice bar · a title without an action shows no button"),
        new NoticeBar(localText(K::cantConnect, lang), NoticeBar::Tone::warning, localText(K::retry, lang)));
    // Joins two help texts with a space to get a message long enough to wrap, with an action
    // button beside it to narrow the space further.
    page->addWide(QStringLiteral("notice bar · a long message wraps"),
        new NoticeBar(localText(K::learningWorksHelp, lang) + QLatin1Char(' ') + localText(K::nothingLearned, lang),
            NoticeBar::Tone::warning, localText(K::turnOn, lang), nothing));
    return page;
}

// Shows one empty state. The example's kind picks the wording: a correction gets the dictionary
// texts, and the other kinds, a cue or none, get the snippet texts.
QWidget* galleryEmpty(Lang lang, EmptyExample example, bool withButton)
{
    // Has to be read before the example is moved into the content below.
    const bool correction = example.kind == EmptyExample::Kind::correction;
    EmptyState::Content content {
        .title = localText(correction ? K::dictEmptyTitle : K::snipEmptyTitle, lang),
        .message = localText(correction ? K::dictEmptyBody : K::snipEmptyBody, lang),
        .button = localText(correction ? K::addWord : K::createSnippet, lang),
        .icon = "plus",
        .example = std::move(example),
    };
    auto* page = new GalleryPage;
    // An empty function stands for no action. The content carries a button title in either case,
    // so the callback is the only difference between the two forms.
    page->addWide(QStringLiteral("empty state"),
        new EmptyState(std::move(content), withButton ? std::function<void()>([] {}) : std::function<void()> {}));
    return page;
}

// Fills a toast from its parts. The undo callback stays empty unless asked for, and when set it
// does nothing, since only its presence matters to the picture.
Toast galleryToast(std::string id, const QString& text, bool undoable, bool check)
{
    Toast toast;
    toast.id = std::move(id);
    toast.text = text.toStdString();
    if (undoable)
        toast.undo = [] {};
    toast.check = check;
    return toast;
}

// Shows the toast variants. The first goes through the store and the others are handed straight to
// their view.
QWidget* galleryToasts(SettingsStoreObject& store, Lang lang)
{
    auto* page = new GalleryPage;
    // The page area shows the store's toast: published the way pages publish one.
    store.store().show(galleryToast({}, localText(K::removed, lang), false, false));
    // Reads the toast back from the store, so show has to come first: there is nothing to
    // dereference until one is published.
    page->addRow(QStringLiteral("toast · plain"), {new ToastView(*store.store().toast())});
    page->addRow(QStringLiteral("toast · with Undo"),
        {new ToastView(galleryToast("undo", localText(K::toastRemovedNever, lang), true, false))});
    page->addRow(QStringLiteral("toast · confirmation"),
        {new ToastView(galleryToast("check", localText(K::supportSent, lang), false, true))});
    // Undo is set on purpose although the caption says it is not shown; the row checks that the
    // hint and key caps win over it.
    Toast keys = galleryToast("keys", localText(K::supportSent, lang), true, true);
    keys.hint = localText(K::pasteAgain, lang).toStdString();
    keys.keys = {"Ctrl", "Alt", "V"};
    page->addRow(QStringLiteral("toast · confirmation with a hint and key caps (Undo never shown)"),
        {new ToastView(std::move(keys))});
    return page;
}

// Shows correction marks, section headers and permission chips, with sample words that differ
// between the languages where spelling matters.
QWidget* galleryMarks(Lang lang)
{
    auto* page = new GalleryPage;
    const QString from = gallerySample(lang, "Figmaa", "فيجمـا");
    const QString to = gallerySample(lang, "Figma", "فيجما");
    page->addWide(QStringLiteral("correction · chip"), new CorrectionMark(from, to, CorrectionMark::Look::chip));
    // The query is spelt differently from the text it should mark: CAFE against Café in English,
    // and a form without vowel signs in Arabic. The row thus covers matching across case and
    // accents.
    page->addWide(QStringLiteral("correction · plain, the query marked"),
        new CorrectionMark(gallerySample(lang, "cafe", "قهوه"), gallerySample(lang, "Café au lait", "قَهْوَة بالحليب"),
            CorrectionMark::Look::plain, gallerySample(lang, "CAFE", "قهوة")));
    // addWide gives a sample the full width, so the mark sits in a plain wrapper. There it keeps
    // its fixed 300, and the stretch takes the rest.
    auto* narrow = new QWidget;
    auto* narrowRow = new QHBoxLayout(narrow);
    narrowRow->setContentsMargins(0, 0, 0, 0);
    auto* truncated = new CorrectionMark(gallerySample(lang, "meating", "ميتنج"),
        gallerySample(lang, "a meeting about the quarterly figures and the plan for next year",
            "اجتماع عن أرقام الربع وخطة العام القادم وما بعده"),
        CorrectionMark::Look::plain);
    truncated->setFixedWidth(300);
    narrowRow->addWidget(truncated);
    narrowRow->addStretch(1);
    page->addWide(QStringLiteral("correction · plain, too long for 300: the right form is cut"), narrow);

    page->addWide(QStringLiteral("section header · title"), new SectionHeader(localText(K::wordsToRecognise, lang)));
    page->addWide(QStringLiteral("section header · helper and trailing figure"),
        new SectionHeader(localText(K::learnedTitle, lang), localText(K::learnedHelper, lang), QStringLiteral("12")));
    // The helper is an empty optional, as the figure is the third argument and cannot be given
    // without it.
    page->addWide(QStringLiteral("section header · trailing figure only"),
        new SectionHeader(localText(K::today, lang), std::nullopt, QStringLiteral("1,204")));
    page->addRow(QStringLiteral("permission chip · allowed, not allowed"),
        {new PermissionChip(localText(K::permMicrophone, lang), true),
            new PermissionChip(localText(K::permAccessibility, lang), false)});
    return page;
}

// A text style and the name printed for it, since an enum value has no text of its own.
struct GalleryStyle {
    TextStyle style;
    const char* name;
};

// Sized by textStyleCount, so more rows than styles do not compile. If the count grows without a
// new row, the last entry has a null name, which fromLatin1 turns into an empty caption.
constexpr std::array<GalleryStyle, textStyleCount> galleryStyles {{
    {TextStyle::largeTitle, "largeTitle"},
    {TextStyle::largeBody, "largeBody"},
    {TextStyle::largeBodyLoose, "largeBodyLoose"},
    {TextStyle::windowTitle, "windowTitle"},
    {TextStyle::sheetTitle, "sheetTitle"},
    {TextStyle::sectionTitle, "sectionTitle"},
    {TextStyle::body, "body"},
    {TextStyle::navItem, "navItem"},
    {TextStyle::navItemSelected, "navItemSelected"},
    {TextStyle::bodySmall, "bodySmall"},
    {TextStyle::label, "label"},
    {TextStyle::caption, "caption"},
    {TextStyle::chip, "chip"},
    {TextStyle::button, "button"},
    {TextStyle::titleFixed, "titleFixed"},
    {TextStyle::pageTitle, "pageTitle"},
    {TextStyle::panelTitle, "panelTitle"},
    {TextStyle::bannerTitle, "bannerTitle"},
    {TextStyle::footnote, "footnote"},
}};

// Shows one line of text for each listed style, then a longer one that wraps.
QWidget* galleryType(Lang lang)
{
    auto* page = new GalleryPage;
    for (const GalleryStyle& style : galleryStyles) {
        // Used only for the caption; the label gets its style separately. The spec is asked for
        // with the language, so the numbers may differ between the two pictures.
        const TextSpec spec = Typography::spec(style.style, lang);
        auto* sample = new TextLabel(
            localText(K::dictEmptyTitle, lang) + QStringLiteral(" · ") + localText(K::welcomeTagline, lang),
            TextFace::style(style.style), ColourRole::of(&Palette::text));
        // The first arg fills %1 with the size and the second fills %2 with the line height: 14
        // and 20 would read "14 / 20" after the name.
        page->addWide(
            QString::fromLatin1(style.name) + QStringLiteral(" · %1 / %2").arg(spec.size).arg(spec.line), sample);
    }
    // Two lines show the style's line height.
    auto* twoLines = new TextLabel(
        localText(K::deleteBody, lang), TextFace::style(TextStyle::body), ColourRole::of(&Palette::textSecondary));
    // Without wrapping, the text would stay on one line and its line height could not be seen.
    twoLines->setWrap(TextBlock::Wrap::words);
    page->addWide(QStringLiteral("body · wrapped"), twoLines);
    return page;
}

// A palette colour and its printed name. The colour is a pointer to a member of Palette, not a
// value, so the same table serves whichever palette is in use.
struct GallerySwatch {
    QColor Palette::*colour;
    const char* name;
};

// The count has to match the rows: one row too many does not compile, and one too few leaves a
// null member pointer that must not be used to read a colour.
constexpr std::array<GallerySwatch, 46> gallerySwatches {{
    {&Palette::window, "window"},
    {&Palette::sidebar, "sidebar"},
    {&Palette::surface, "surface"},
    {&Palette::sidebarSelected, "sidebarSelected"},
    {&Palette::segmentThumb, "segmentThumb"},
    {&Palette::track, "track"},
    {&Palette::fieldQuiet, "fieldQuiet"},
    {&Palette::scrim, "scrim"},
    {&Palette::divider, "divider"},
    {&Palette::control, "control"},
    {&Palette::tagNeutral, "tagNeutral"},
    {&Palette::chartBar, "chartBar"},
    {&Palette::text, "text"},
    {&Palette::textSecondary, "textSecondary"},
    {&Palette::textMuted, "textMuted"},
    {&Palette::placeholder, "placeholder"},
    {&Palette::accent, "accent"},
    {&Palette::accentHover, "accentHover"},
    {&Palette::accentPressed, "accentPressed"},
    {&Palette::accentSoft, "accentSoft"},
    {&Palette::accentInk, "accentInk"},
    {&Palette::accentEdge, "accentEdge"},
    {&Palette::focusRing, "focusRing"},
    {&Palette::accentBorder, "accentBorder"},
    {&Palette::success, "success"},
    {&Palette::successSoft, "successSoft"},
    {&Palette::successInk, "successInk"},
    {&Palette::warning, "warning"},
    {&Palette::warningDot, "warningDot"},
    {&Palette::warningSoft, "warningSoft"},
    {&Palette::warningInk, "warningInk"},
    {&Palette::danger, "danger"},
    {&Palette::dangerSoft, "dangerSoft"},
    {&Palette::dangerInk, "dangerInk"},
    {&Palette::toastBg, "toastBg"},
    {&Palette::toastText, "toastText"},
    {&Palette::toastAction, "toastAction"},
    {&Palette::bannerBg, "bannerBg"},
    {&Palette::bannerLine, "bannerLine"},
    {&Palette::secondaryFill, "secondaryFill"},
    {&Palette::cardSelected, "cardSelected"},
    {&Palette::chatBg, "chatBg"},
    {&Palette::chatBubble, "chatBubble"},
    {&Palette::sampleBg, "sampleBg"},
    {&Palette::linkedIn, "linkedIn"},
    {&Palette::linkedInPressed, "linkedInPressed"},
}};

// The five steps of the palette's heat scale.
class GalleryHeatStrip final : public QWidget {
public:
    // Five slots of 32 make a width of 160. A step fills 28 of its slot, and the remaining 4 are
    // the gap to the next.
    GalleryHeatStrip() { setFixedSize(5 * 32, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Looked up while painting, so the strip uses the palette of the theme it is drawn in.
        const Palette& palette = ThemeContext::of(this).palette();
        for (int step = 0; step < 5; ++step) {
            // The scale reads in the interface direction.
            const int slot = layoutDirection() == Qt::RightToLeft ? 4 - step : step;
            // Without this the painter's default pen would draw a dark outline around each step.
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.heat.at(static_cast<std::size_t>(step)));
            // Step 0 starts at x 0 from left to right; from right to left it takes slot 4 and
            // starts at 4 * 32 = 128.
            painter.drawRoundedRect(QRectF(slot * 32, 0, 28, 20), 4, 4);
        }
    }
};

// Shows the named colours in a grid and the heat scale below it. It takes no language, because the
// names are identifiers from the code.
QWidget* galleryPalette()
{
    auto* page = new GalleryPage;
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(10);
    cells->setVerticalSpacing(8);
    constexpr int columns = 4;
    int index = 0;
    for (const GallerySwatch& swatch : gallerySwatches) {
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* chip = new RoundedBox(ColourRole::of(swatch.colour), 5);
        // The outline keeps a chip visible when its colour equals the window colour behind it, as
        // the window swatch does.
        chip->setOutline(ColourRole::of(&Palette::divider), 1);
        chip->setFixedSize(28, 20);
        row->addWidget(chip);
        row->addWidget(new TextLabel(QString::fromLatin1(swatch.name), TextFace::style(TextStyle::footnote),
            ColourRole::of(&Palette::textSecondary)));
        row->addStretch(1);
        // Fills the grid row by row: index 5 lands in row 1, column 1. The 46 swatches need 12
        // rows, the last one holding two.
        cells->addWidget(cell, index / columns, index % columns);
        ++index;
    }
    page->addWide(QStringLiteral("palette"), grid);
    page->addRow(QStringLiteral("heat · weakest to strongest"), {new GalleryHeatStrip});
    return page;
}

// Teaching banners from the fullest to the plainest, and the ring spinner at its sizes.
QWidget* galleryBanners(Lang lang)
{
    auto* page = new GalleryPage;
    page->addWide(QStringLiteral("teaching banner · title, chips, link, action"),
        new TeachingBanner({.title = gallerySample(lang, "Make it sound like you", "خلّيه يشبهك"),
            .message = gallerySample(lang, "Pick a tone for each kind of app, and Zorvi writes that way.",
                "اختر نبرة لكل نوع من التطبيقات، وزورفي يكتب بها."),
            .chips = {gallerySample(lang, "Casual", "عادي"), gallerySample(lang, "Formal", "رسمي")},
            .link = gallerySample(lang, "How it works", "كيف يعمل"),
            .action = gallerySample(lang, "Set up styles", "اضبط الأساليب")}));
    // Only the message is given; the title is explicitly empty, and chips, link and action keep
    // their defaults.
    page->addWide(QStringLiteral("teaching banner · message alone"),
        new TeachingBanner({.title = {},
            .message = gallerySample(lang, "Speak at your normal volume: Zorvi hears you even when you talk quietly.",
                "تكلّم بصوتك العادي: زورفي يسمعك حتى لو تكلّمت بهدوء.")}));
    // The false passed to both spinners is the still form named in the caption, so the picture
    // does not depend on when it is taken.
    page->addRow(QStringLiteral("ring spinner · 16, 30, still"),
        {new RingSpinner({.size = 16,
                             .line = 2,
                             .track = ColourRole::of(&Palette::divider),
                             .arc = ColourRole::of(&Palette::accent)},
             false),
            new RingSpinner({.size = 30,
                                .line = 2.5,
                                .track = ColourRole::of(&Palette::divider),
                                .arc = ColourRole::of(&Palette::accent)},
                false)});
    return page;
}

// Wraps a build function into a state at the gallery's common width. The height is 0 unless the
// caller gives one, as the empty-state sheets do with 420.
SnapshotState galleryState(std::string name, std::function<QWidget*(SettingsStoreObject&, Lang)> build, int height = 0)
{
    return SnapshotState {
        .name = std::move(name),
        .size = QSize(GalleryStates::galleryWidth, height),
        .build = std::move(build),
    };
}

} // namespace

// Lists the sheets in a fixed order. The small lambdas give the builders one common signature and
// drop the arguments a builder does not need, such as the store, or the language for the palette.
std::vector<SnapshotState> GalleryStates::states()
{
    return {
        galleryState("gallery-buttons", [](SettingsStoreObject&, Lang lang) { return galleryButtons(lang); }),
        galleryState("gallery-selection", [](SettingsStoreObject&, Lang lang) { return gallerySelection(lang); }),
        galleryState("gallery-fields", [](SettingsStoreObject&, Lang lang) { return galleryFields(lang); }),
        galleryState("gallery-notices", [](SettingsStoreObject&, Lang lang) { return galleryNotices(lang); }),
        galleryState(
            "gallery-empty-correction",
            [](SettingsStoreObject&, Lang lang) {
                // The example is made inside the lambda because its word depends on the language,
                // which is known only when the picture is built.
                return galleryEmpty(lang, EmptyExample::correction(gallerySample(lang, "Figmaa", "فيجمـا")), true);
            },
            420),
        galleryState(
            "gallery-empty-cue",
            [](SettingsStoreObject&, Lang lang) {
                return galleryEmpty(lang, EmptyExample::cue(gallerySample(lang, "my address", "عنواني")), true);
            },
            420),
        galleryState(
            "gallery-empty-plain",
            [](SettingsStoreObject&, Lang lang) { return galleryEmpty(lang, EmptyExample::none(), false); }, 420),
        galleryState(
            "gallery-toasts", [](SettingsStoreObject& store, Lang lang) { return galleryToasts(store, lang); }),
        galleryState("gallery-marks", [](SettingsStoreObject&, Lang lang) { return galleryMarks(lang); }),
        galleryState("gallery-type", [](SettingsStoreObject&, Lang lang) { return galleryType(lang); }),
        galleryState("gallery-palette", [](SettingsStoreObject&, Lang) { return galleryPalette(); }),
        galleryState("gallery-banners", [](SettingsStoreObject&, Lang lang) { return galleryBanners(lang); }),
    };
}

} // namespace zorvi::app
