// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonReader.h"

#include "Catalogue.h"
#include "Utf8.h"

#include <cstdint>
#include <set>

namespace forms {

namespace {

// U+FEFF as UTF-8 writes it, three bytes.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where reading stopped and why; caught once, in ReadJson.
struct Stop
{
    JsonProblem problem;
    // In bytes from the start of the whole text, a byte-order mark included; ErrorAt turns it into
    // a line and column.
    std::size_t offset;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Takes either case and gives -1 for anything that is not a hexadecimal digit, which HexQuad
// reports as a bad escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A recursive-descent parser with one cursor, m_at, shared by its methods. Each method starts with
// the cursor on the first byte of what it reads and leaves it just past the last, so they can be
// chained without passing positions. The first error throws Stop and abandons the values built so
// far. The text is viewed, not copied, and must outlive the reader; the cursor is not reset, so a
// reader serves one Document call.
class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    JsonValue Document()
    {
        // substr shortens to what is there, so a text of fewer than three bytes simply does not
        // match.
        if (m_text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            m_at = kByteOrderMark.size();
        JsonValue value = Value(0);
        SkipBlanks();
        // Only blanks may follow the value: "1 2" stops here, at the 2.
        if (m_at < m_text.size())
            Fail(JsonProblem::TrailingCharacters);
        return value;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;

    // Reports the cursor's place. Where the error belongs to something already read past, the
    // caller throws Stop itself with a saved offset.
    [[noreturn]] void Fail(JsonProblem problem) const { throw Stop{problem, m_at}; }

    // The end of the text becomes an error here, so callers need no bounds check where the grammar
    // still requires a character.
    char Peek() const
    {
        if (m_at >= m_text.size())
            Fail(JsonProblem::UnexpectedEnd);
        return m_text[m_at];
    }

    void SkipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    void Expect(char c)
    {
        if (Peek() != c)
            Fail(JsonProblem::UnexpectedCharacter);
        ++m_at;
    }

    // Stops at the first letter that differs: "trux" fails at the x. What follows the word is left
    // for the caller to judge.
    void Word(std::string_view word)
    {
        for (const char c : word)
            Expect(c);
    }

    // depth is the number of arrays and objects already open around this value, 0 for the
    // outermost.
    JsonValue Value(std::size_t depth)
    {
        SkipBlanks();
        JsonValue value;
        switch (Peek()) {
        case '{':
            value.type = JsonValue::Type::Object;
            Object(value, depth + 1);
            break;
        case '[':
            value.type = JsonValue::Type::Array;
            Array(value, depth + 1);
            break;
        case '"':
            value.type = JsonValue::Type::String;
            value.text = String();
            break;
        case 't':
            Word("true");
            value.type = JsonValue::Type::Boolean;
            value.boolean = true;
            break;
        case 'f':
            Word("false");
            value.type = JsonValue::Type::Boolean;
            break;
        // Nothing to set: a new JsonValue is already Null.
        case 'n':
            Word("null");
            break;
        // Number refuses whatever cannot start a number, so a stray character, or the bracket
        // after a trailing comma in an array, is reported from there.
        default:
            value.type = JsonValue::Type::Number;
            value.text = Number();
            break;
        }
        return value;
    }

    void Object(JsonValue& object, std::size_t depth)
    {
        // Checked before any recursion, which bounds the stack. The outermost container has depth
        // 1, so 32 nested ones pass and the 33rd stops at its opening bracket.
        if (depth > kMaxJsonDepth)
            Fail(JsonProblem::TooDeep);
        Expect('{');
        SkipBlanks();
        if (Peek() == '}') {
            ++m_at;
            return;
        }
        std::set<std::string> seen;
        for (;;) {
            SkipBlanks();
            // Kept because String moves the cursor past the key, and a duplicate is reported where
            // the key starts.
            const std::size_t keyAt = m_at;
            if (Peek() != '"')
                Fail(JsonProblem::UnexpectedCharacter);
            std::string key = String();
            if (!seen.insert(key).second)
                throw Stop{JsonProblem::DuplicateKey, keyAt};
            SkipBlanks();
            Expect(':');
            // One value and one key are added per round, so items[i] belongs to keys[i]; Find
            // relies on that.
            object.items.push_back(Value(depth));
            object.keys.push_back(std::move(key));
            SkipBlanks();
            if (Peek() == '}') {
                ++m_at;
                return;
            }
            // The loop then demands another key, so a comma before the closing brace is refused.
            Expect(',');
        }
    }

    void Array(JsonValue& array, std::size_t depth)
    {
        if (depth > kMaxJsonDepth)
            Fail(JsonProblem::TooDeep);
        Expect('[');
        SkipBlanks();
        if (Peek() == ']') {
            ++m_at;
            return;
        }
        for (;;) {
            array.items.push_back(Value(depth));
            SkipBlanks();
            if (Peek() == ']') {
                ++m_at;
                return;
            }
            Expect(',');
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    std::string Number()
    {
        const std::size_t start = m_at;
        // Takes one digit or more. "1." at the end of the text gives UnexpectedEnd, "1.x" gives
        // BadNumber.
        const auto digits = [this] {
            if (m_at >= m_text.size() || !IsDigit(m_text[m_at]))
                Fail(m_at >= m_text.size() ? JsonProblem::UnexpectedEnd : JsonProblem::BadNumber);
            while (m_at < m_text.size() && IsDigit(m_text[m_at]))
                ++m_at;
        };
        if (Peek() == '-')
            ++m_at;
        else if (!IsDigit(Peek()))
            Fail(JsonProblem::UnexpectedCharacter);
        // A leading zero must stand alone: "0.5" passes, "012" fails at the 1.
        if (Peek() == '0') {
            ++m_at;
            if (m_at < m_text.size() && IsDigit(m_text[m_at]))
                Fail(JsonProblem::BadNumber);
        } else {
            digits();
        }
        // From here on the number may be complete, so the end of the text is tested for instead of
        // calling Peek, which would make it an error.
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            digits();
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            digits();
        }
        // No conversion and no range check: "1e999" is returned as it is written.
        return std::string(m_text.substr(start, m_at - start));
    }

    std::uint32_t HexQuad()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(Peek());
            if (digit < 0)
                Fail(JsonProblem::BadEscape);
            value = value * 16 + static_cast<std::uint32_t>(digit);
            // Moves on only after the digit is accepted, so a bad one is reported at its own
            // place.
            ++m_at;
        }
        return value;
    }

    // After "\u": a code point, a surrogate pair joined.
    std::uint32_t UnicodeEscape()
    {
        // The cursor is past the backslash and the u; errors in the code point itself are reported
        // at the backslash.
        const std::size_t escapeAt = m_at - 2;
        const std::uint32_t first = HexQuad();
        if (first == 0 || (first >= 0xDC00 && first <= 0xDFFF))
            throw Stop{JsonProblem::BadEscape, escapeAt};
        // Not the first half of a pair, so it is a whole character.
        if (first < 0xD800 || first > 0xDBFF)
            return first;
        if (m_text.substr(m_at, 2) != "\\u")
            throw Stop{JsonProblem::BadEscape, escapeAt};
        m_at += 2;
        const std::uint32_t second = HexQuad();
        if (second < 0xDC00 || second > 0xDFFF)
            throw Stop{JsonProblem::BadEscape, escapeAt};
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    // The bytes of one UTF-8 character starting at m_at, checked.
    void Utf8Character(std::string& out)
    {
        // A length of 0 is taken as bytes that do not decode, and would also leave the cursor
        // standing still.
        const std::size_t length = field_rules::DecodeUtf8(m_text.substr(m_at)).length;
        if (length == 0)
            Fail(JsonProblem::BadUtf8);
        out += m_text.substr(m_at, length);
        m_at += length;
    }

    std::string String()
    {
        Expect('"');
        std::string out;
        for (;;) {
            const char c = Peek();
            if (c == '"') {
                ++m_at;
                return out;
            }
            // char may be signed, in which case bytes from 0x80 up would be negative and pass for
            // control characters without the cast.
            if (static_cast<unsigned char>(c) < 0x20)
                Fail(JsonProblem::ControlCharacter);
            if (static_cast<unsigned char>(c) >= 0x80) {
                Utf8Character(out);
                continue;
            }
            ++m_at;
            if (c != '\\') {
                out += c;
                continue;
            }
            const char escape = Peek();
            ++m_at;
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
                field_rules::AppendUtf8(out, UnicodeEscape());
                break;
            default:
                // Back to the backslash, so that the error points at the start of the escape.
                m_at -= 2;
                Fail(JsonProblem::BadEscape);
            }
        }
    }
};

// The line and column of a byte offset: columns count characters, so a
// continuation byte of UTF-8 does not start one.
JsonError ErrorAt(std::string_view text, JsonProblem problem, std::size_t offset)
{
    JsonError error{problem, 1, 1};
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text[i] == '\n') {
            ++error.line;
            error.column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++error.column;
        }
    }
    return error;
}

} // namespace

// Compares the keys in turn. Values other than objects read by ReadJson have no keys and give
// nullptr. The pointer leads into items, so it lasts only while this value is neither changed nor
// destroyed.
const JsonValue* JsonValue::Find(std::string_view key) const
{
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return &items[i];
    return nullptr;
}

std::variant<JsonValue, JsonError> ReadJson(std::string_view text)
{
    // Only Stop becomes a JsonError; other exceptions, such as a failed allocation, pass to the
    // caller.
    try {
        return Reader(text).Document();
    } catch (const Stop& stop) {
        return ErrorAt(text, stop.problem, stop.offset);
    }
}

std::string_view EnglishJsonProblem(JsonProblem problem)
{
    switch (problem) {
    case JsonProblem::UnexpectedEnd:
        return catalogue::TrLater("unexpected end of the text");
    case JsonProblem::UnexpectedCharacter:
        return catalogue::TrLater("unexpected character");
    case JsonProblem::BadNumber:
        return catalogue::TrLater("malformed number");
    case JsonProblem::ControlCharacter:
        return catalogue::TrLater("control character in a string");
    case JsonProblem::BadEscape:
        return catalogue::TrLater("invalid escape in a string");
    case JsonProblem::BadUtf8:
        return catalogue::TrLater("invalid UTF-8");
    case JsonProblem::TooDeep:
        return catalogue::TrLater("nested too deeply");
    case JsonProblem::DuplicateKey:
        return catalogue::TrLater("key given twice");
    case JsonProblem::TrailingCharacters:
        return catalogue::TrLater("text after the end of the JSON value");
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return catalogue::TrLater("malformed JSON");
}

} // namespace forms
