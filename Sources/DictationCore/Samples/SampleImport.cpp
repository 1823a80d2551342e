/*
 * Produces the texts offered to the word and snippet imports, and the reference the words are
 * compared with; the numbered names overlap on purpose between list and reference.
 */
#include "Samples/SampleImport.h"

#include <nlohmann/json.hpp>

#include "Samples/SampleProfile.h"
#include "Support/Json.h"

#include <string>
#include <utility>

namespace zorvi::Samples {

std::string wordsImportText()
{
    std::string text = std::string(SampleNames::socialNetwork) + "\nالشيخ زايد\nكي بي آي,KPI\nROAS\n"
        + "Reach Planner\nم. ريم\n" + std::string(SampleNames::analytics);
    // The line feed comes before each word rather than after it, which leaves the text without a
    // final one.
    for (int n = 1; n <= 6; ++n)
        text += "\nw" + std::to_string(n);
    for (int n = 1; n <= 122; ++n)
        text += "\nBrand " + std::to_string(n);
    return text;
}

// Works on its own copy and only appends: one product name and 369 numbered words, 370 more in
// all.
ImportCurrent wordsImportReference(ImportCurrent current)
{
    current.words.emplace_back(SampleNames::analytics);
    for (int n = 1; n <= 369; ++n) {
        // Appended rather than "w" + …, which GCC 12 misreads at -O3 as an overlapping copy (-Wrestrict).
        std::string word = "w";
        word += std::to_string(n);
        current.words.push_back(std::move(word));
    }
    return current;
}

std::string snippetsImportText()
{
    OrderedJson list = OrderedJson::array();
    const auto add = [&list](std::string_view name, std::string_view text) {
        OrderedJson row = OrderedJson::object();
        row["name"] = name;
        row["text"] = text;
        list.push_back(std::move(row));
    };
    add("عنواني", "x");
    add("my bank details", "Bank: [YOUR BANK]");
    add("رقم الحساب", "0123 4567");
    add("meeting link", "https://meet.example.com/abc-defg-hij");
    // The nameless row still has its "name" key, holding an empty string.
    add("", "no name");
    return list.dump();
}

} // namespace zorvi::Samples
