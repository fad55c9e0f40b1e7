// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParserTexts.h"

#include "Catalogue.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QVariant>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The parser's texts, as the toolkit writes them; any other text of the
// toolkit stays its own.
constexpr std::array<const char*, 11> kParserTexts = {
    catalogue::TrLater("Usage: %1"),
    catalogue::TrLater("[options]"),
    catalogue::TrLater("Options:"),
    catalogue::TrLater("Arguments:"),
    catalogue::TrLater("Displays help on commandline options."),
    catalogue::TrLater("Displays help, including generic Qt options."),
    catalogue::TrLater("Displays version information."),
    catalogue::TrLater("Unknown option '%1'."),
    catalogue::TrLater("Unknown options: %1."),
    catalogue::TrLater("Missing value after '%1'."),
    catalogue::TrLater("Unexpected value after '%1'."),
};

// Holds no texts of its own. It looks the words up at each request, so one installed translator
// serves whichever language the catalogue is set to.
class ParserTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // The null checks come first because a string_view cannot be made from a null pointer. An
        // empty result leaves the text to other translators or to the toolkit's own wording.
        if (context == nullptr || sourceText == nullptr ||
            std::string_view(context) != "QCommandLineParser")
            return {};
        const std::string_view text(sourceText);
        // Compares the characters, not the pointers, as the toolkit passes its own copy of the
        // text.
        const bool known = std::any_of(kParserTexts.begin(), kParserTexts.end(),
                                       [&](const char* id) { return text == id; });
        if (!known)
            return {};
        const std::string_view words = catalogue::Tr(text);
        return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
    }

    // The base class counts as empty until a message file is loaded, and none is loaded here.
    bool isEmpty() const override { return false; }
};

} // namespace

void InstallParserTexts()
{
    auto* app = QCoreApplication::instance();
    // A run started again in another language calls this a second time; the property keeps it from
    // adding a second translator.
    if (app == nullptr || app->property("quadratureParserTexts").toBool())
        return;
    // Owned by the application: it lives as long as the parser may ask.
    QCoreApplication::installTranslator(new ParserTranslator(app));
    app->setProperty("quadratureParserTexts", true);
}
