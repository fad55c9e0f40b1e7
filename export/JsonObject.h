// SPDX-License-Identifier: GPL-3.0-or-later
// JSON text built by appending, for the analysis object and its parts: one
// line, no spaces, keys in the order they are added, numbers in the shortest
// form that reads back to the same double and null when not finite.
#pragma once

#include "FileNumbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace exports {

// The text as a JSON string: quotes and backslashes escaped, control
// characters (below U+0020, and U+007F) as \u00XX, the rest as it is. A
// stock id, a path or a name read from a file cannot end the string early.
inline std::string JsonString(std::string_view text)
{
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The object is built by appending: a key and its value at a time.
class JsonObject
{
public:
    JsonObject& Raw(std::string_view key, std::string_view value)
    {
        m_text += m_text.empty() ? "{\"" : ",\"";
        m_text += key;
        m_text += "\":";
        m_text += value;
        return *this;
    }
    JsonObject& Number(std::string_view key, double value) { return Raw(key, JsonNumber(value)); }
    JsonObject& Number(std::string_view key, const std::optional<double>& value)
    {
        return Raw(key, value ? JsonNumber(*value) : "null");
    }
    JsonObject& Integer(std::string_view key, long long value)
    {
        return Raw(key, std::to_string(value));
    }
    JsonObject& Text(std::string_view key, std::string_view value)
    {
        return Raw(key, JsonString(value));
    }
    std::string Close() const { return m_text + "}"; }

private:
    std::string m_text;
};

// "[a,b,...]" of the items' texts.
template <typename Items, typename Write> std::string JsonArray(const Items& items, Write write)
{
    std::string text = "[";
    for (const auto& item : items) {
        if (text.size() > 1)
            text += ',';
        text += write(item);
    }
    return text + "]";
}

} // namespace exports
