/*
 * Builds the sample user profile as a JSON document and reads it through ProfileView, so the
 * samples pass through the reader's own rules. Small helpers write one record of each kind, and
 * sampleDocument puts them together with the settings. The transform and style profiles start from
 * that decoded profile and then change its fields directly, without a second decoding. Records
 * refer to each other by id, so an id changed in one place must be changed wherever it is used.
 */
#include "Samples/SampleProfile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace zorvi::Samples {

namespace {

using SN = std::string_view;

// The samples keep their dates as the one-letter text the records allow.
constexpr SN undated = "t";

// Day and second are padded to two digits: day 9 and second 1 give "2026-10-09T09:00:01.000Z", 24
// characters that fit the buffer with room to spare.
std::string octoberMorning(int day, int second = 0)
{
    char text[32];
    std::snprintf(text, sizeof text, "2026-10-%02dT09:00:%02d.000Z", day, second);
    return text;
}

// The starred, imported and hits keys are written only when they say something; a false flag or a
// zero count leaves its key out. The second sets apart entries created on the same day, as with
// "d6" and "d7".
OrderedJson dictionaryEntry(SN id, SN term, SN source, int day, bool starred, bool imported, int hits, int second = 0)
{
    OrderedJson entry = OrderedJson::object();
    entry["id"] = id;
    entry["term"] = term;
    entry["source"] = source;
    entry["createdAt"] = octoberMorning(day, second);
    entry["updatedAt"] = undated;
    if (starred)
        entry["starred"] = true;
    if (imported)
        entry["imported"] = true;
    if (hits != 0)
        entry["hits"] = hits;
    return entry;
}

// As in the dictionary, a zero count leaves out hits; "r1" is such a row.
OrderedJson replacement(SN id, SN from, SN to, SN source, int day, int hits)
{
    OrderedJson entry = OrderedJson::object();
    entry["id"] = id;
    entry["from"] = from;
    entry["to"] = to;
    entry["source"] = source;
    entry["createdAt"] = octoberMorning(day);
    entry["updatedAt"] = undated;
    if (hits != 0)
        entry["hits"] = hits;
    return entry;
}

// The rich key appears only when a formatted form is passed; the text key is present either way
// and holds the plain form.
OrderedJson snippet(SN id, SN cue, const std::string& text, std::optional<std::string> rich = std::nullopt)
{
    OrderedJson entry = OrderedJson::object();
    entry["id"] = id;
    entry["cue"] = cue;
    entry["text"] = text;
    if (rich)
        entry["rich"] = *rich;
    entry["createdAt"] = undated;
    entry["updatedAt"] = undated;
    return entry;
}

// The itemIds name the dictionary or replacement records the event produced, so they must match
// ids in the same document.
OrderedJson recent(SN id, SN kind, SN from, SN to, std::vector<std::string> itemIds, SN learnedAt)
{
    OrderedJson entry = OrderedJson::object();
    entry["id"] = id;
    entry["kind"] = kind;
    entry["from"] = from;
    entry["to"] = to;
    entry["itemIds"] = std::move(itemIds);
    entry["learnedAt"] = learnedAt;
    return entry;
}

OrderedJson sampleDocument(Lang lang, const SampleProfileOptions& options)
{
    // Maps a written form to the preferred one. The recent item "x2" repeats the first pair, so
    // the two must be changed together.
    OrderedJson spelling = OrderedJson::object();
    spelling["عاوز"] = "عايز";
    spelling["دلوقت"] = "دلوقتي";
    spelling["كدا"] = "كده";
    spelling["علشان"] = "عشان";
    spelling["النهاردة"] = "النهارده";

    OrderedJson settings = OrderedJson::object();
    settings["dialect"] = "egyptian";
    settings["digits"] = "western";
    settings["englishTerms"] = "latin";
    settings["hotkey"] = "right-option";
    // Without a value the key is left out altogether rather than written as null.
    if (options.commandKey)
        settings["commandKey"] = *options.commandKey;
    settings["autoLearn"] = options.autoLearn;
    settings["uiLanguage"] = lang == Lang::ar ? "ar" : "en";
    settings["spelling"] = std::move(spelling);

    OrderedJson document = OrderedJson::object();
    document["revision"] = 12;
    document["settings"] = std::move(settings);
    // The four lists exist from the start, so an empty profile still has every key, with empty
    // arrays, and keeps its settings and spelling pairs.
    document["dictionary"] = OrderedJson::array();
    document["replacements"] = OrderedJson::array();
    document["snippets"] = OrderedJson::array();
    document["recent"] = OrderedJson::array();
    if (options.empty)
        return document;

    const std::string signature
        = "Best regards, " + std::string(SampleNames::fullName) + " · " + std::string(SampleNames::brand);
    document["dictionary"] = OrderedJson::array({
        dictionaryEntry("d1", "ROAS", "learned", 1, true, false, 42),
        dictionaryEntry("d2", SampleNames::brand, "learned", 2, false, false, 27),
        dictionaryEntry("d3", "call to action", "manual", 3, false, false, 6),
        dictionaryEntry("d4", SampleNames::adTool, "manual", 4, false, false, 19),
        dictionaryEntry("d5", "التجمع الخامس", "manual", 5, true, false, 31),
        dictionaryEntry("d6", SampleNames::engineer, "manual", 9, false, true, 12),
        dictionaryEntry("d7", SampleNames::shopPlatform, "manual", 9, false, true, 8, 1),
    });
    document["replacements"] = OrderedJson::array({
        replacement("r1", "الروئس", "ROAS", "learned", 6, 0),
        replacement("r2", "سي تي ايه", "CTA", "manual", 7, 14),
        replacement("r3", "سعودي أربيا", "Saudi Arabia", "manual", 8, 3),
    });
    // The id "s3" is also used by stylesProfile for the sign-off. "s4" takes its plain and
    // formatted text from one parsed document, so the two forms cannot drift apart.
    document["snippets"] = OrderedJson::array({
        snippet("s1", "my bank details", "Bank: [YOUR BANK] · Name: [ACCOUNT NAME] · IBAN: [YOUR IBAN]"),
        snippet("s2", "رابط الحجز", "[YOUR BOOKING LINK]"),
        snippet("s3", "my signature", signature),
        snippet("s4", "عنواني", addressSnippet().plainText(), addressSnippet().markdown()),
    });
    // Newest first. "x1" points at the replacement "r1" and "x3" at the dictionary word "d2"; "x2"
    // has no ids because spelling pairs are keyed by their text.
    document["recent"] = OrderedJson::array({
        recent("x1", "replacement", "الروئس", "ROAS", {"r1"}, "2026-10-14T14:00:00.000Z"),
        recent("x2", "spelling", "عاوز", "عايز", {}, "2026-10-13T12:00:00.000Z"),
        recent("x3", "dictionary", SampleNames::brandArabic, SampleNames::brand, {"d2"}, "2026-10-12T12:00:00.000Z"),
    });
    return document;
}

// The samples are constants: one that does not read is a fault of this file.
ProfileView decodeSample(const OrderedJson& document)
{
    // The document is written out as text and parsed again before decoding. An exception from any
    // of these steps prints its message and ends the process, so callers do not have to handle a
    // missing profile.
    try {
        return ProfileView::fromJson(Json::parse(document.dump()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zorvi: the sample profile does not read: %s\n", error.what());
        std::abort();
    }
}

constexpr std::array<SN, 7> moreTransformNames {
    "Tweet", "Meeting notes", "Cold email", "Story", "Summary", "Bullet list", "Thank-you note"};

// Changes only A to Z and leaves other bytes alone, whatever the locale. It puts a transform's
// name in mid-sentence: "Cold email" becomes "cold email".
std::string lowerAscii(SN text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

CustomTransform postTransform(Lang lang)
{
    const SN arabicSample = "بعد شهرين من الشغل على حملة رمضان، اتعلمنا إن العميل اللي بيرجع يشتري تاني أهم من أي "
                            "عميل جديد، وإن الرسالة البسيطة بتكسب.";
    // Nine copies of the paragraph joined by eight single spaces, with none at either end, make
    // one long sample beside the short English one.
    std::string longSample;
    for (int time = 0; time < 9; ++time) {
        if (time > 0)
            longSample += ' ';
        longSample += arabicSample;
    }
    CustomTransform transform;
    transform.id = "t1";
    transform.name = lang == Lang::ar ? "بوست LinkedIn" : "LinkedIn post";
    transform.prompt = lang == Lang::ar
        ? "حوّل ملاحظاتي لبوست LinkedIn قصير. ابدأ بجملة قوية، وخلّيه أقل من 120 كلمة، واختم بسؤال."
        : "Turn my notes into a short LinkedIn post. Start with one strong line, keep it under 120 words, end with a "
          "question.";
    transform.samples = {longSample,
        "Three things I learned launching our first paid campaign: start small, watch the cost per click every day, "
        "and never stop testing the first line of the ad. The rest is patience and good notes."};
    transform.createdAt = undated;
    transform.updatedAt = undated;
    return transform;
}

} // namespace

// Parsed on the first call and kept for the rest of the run, so the returned reference stays valid
// and both forms of "s4" come from the same object.
const RichDoc& addressSnippet()
{
    static const RichDoc doc = RichDoc::parse("**" + std::string(SampleNames::fullNameArabic)
        + "**\n- 14 شارع النخيل، التجمع الخامس\n- القاهرة، مصر\n"
          "[لوكيشن على الخريطة](https://maps.example.com/?q=30.0074,31.4913) *(الدور التالت)*");
    return doc;
}

ProfileView sampleProfile(Lang lang, const SampleProfileOptions& options)
{
    return decodeSample(sampleDocument(lang, options));
}

ProfileView transformsProfile(Lang lang, int count, std::optional<std::string> autoApply)
{
    ProfileView profile = sampleProfile(lang);
    profile.transforms = {postTransform(lang)};
    // The LinkedIn transform is present whatever the count, so only count - 1 more are wanted,
    // held between 0 and the seven names. A count of 0 or 1 gives one transform, 3 gives three,
    // and 20 gives eight.
    const int more = std::clamp(count - 1, 0, static_cast<int>(moreTransformNames.size()));
    for (int k = 1; k <= more; ++k) {
        const SN name = moreTransformNames[static_cast<std::size_t>(k - 1)];
        CustomTransform transform;
        // "t1" is taken by the LinkedIn transform, so the numbering runs one ahead of k: k = 1
        // gives "t2" with the name "Tweet", and k = 7 gives "t8".
        transform.id = "t" + std::to_string(k + 1);
        transform.name = std::string(name);
        transform.prompt = "Rewrite it as a " + lowerAscii(name) + ".";
        transform.createdAt = undated;
        transform.updatedAt = undated;
        profile.transforms.push_back(std::move(transform));
    }
    // Stored as passed, with no check against the transforms built above; nullopt leaves no
    // transform to apply.
    profile.settings.autoApplyTransform = std::move(autoApply);
    profile.settings.polish.instructions = lang == Lang::ar
        ? std::vector<std::string> {"ما تستخدمش إيموجي.", "خلّي الكلمات المصري زي «بقى» و«خلاص»."}
        : std::vector<std::string> {"Never use emojis.", "Keep Egyptian words like «بقى» and «خلاص»."};
    return profile;
}

ProfileView stylesProfile(Lang lang, const StyleProfileOptions& options)
{
    ProfileView profile = sampleProfile(lang);
    UserSettings& settings = profile.settings;
    // Cleared first, so that without the tones option the profile has no tones at all, whatever
    // the decoded profile held.
    settings.tones.clear();
    if (options.tones)
        settings.tones = {{"personal", "casual"}, {"work", "excited"}, {"email", "formal"}, {"other", "casual"}};
    settings.categoryOverrides = {{"site:" + std::string(SampleNames::website), "personal"}};
    settings.cleanupLevel = options.cleanup;
    settings.styles.starting.clear();
    // Exactly one of the two fields is set: either the id of the signature snippet from
    // sampleDocument, or the first name in the script of the language.
    settings.styles.signOff = options.snippetSignOff
        ? SignOff {.name = std::nullopt, .snippetId = "s3"}
        : SignOff {.name = std::string(lang == Lang::ar ? SampleNames::firstNameArabic : SampleNames::firstName),
            .snippetId = std::nullopt};
    return profile;
}

} // namespace zorvi::Samples
