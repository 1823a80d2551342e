/*
 * Checks how the profile document is read from JSON and written back. Two base documents, one full
 * and one with few keys, go through ProfileView::fromJson, and tests either compare the text that
 * comes out or change one part first and look at the result. Required parts throw JsonDecodeError,
 * some optional ones fall back on their own, and a bad transform only marks its list incomplete.
 * The written text is checked through both toJson and toJsonText, which must agree byte for byte.
 */
#include "Profile/ProfileCollection.h"
#include "Profile/ProfileView.h"
#include "Support/JsonRead.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

// Every field present, keys in the order the service and the client write them.
const std::string fullProfile
    = R"({"revision":12,)"
      R"("account":{"userId":"u-1","email":"sara@example.com","name":"Sara",)"
      R"("features":{"cloudStorage":true,"context":false,"improve":true}},)"
      R"("settings":{"dialect":"egyptian","digits":"western","englishTerms":"latin",)"
      R"("hotkey":"rightOption","autoLearn":true,"uiLanguage":"ar",)"
      R"("spelling":{"انشاء الله":"إن شاء الله"},)"
      R"("styles":{"starting":{"app:com.example.mail":{"style":"formal","email":true}},)"
      R"("signOff":{"name":"Sara","snippetId":"s-1"}},)"
      R"("commandKey":"rightCommand","localStorage":"day","cloudStorage":false,)"
      R"("contextAwareness":true,"tones":{"email":"formal","personal":"very_casual"},)"
      R"("cleanupLevel":"medium","categoryOverrides":{"site:example.com":"work"},)"
      R"("autoApplyTransform":"custom:t-1",)"
      R"("polish":{"concise":true,"clarify":false,"readable":true,"structure":true,)"
      R"("keepVoice":true,"mainIdea":true,"strengthen":false,"instructions":["Keep it short"]},)"
      R"("improve":false},)"
      R"("dictionary":[{"id":"d-1","term":"Zorvi","source":"learned","learnedFrom":"zorby",)"
      R"("createdAt":"2025-05-14T09:00:00Z","updatedAt":"2025-05-14T09:00:00.123Z",)"
      R"("starred":true,"imported":false,"hits":42}],)"
      R"("replacements":[{"id":"r-1","from":"teh","to":"the","source":"manual",)"
      R"("createdAt":"2025-05-14T09:00:00Z","updatedAt":"2025-05-14T09:00:00Z",)"
      R"("starred":false,"imported":true,"hits":3}],)"
      R"("snippets":[{"id":"s-1","cue":"my sign","text":"Sara","rich":"**Sara**",)"
      R"("createdAt":"2025-05-14T09:00:00Z","updatedAt":"2025-05-14T09:00:00Z",)"
      R"("starred":false,"imported":false,"hits":0}],)"
      R"("recent":[{"id":"l-1","kind":"spelling","from":"انشاء الله","to":"إن شاء الله",)"
      R"("itemIds":["d-1"],"learnedAt":"2025-05-15T10:00:00+02:00",)"
      R"("displaced":{"from":"إن شاء الله","to":"انشاء الله"}}],)"
      R"("transforms":[{"id":"t-1","name":"Tweet","shortcut":"ctrl+t","prompt":"Make it a tweet",)"
      R"("samples":["one sample"],"createdAt":"2025-05-01T00:00:00Z","updatedAt":""}]})";

// Leaves out account, transforms and many settings, so it reads only while those stay optional.
// The failure tests start from this text, so adding a required key to the reader breaks them all
// at once.
const std::string minimalProfile
    = R"({"revision":3,"settings":{"dialect":"gulf","digits":"arabic-indic","englishTerms":"arabic",)"
      R"("hotkey":"fn","autoLearn":false,"uiLanguage":"en","spelling":{}},)"
      R"("dictionary":[],"replacements":[],"snippets":[],"recent":[]})";

// Holds the fields a dictionary entry is read with here and leaves out learnedFrom, starred,
// imported and hits, so tests can add a bad value for one of those or erase a required one.
const std::string entry
    = R"({"id":"d-1","term":"Zorvi","source":"manual","createdAt":"2025-05-14T09:00:00Z","updatedAt":"2025-05-14T09:00:00Z"})";

ProfileView read(const Json& json)
{
    return ProfileView::fromJson(json);
}

// Parses a new copy for each call, so a change made for one case can't reach the next one. The
// change runs on the JSON before it is read, which lets it make documents that a ProfileView
// couldn't hold.
Json withChange(const std::string& base, const std::function<void(Json&)>& change)
{
    Json json = Json::parse(base);
    change(json);
    return json;
}

TEST(ProfileView, FullProfileRoundTripsByteForByte)
{
    const ProfileView profile = read(Json::parse(fullProfile));
    // Comparing text also pins key order and the spelling of times: the ".123Z" fraction and the
    // "+02:00" offset must come back as they were read, not in a common form.
    EXPECT_EQ(dumpJson(profile.toJson()), fullProfile);
    EXPECT_EQ(profile.revision, 12);
    ASSERT_EQ(profile.transforms.size(), 1u);
    EXPECT_EQ(profile.transforms[0].shortcut, "ctrl+t");
    EXPECT_FALSE(profile.transformsIncomplete);
    // A second read must give an equal value, so no field is lost in a way that the text alone
    // wouldn't show.
    EXPECT_EQ(read(Json::parse(dumpJson(profile.toJson()))), profile);
}

TEST(ProfileView, MinimalProfileReadsDefaultsAndWritesThemWithoutNulls)
{
    const ProfileView profile = read(Json::parse(minimalProfile));
    EXPECT_EQ(profile.account, std::nullopt);
    EXPECT_TRUE(profile.transforms.empty());
    // No "account" and no "autoApplyTransform"; every other key written, empty ones included.
    EXPECT_EQ(dumpJson(profile.toJson()),
        R"({"revision":3,"settings":{"dialect":"gulf","digits":"arabic-indic","englishTerms":"arabic",)"
        R"("hotkey":"fn","autoLearn":false,"uiLanguage":"en","spelling":{},"styles":{"starting":{},"signOff":{}},)"
        R"("commandKey":"off","localStorage":"store","cloudStorage":true,"contextAwareness":true,"tones":{},)"
        R"("cleanupLevel":"light","categoryOverrides":{},)"
        R"("polish":{"concise":true,"clarify":true,"readable":true,"structure":true,"keepVoice":true,)"
        R"("mainIdea":false,"strengthen":false,"instructions":[]},"improve":true},)"
        R"("dictionary":[],"replacements":[],"snippets":[],"recent":[],"transforms":[]})");
}

// toJsonText and toJson are two ways to the same text. A field added to one and not to the other,
// or written in another place, fails here.
TEST(ProfileView, TheTextWrittenARecordAtATimeIsTheDocumentsText)
{
    ProfileView full = read(Json::parse(fullProfile));
    EXPECT_EQ(full.toJsonText(), fullProfile);
    // Several records of each list, and a bad byte that writing replaces.
    full.dictionary.push_back(full.dictionary.front());
    // The byte FF can't occur in UTF-8. Both writers have to replace it in the same way, since the
    // test compares them with each other and not with a fixed text.
    full.dictionary.back().term = "bad \xFF byte";
    full.replacements.push_back(full.replacements.front());
    full.transforms.push_back(full.transforms.front());
    EXPECT_EQ(full.toJsonText(), dumpJson(full.toJson()));
    // Texts the records write themselves: escapes, control bytes, DEL, Arabic,
    // and sequences that are not UTF-8 (overlong, a surrogate, cut short).
    for (const std::string& text : std::vector<std::string> {"say \"hi\"", "back\\slash", "two\nlines\ttab", std::string("nul\0in", 6),
             "\x01\x1F\x7F", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xC0\xAF", "\xED\xA0\x80",
             "cut \xE2\x82", "\xF4\x90\x80\x80", "\xF0\x9F\x98\x80 fine", ""}) {
        // Each text starts from a new copy of the profile, so a failure belongs to the text
        // printed with it and the lists don't grow from one round to the next.
        ProfileView changed = full;
        changed.dictionary.back().term = text;
        changed.dictionary.back().learnedFrom = text;
        // This is -(2^53 + 1), which a double can't hold exactly: passing the count through
        // floating point would change its last digit.
        changed.dictionary.back().hits = -9'007'199'254'740'993;
        changed.replacements.back().from = text;
        changed.replacements.back().createdAt = text;
        // The text goes into an added snippet, so the first one stays as it was read and the list
        // has two records with a separator between them.
        changed.snippets.push_back(changed.snippets.empty() ? Snippet {} : changed.snippets.front());
        changed.snippets.back().cue = text;
        changed.snippets.back().rich = text;
        changed.snippets.back().starred = true;
        EXPECT_EQ(changed.toJsonText(), dumpJson(changed.toJson())) << text;
    }
    const ProfileView minimal = read(Json::parse(minimalProfile));
    EXPECT_EQ(minimal.toJsonText(), dumpJson(minimal.toJson()));
}

// Each case makes one change to a document that otherwise reads, so the throw can only come from
// that change. Optional doesn't mean lenient here: a missing account or learnedFrom is accepted,
// but an account without email or a learnedFrom holding 4 fails the whole profile.
TEST(ProfileView, UnreadablePartsFailTheWholeProfile)
{
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    };
    const Case cases[] = {
        {"recent missing", [](Json& p) { p.erase("recent"); }},
        {"revision not an integer", [](Json& p) { p["revision"] = 3.5; }},
        {"revision as text", [](Json& p) { p["revision"] = "3"; }},
        {"settings null", [](Json& p) { p["settings"] = nullptr; }},
        {"entry without createdAt",
            [](Json& p) {
                Json e = Json::parse(entry);
                e.erase("createdAt");
                p["dictionary"].push_back(e);
            }},
        {"entry learnedFrom mistyped",
            [](Json& p) {
                Json e = Json::parse(entry);
                e["learnedFrom"] = 4;
                p["dictionary"].push_back(e);
            }},
        {"account without email",
            [](Json& p) {
                p["account"] = {{"userId", "u-1"}};
            }},
        {"account not an object", [](Json& p) { p["account"] = "u-1"; }},
        {"replacement without to",
            [](Json& p) {
                p["replacements"].push_back(
                    {{"id", "r"}, {"from", "a"}, {"source", "s"}, {"createdAt", ""}, {"updatedAt", ""}});
            }},
        {"recent item with half a displaced pair",
            [](Json& p) {
                p["recent"].push_back({{"id", "l"}, {"kind", "spelling"}, {"from", "a"}, {"to", "b"},
                    {"itemIds", Json::array()}, {"learnedAt", ""}, {"displaced", {{"from", "b"}}}});
            }},
        {"snippets not an array", [](Json& p) { p["snippets"] = Json::object(); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(read(withChange(minimalProfile, c.change)), JsonDecodeError) << c.name;
    // The root must be an object too; an array is refused with the same error type as a bad field.
    EXPECT_THROW(read(Json::array()), JsonDecodeError);
}

TEST(ProfileView, DecodeErrorNamesTheFailingField)
{
    const Json json = withChange(minimalProfile, [](Json& p) {
        // A good entry goes first, so the bad one has index 1. The path must then count from zero
        // and name the record as well as the field.
        p["dictionary"].push_back(Json::parse(entry));
        Json bad = Json::parse(entry);
        bad.erase("createdAt");
        p["dictionary"].push_back(bad);
    });
    try {
        read(json);
        // Reached only if nothing was thrown. FAIL records the failure and leaves the test, so a
        // read that wrongly succeeds can't pass unnoticed.
        FAIL() << "expected a decode error";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), "dictionary[1].createdAt");
    }
}

// In these fields a wrong type counts as absent: the text "many" gives 0 hits, and null or the
// number 1 gives false. The record around them must still be read, with its good fields kept.
TEST(ProfileView, LenientFieldsFallBackOneByOne)
{
    const ProfileView profile = read(withChange(minimalProfile, [](Json& p) {
        p["account"] = {{"userId", "u-1"}, {"email", "a@b.c"}, {"name", nullptr}, {"features", "yes"}};
        Json e = Json::parse(entry);
        e["hits"] = "many";
        e["starred"] = nullptr;
        e["imported"] = 1;
        p["dictionary"].push_back(e);
        p["snippets"].push_back(
            {{"id", "s"}, {"cue", "c"}, {"text", "t"}, {"rich", 4}, {"createdAt", ""}, {"updatedAt", ""}, {"hits", 7}});
    }));
    ASSERT_TRUE(profile.account.has_value());
    EXPECT_EQ(profile.account->name, std::nullopt);
    EXPECT_EQ(profile.account->features, std::nullopt);
    ASSERT_EQ(profile.dictionary.size(), 1u);
    EXPECT_EQ(profile.dictionary[0].hits, 0);
    EXPECT_FALSE(profile.dictionary[0].starred);
    EXPECT_FALSE(profile.dictionary[0].imported);
    ASSERT_EQ(profile.snippets.size(), 1u);
    // The bad rich value is dropped while hits, in the same record, keeps its 7. A mistyped
    // learnedFrom in a dictionary entry throws instead, so the optional texts don't all follow one
    // rule.
    EXPECT_EQ(profile.snippets[0].rich, std::nullopt);
    EXPECT_EQ(profile.snippets[0].hits, 7);

    // Flags fall back one at a time as well: cloudStorage keeps true, the text in context becomes
    // false, and the missing improve becomes false.
    const auto features = AccountFeatures::fromJson(Json::parse(R"({"cloudStorage": true, "context": "yes"})"));
    EXPECT_EQ(features, (AccountFeatures {true, false, false}));
}

TEST(ProfileView, OneBadCustomTransformStaysLocal)
{
    const Json good = {{"id", "t-1"}, {"name", "Tweet"}, {"prompt", "p"}};
    const Json nameless = {{"id", "t-2"}, {"prompt", "p"}};
    // Puts the given value under "transforms" in the small profile and reads the whole document,
    // so each check also shows that a bad transform doesn't throw.
    const auto transforms = [&](const Json& value) {
        return read(withChange(minimalProfile, [&](Json& p) { p["transforms"] = value; }));
    };

    // The readable transforms stay, and the list is marked incomplete so that
    // nothing prunes the shortcuts or cached ids of the one that failed.
    const ProfileView mixed = transforms(Json::array({good, nameless}));
    ASSERT_EQ(mixed.transforms.size(), 1u);
    EXPECT_EQ(mixed.transforms[0].id, "t-1");
    EXPECT_TRUE(mixed.transformsIncomplete);
    // The transform that was read is written with its missing samples and times as empty values,
    // but with no shortcut key. The nameless one isn't written back at all.
    EXPECT_EQ(dumpJson(mixed.toJson()["transforms"]),
        R"([{"id":"t-1","name":"Tweet","prompt":"p","samples":[],"createdAt":"","updatedAt":""}])");

    struct Case {
        const char* name;
        Json value;
        bool incomplete;
    };
    // Null means that there are no transforms, so the empty list is complete. An object or an
    // unreadable element also gives an empty list, but one marked incomplete. The mark is what
    // tells the two apart, and ProfileShortcuts::pruned relies on it to keep shortcuts.
    const Case cases[] = {
        {"null", nullptr, false},
        {"object", Json::object(), true},
        {"only a nameless transform", Json::array({nameless}), true},
    };
    for (const auto& c : cases) {
        const ProfileView profile = transforms(c.value);
        EXPECT_TRUE(profile.transforms.empty()) << c.name;
        EXPECT_EQ(profile.transformsIncomplete, c.incomplete) << c.name;
    }
}

// Takes the account object alone, not a profile around it. Where ProfileView::fromJson throws,
// decode answers nullopt, both for text that isn't JSON and for an account without its required
// email.
TEST(ProfileView, AccountDecodesFromDocumentBytes)
{
    EXPECT_EQ(AccountInfo::decode(R"({"userId":"u","email":"e","features":{"improve":true}})"),
        (AccountInfo {"u", "e", std::nullopt, AccountFeatures {false, false, true}}));
    EXPECT_EQ(AccountInfo::decode("not json"), std::nullopt);
    EXPECT_EQ(AccountInfo::decode(R"({"userId":"u"})"), std::nullopt);
}

// Matching is case-sensitive: "Dictionary" finds nothing, although "dictionary" differs from it by
// one letter only.
TEST(ProfileCollection, RawValueIsTheExactPathWord)
{
    EXPECT_EQ(fromRaw<ProfileCollection>("replacements"), ProfileCollection::replacements);
    EXPECT_EQ(toRaw(ProfileCollection::transforms), "transforms");
    EXPECT_EQ(fromRaw<ProfileCollection>("Dictionary"), std::nullopt);
}

} // namespace
} // namespace zorvi
