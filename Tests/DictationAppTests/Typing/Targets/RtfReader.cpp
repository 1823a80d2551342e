/*
 * Turns RTF into paragraphs made of UTF-8 runs that carry bold, italic and a link. One pass over
 * the input sends braces to a stack of group states, backslashes to the control parser and other
 * characters to `add`, which puts them in the output, in a field's instruction text or nowhere, as
 * the current group's destination says. A link crosses groups: it is taken from the instruction
 * when that group closes, and the field's result group picks it up afterwards, so the instruction
 * must come before the result.
 */
#include "RtfReader.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace RtfReader {

namespace {

enum class Destination { text, instruction, skipped };

// What an opening brace saves and its closing brace restores. A nested group starts with a copy of
// these values, so formatting set inside it ends with it.
struct GroupState {
    bool bold {false};
    bool italic {false};
    std::string link;
    Destination destination {Destination::text};
    int fallbackLength {1};
};

// Encodes one scalar in one to four bytes. U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t scalar)
{
    if (scalar < 0x80) {
        out += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        out += static_cast<char>(0xC0 | (scalar >> 6));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        out += static_cast<char>(0xE0 | (scalar >> 12));
        out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (scalar >> 18));
        out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    }
}

class Reader {
public:
    explicit Reader(std::string_view rtf)
        : m_rtf(rtf)
    {
        // There is a paragraph from the start, so `m_paragraphs.back()` is valid even before the
        // first \par.
        m_paragraphs.emplace_back();
    }

    std::vector<Paragraph> read()
    {
        while (m_at < m_rtf.size()) {
            const char c = m_rtf[m_at++];
            if (c == '{') {
                m_groups.push_back(m_state);
            } else if (c == '}') {
                closeGroup();
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n') {
                // Without the cast, a byte above 0x7F would be sign-extended into a huge scalar
                // where char is signed.
                add(static_cast<unsigned char>(c));
            }
        }
        return m_paragraphs;
    }

private:
    void closeGroup()
    {
        // A closing brace without an opening one is ignored.
        if (m_groups.empty())
            return;
        // Compared before the state is restored. Closing a group nested within the instruction
        // doesn't count, as the text is complete only when the outer one closes.
        const bool leavingInstruction = m_state.destination == Destination::instruction
            && m_groups.back().destination != Destination::instruction;
        m_state = m_groups.back();
        m_groups.pop_back();
        if (leavingInstruction) {
            // The link is what stands between the first two quotes: HYPERLINK "x" gives x. Without
            // both quotes `m_fieldLink` stays as it was.
            const auto open = m_instruction.find('"');
            const auto close = open == std::string::npos ? open : m_instruction.find('"', open + 1);
            if (m_instruction.find("HYPERLINK") != std::string::npos && close != std::string::npos)
                m_fieldLink = m_instruction.substr(open + 1, close - open - 1);
        }
    }

    void control()
    {
        if (m_at >= m_rtf.size())
            return;
        const char c = m_rtf[m_at];
        if (c == '\\' || c == '{' || c == '}') {
            ++m_at;
            add(static_cast<unsigned char>(c));
            return;
        }
        if (c == '*') {
            ++m_at;
            m_starred = true;
            return;
        }
        if (c == '\'') {
            // The byte's value is used directly as the scalar, so \'e9 adds U+00E9.
            const std::string hex(m_rtf.substr(m_at + 1, 2));
            m_at += 3;
            add(static_cast<char32_t>(std::strtoul(hex.c_str(), nullptr, 16)));
            return;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_at;
            return;
        }
        std::string word;
        while (m_at < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_at])))
            word += m_rtf[m_at++];
        std::optional<long> parameter;
        const std::size_t digitsStart = m_at;
        if (m_at < m_rtf.size() && (m_rtf[m_at] == '-' || std::isdigit(static_cast<unsigned char>(m_rtf[m_at])))) {
            ++m_at;
            while (m_at < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_at])))
                ++m_at;
            parameter = std::strtol(std::string(m_rtf.substr(digitsStart, m_at - digitsStart)).c_str(), nullptr, 10);
        }
        // One space after a control word belongs to it as a delimiter; a second one would be text.
        if (m_at < m_rtf.size() && m_rtf[m_at] == ' ')
            ++m_at;
        controlWord(word, parameter);
    }

    void controlWord(const std::string& word, std::optional<long> parameter)
    {
        const bool starred = m_starred;
        m_starred = false;
        // Tested before `starred`, since \*\fldinst would otherwise be skipped and its link lost.
        if (word == "fldinst") {
            m_state.destination = Destination::instruction;
            m_instruction.clear();
        } else if (starred || word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info") {
            m_state.destination = Destination::skipped;
        } else if (word == "field") {
            m_fieldLink.clear();
        } else if (word == "fldrslt") {
            m_state.link = m_fieldLink;
        } else if (word == "b") {
            // \b alone turns bold on and \b0 turns it off.
            m_state.bold = parameter.value_or(1) != 0;
        } else if (word == "i") {
            m_state.italic = parameter.value_or(1) != 0;
        } else if (word == "par") {
            m_paragraphs.emplace_back();
        } else if (word == "pard" || word == "ltrpar") {
            m_paragraphs.back().rightToLeft = false;
        } else if (word == "rtlpar") {
            m_paragraphs.back().rightToLeft = true;
        } else if (word == "tab") {
            add(U'\t');
        } else if (word == "line") {
            add(U'\n');
        } else if (word == "uc") {
            m_state.fallbackLength = static_cast<int>(parameter.value_or(1));
        } else if (word == "u" && parameter) {
            // RTF writes the unit as a signed 16-bit number, so -10179 stands for 55357, which is
            // 0xD83D.
            unicode(static_cast<char32_t>(*parameter < 0 ? *parameter + 65536 : *parameter));
            for (int skipped = 0; skipped < m_state.fallbackLength && m_at < m_rtf.size(); ++skipped) {
                if (m_rtf[m_at] == '\\' || m_rtf[m_at] == '{' || m_rtf[m_at] == '}')
                    break;
                ++m_at;
            }
        }
    }

    void unicode(char32_t unit)
    {
        if (unit >= 0xD800 && unit < 0xDC00) {
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000 && m_highSurrogate) {
            add(0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            m_highSurrogate = 0;
            return;
        }
        add(unit);
    }

    void add(char32_t scalar)
    {
        if (m_state.destination == Destination::skipped)
            return;
        if (m_state.destination == Destination::instruction) {
            appendUtf8(m_instruction, scalar);
            return;
        }
        std::vector<Run>& runs = m_paragraphs.back().runs;
        // A run starts only when a character arrives with different formatting, so format changes
        // with no text between them leave no empty runs.
        if (runs.empty() || runs.back().bold != m_state.bold || runs.back().italic != m_state.italic
            || runs.back().link != m_state.link)
            runs.push_back({{}, m_state.bold, m_state.italic, m_state.link});
        appendUtf8(runs.back().text, scalar);
    }

    std::string_view m_rtf;
    std::size_t m_at {0};
    GroupState m_state {};
    std::vector<GroupState> m_groups {};
    std::vector<Paragraph> m_paragraphs {};
    bool m_starred {false};
    std::string m_instruction {};
    std::string m_fieldLink {};
    char32_t m_highSurrogate {0};
};

} // namespace

std::vector<Paragraph> read(std::string_view rtf)
{
    return Reader(rtf).read();
}

} // namespace RtfReader
