// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonKeys.h"

#include <cctype>

namespace testing_support {
namespace {

// A reader of just enough JSON to see objects and keys in order: strings,
// objects, arrays, and anything else up to the next delimiter.
class KeyScanner
{
public:
    // Only a reference to the text is kept, so the text must outlive the scanner; ObjectsInOrder
    // creates and uses it within one expression.
    explicit KeyScanner(const std::string& text) : m_text(text) {}

    // Good for one call per scanner: m_at stays behind the value that was read, and the list is
    // moved out.
    std::vector<ObjectKeys> Scan()
    {
        Value("");
        return std::move(m_objects);
    }

private:
    const std::string& m_text;
    std::size_t m_at = 0;
    std::vector<ObjectKeys> m_objects;

    void SkipBlanks()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    // Expects m_at on the opening quote and leaves it one past the closing one.
    std::string String()
    {
        std::string text;
        for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
            // The backslash is dropped and the next character taken as it stands, so an escaped
            // quote does not end the string; \n reads as the letter n.
            if (m_text[m_at] == '\\')
                ++m_at;
            text += m_text[m_at];
        }
        ++m_at;
        return text;
    }

    void Value(const std::string& path)
    {
        SkipBlanks();
        if (m_at >= m_text.size())
            return;
        const char c = m_text[m_at];
        if (c == '{') {
            // An index, not a reference: nested objects are appended to m_objects during the loop
            // and may move its storage. Adding the entry before its keys puts an outer object
            // ahead of its inner ones: {"a":{"b":1},"c":2} gives "" with a, c, then "a" with b.
            const std::size_t index = m_objects.size();
            m_objects.push_back({path, {}});
            ++m_at;
            for (SkipBlanks(); m_at < m_text.size() && m_text[m_at] != '}'; SkipBlanks()) {
                if (m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                const std::string key = String();
                m_objects[index].keys.push_back(key);
                SkipBlanks();
                ++m_at; // the colon
                Value(path.empty() ? key : path + "." + key);
            }
            ++m_at;
        } else if (c == '[') {
            ++m_at;
            for (SkipBlanks(); m_at < m_text.size() && m_text[m_at] != ']'; SkipBlanks()) {
                if (m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                // Elements share one path, so two objects in "parts" give two entries "parts[]".
                Value(path + "[]");
            }
            ++m_at;
        } else if (c == '"') {
            String();
        } else {
            // Numbers, true, false and null are skipped; the delimiter is left for the caller's
            // loop.
            while (m_at < m_text.size() && m_text[m_at] != ',' && m_text[m_at] != '}' &&
                   m_text[m_at] != ']')
                ++m_at;
        }
    }
};

} // namespace

std::vector<ObjectKeys> ObjectsInOrder(const std::string& json)
{
    return KeyScanner(json).Scan();
}

} // namespace testing_support
