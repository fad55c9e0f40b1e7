// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArgumentBytes.h"

#include "ShownText.h"

namespace {

// A byte plus the base gives its surrogate, so 0xFF becomes U+DCFF. The range starts at U+DC80
// because a byte below 0x80 is valid UTF-8 by itself and is never escaped.
constexpr char16_t kEscapedByteBase = 0xDC00;
constexpr char16_t kFirstEscapedByte = 0xDC80;
constexpr char16_t kLastEscapedByte = 0xDCFF;

} // namespace

QString ArgumentText(std::string_view bytes)
{
    QString text;
    while (!bytes.empty()) {
        const std::size_t length = field_rules::Utf8SequenceLength(bytes);
        // Length 0 means no valid sequence starts here. Only one byte is escaped before trying
        // again, so valid text right after a bad byte is still decoded.
        if (length == 0) {
            text += QChar(static_cast<char16_t>(kEscapedByteBase +
                                                static_cast<unsigned char>(bytes.front())));
            bytes.remove_prefix(1);
            continue;
        }
        text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
        bytes.remove_prefix(length);
    }
    return text;
}

std::string ArgumentBytes(const QString& text)
{
    std::string bytes;
    qsizetype runStart = 0;
    // Converts the ordinary text between escaped bytes as one run, since the two halves of a
    // surrogate pair must be converted together.
    const auto flushRun = [&](qsizetype end) {
        bytes += text.mid(runStart, end - runStart).toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A low surrogate with its high one before it is half of a character
        // beyond U+FFFF, not an escaped byte.
        const bool paired = i > 0 && text[i - 1].isHighSurrogate();
        if (unit < kFirstEscapedByte || unit > kLastEscapedByte || paired)
            continue;
        flushRun(i);
        bytes += static_cast<char>(unit - kEscapedByteBase);
        runStart = i + 1;
    }
    // The text after the last escaped byte, or the whole text if there was none.
    flushRun(text.size());
    return bytes;
}

QStringList ArgumentTexts(int argc, const char* const* argv)
{
    QStringList texts;
    for (int i = 0; i < argc; ++i)
        texts << ArgumentText(argv[i]);
    return texts;
}
