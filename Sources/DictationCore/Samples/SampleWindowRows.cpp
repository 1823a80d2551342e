/*
 * Supplies the contents of several sample windows: change comparisons, the account-deletion sheet,
 * the transform choices and a character frame at a given moment. The comparison rows carry
 * finished states, while the deletion rows carry functions that the caller applies to a form. The
 * character is driven by a computed time instead of the real clock, which makes its frame
 * repeatable.
 */
#include "Samples/SampleWindowRows.h"

#include "Character/CharacterIndicator.h"
#include "Interface/L10n.h"
#include "Styles/BuiltinTransform.h"

#include <array>
#include <chrono>

namespace zorvi::Samples {

namespace {

// The list of missing items is passed in by the row; it is not worked out here from the two texts.
ViewChangesState ready(
    std::string original, std::string rewritten, ViewChanges::Origin origin, std::vector<std::string> missing = {})
{
    return {ViewChangesState::Ready {
        ViewChanges(std::move(original), std::move(rewritten), std::move(origin), std::move(missing))}};
}

ViewChanges::Origin byPolish()
{
    return {ViewChanges::Origin::Transform {"polish"}};
}

} // namespace

std::vector<ViewChangesRow> viewChangesStates()
{
    const std::string originalA = "اممم بص، الحملة بتاعة رمضان يعني جابت نتايج كويسة أوي والـ CPC نزل لـ 2.5";
    const std::string rewrittenA = "حملة رمضان حققت نتائج قوية، والـ CPC نزل لـ 2.5.";
    const std::string instruction = "خليها أقصر وأذكر الميعاد";
    const ViewChanges::Origin byCommand {ViewChanges::Origin::Command {instruction}};
    // The first three rows use one pair of texts at widths 620, 520 and 324, so only the layout
    // differs. "changes-good" has the same text on both sides. In "changes-command-ready" the
    // rewrite drops the hour 3, which the row lists as missing, "15:00".
    return {
        {"changes-columns", 620, ready(originalA, rewrittenA, byPolish())},
        {"changes-stacked", 520, ready(originalA, rewrittenA, byPolish())},
        {"changes-narrow", 324, ready(originalA, rewrittenA, byPolish())},
        {"changes-english", 620,
            ready("um so the meeting got moved to like tomorrow morning", "The meeting moved to tomorrow morning.",
                byPolish())},
        {"changes-good", 620, ready(rewrittenA, rewrittenA, byPolish())},
        {"changes-command-working", 620, {ViewChangesState::Working {byCommand}}},
        {"changes-command-ready", 620,
            ready("هبعتلك الـ invoice بكرة الساعة 3 إن شاء الله", "هبعتلك الـ invoice بكرة", byCommand, {"15:00"})},
        {"changes-failed", 620, {ViewChangesState::Failed {instruction}}},
    };
}

std::vector<DeleteSheetRow> deleteSheetStates()
{
    return {
        {"delete-typing",
            [](SheetForm& form, Lang) {
                // Four of the six letters, so the confirmation word is still incomplete.
                form.confirmText = "DELE";
                form.confirmFocused = true;
            }},
        {"delete-confirmed",
            [](SheetForm& form, Lang) {
                form.confirmText = "DELETE";
                form.confirmFocused = true;
            }},
        {"delete-closefailed",
            [](SheetForm& form, Lang lang) {
                // This row sets no focus, so the field keeps what the reset form gave it.
                form.confirmText = "DELETE";
                form.error = std::string(L10n::t(K::deleteCloseFailed, lang));
            }},
    };
}

std::vector<std::pair<std::string, std::string>> sampleTransformOptions(Lang lang)
{
    // The order of this table is the order in which the choices are returned.
    constexpr std::array<std::pair<BuiltinTransform, K>, 5> builtins {{
        {BuiltinTransform::polish, K::tfPolish},
        {BuiltinTransform::promptEngineer, K::tfPromptEngineer},
        {BuiltinTransform::fusha, K::tfFusha},
        {BuiltinTransform::english, K::tfEnglish},
        {BuiltinTransform::professional, K::tfProfessional},
    }};
    std::vector<std::pair<std::string, std::string>> options;
    for (const auto& [transform, title] : builtins)
        options.emplace_back(std::string(toRaw(transform)), std::string(L10n::t(title, lang)));
    // The prefix sets a custom transform's identifier apart from the raw names above. The title is
    // written out here and not read from the profile, so a new name for "t1" there must be
    // repeated here.
    options.emplace_back("custom:t1", lang == Lang::ar ? "بوست LinkedIn" : "LinkedIn post");
    return options;
}

int characterSteps(double seconds)
{
    int steps = 0;
    // A part of a step counts as a whole one: 0.04 seconds take three steps and reach 0.05. Zero
    // or a negative value takes none.
    for (double elapsed = 0; seconds > 0 && elapsed < seconds; elapsed += 1.0 / 60)
        ++steps;
    return steps;
}

IndicatorFrame characterFrame(
    const CharacterManifest& manifest, const IndicatorState& state, float level, double seconds)
{
    // A new indicator for each call keeps earlier calls from influencing the frame.
    CharacterIndicator indicator(manifest);
    const TimePoint epoch {};
    // This update at the epoch gives a frame even when no step follows.
    IndicatorFrame frame = indicator.update(state, level, epoch);
    double elapsed = 0;
    for (int step = 0; step < characterSteps(seconds); ++step) {
        elapsed += 1.0 / 60;
        // The time is converted from the running sum and not step by step, so what the cast cuts
        // off does not add up. Each step goes through the same indicator, and only the last frame
        // is returned.
        frame = indicator.update(state, level,
            epoch + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(elapsed)));
    }
    return frame;
}

} // namespace zorvi::Samples
