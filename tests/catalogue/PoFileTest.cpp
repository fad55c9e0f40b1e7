// SPDX-License-Identifier: GPL-3.0-or-later
// The PO reader on the format's features (contexts, plurals, strings
// continued over lines, escapes, fuzzy and obsolete entries) and its
// refusals, each with the line at fault; and the lookup made from it.
#include "PoFile.h"
#include "Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using catalogue::Catalogue;
using catalogue::PoError;
using catalogue::PoFile;

// Feeds PO text held in string literals to ReadPo, which gives a PoFile or a PoError, and to
// Catalogue::FromPo, which gives a lookup or a PoError. This sample goes through both: read as a
// file it still shows its fuzzy entry, while the catalogue made from it answers with the source
// text instead. Two tables of malformed input follow, one for the reader with the expected line,
// one for the catalogue. The last test covers Fill, which puts arguments into a text's numbered
// places.
constexpr const char* kSample = R"po(# a comment
msgid ""
msgstr ""
"Language: xx\n"
"Plural-Forms: nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;\n"

#. for translators
#: file.cpp:12
msgid "Open"
msgstr "Ouvrir"

msgctxt "menu"
msgid "Open"
msgstr "Ouvrir…"

msgid ""
"two "
"lines\n"
msgstr "deux "
"lignes\n"

msgid "a \"quoted\" \\ word\t"
msgstr "un \"mot\" \\ cité\t"

#, fuzzy
msgid "Save"
msgstr "Sauver"

msgid "Empty"
msgstr ""

msgid "%1 trial"
msgid_plural "%1 trials"
msgstr[0] "%1 essai"
msgstr[1] "%1 essais (deux)"
msgstr[2] "%1 essais"

#~msgid "Old"
#~msgstr "Vieux"
)po";

TEST(PoFile, ReadsEveryFeatureOfTheFormat)
{
    auto read = catalogue::ReadPo(kSample);
    ASSERT_TRUE(std::holds_alternative<PoFile>(read)) << std::get<PoError>(read).problem;
    const PoFile& file = std::get<PoFile>(read);
    EXPECT_EQ(catalogue::HeaderField(file.header, "Language"), "xx");
    // The header, the entry with the empty msgid, is not counted either: it is kept apart in
    // file.header.
    ASSERT_EQ(file.entries.size(), 7U); // the obsolete one left out
    EXPECT_EQ(file.entries[0].line, 9U);
    EXPECT_EQ(file.entries[1].context, "menu");
    // The quoted pieces are joined with nothing between them, so the space after "two" must come
    // from the file. The sample is a raw string, so its \n reaches the reader as two characters
    // and is decoded there.
    EXPECT_EQ(file.entries[2].id, "two lines\n");
    EXPECT_EQ(file.entries[2].translations.front(), "deux lignes\n");
    EXPECT_EQ(file.entries[3].id, "a \"quoted\" \\ word\t");
    EXPECT_TRUE(file.entries[4].fuzzy);
    EXPECT_EQ(file.entries[6].translations.size(), 3U);

    auto made = Catalogue::FromPo(kSample);
    ASSERT_TRUE(std::holds_alternative<Catalogue>(made));
    const Catalogue& texts = std::get<Catalogue>(made);
    EXPECT_EQ(texts.Text("", "Open"), "Ouvrir");
    EXPECT_EQ(texts.Text("menu", "Open"), "Ouvrir…");
    EXPECT_EQ(texts.Text("", "Save"), "Save") << "a fuzzy translation is not used";
    EXPECT_EQ(texts.Text("", "Empty"), "Empty") << "an empty translation is not used";
    EXPECT_EQ(texts.Text("", "Unknown"), "Unknown");
    EXPECT_EQ(texts.Text("", "Old"), "Old") << "an obsolete entry is not used";
    // The sample's own rule picks the form: 1 gives msgstr[0], 2 gives msgstr[1] and 7 gives
    // msgstr[2].
    EXPECT_EQ(texts.Plural("", "%1 trial", "%1 trials", 1), "%1 essai");
    EXPECT_EQ(texts.Plural("", "%1 trial", "%1 trials", 2), "%1 essais (deux)");
    EXPECT_EQ(texts.Plural("", "%1 trial", "%1 trials", 7), "%1 essais");
    // A text the catalogue lacks falls back to the two source texts, the singular for 1 and the
    // plural for 0.
    EXPECT_EQ(texts.Plural("", "%1 day", "%1 days", 1), "%1 day");
    EXPECT_EQ(texts.Plural("", "%1 day", "%1 days", 0), "%1 days");
}

TEST(PoFile, RefusesAMalformedLineWithItsNumber)
{
    const struct
    {
        const char* text;
        std::size_t line;
        const char* says;
    } rows[] = {
        {"msgid \"a\"\nmsgstr \"b\n", 2, "not closed"},
        {"msgid \"a\"\nmsgstr \"\\q\"\n", 2, "unknown escape"},
        {"msgid \"a\"\nmsgtxt \"b\"\n", 2, "unknown keyword"},
        {"msgid \"a\"\nmsgstr b\n", 2, "quoted string"},
        {"\"loose\"\n", 1, "follows no keyword"},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"c\"\n", 1, "without msgstr"},
        {"msgstr \"a\"\n", 1, "must follow msgid"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"c\"\n", 3, "msgstr[N]"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"c\"\n", 3, "out of order"},
        {"msgid \"a\"\nmsgstr[0] \"c\"\n", 2, "without msgid_plural"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"c\"\n", 1, "msgstr[0] and msgstr[1]"},
    };
    for (const auto& row : rows) {
        auto read = catalogue::ReadPo(row.text);
        ASSERT_TRUE(std::holds_alternative<PoError>(read)) << row.text;
        const PoError& error = std::get<PoError>(read);
        EXPECT_EQ(error.line, row.line) << row.text << " gave: " << error.problem;
        EXPECT_NE(error.problem.find(row.says), std::string::npos)
            << row.text << " gave: " << error.problem;
    }
}

TEST(PoFile, ACatalogueRefusesAnIdTwiceAndFormsAgainstItsRule)
{
    // The second row declares three forms and supplies two. The third leaves a parenthesis open,
    // so a refusal of the plural rule must come back as a PoError that names the Plural-Forms
    // field. The doubled backslash leaves \n for the PO reader to decode.
    const struct
    {
        const char* text;
        const char* says;
    } rows[] = {
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "twice"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=3; plural=n;\\n\"\n\n"
         "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"c\"\nmsgstr[1] \"d\"\n",
         "nplurals"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n;\\n\"\n", "Plural-Forms"},
    };
    for (const auto& row : rows) {
        auto made = Catalogue::FromPo(row.text);
        ASSERT_TRUE(std::holds_alternative<PoError>(made)) << row.text;
        EXPECT_NE(std::get<PoError>(made).problem.find(row.says), std::string::npos)
            << std::get<PoError>(made).problem;
    }
}

TEST(Fill, ReplacesNumberedArgumentsInAnyOrder)
{
    // The number selects the argument, counting from 1, so %2 takes "b" although it comes first. A
    // number beyond the arguments and a lone % at the end stay as written, and %% becomes a single
    // %.
    EXPECT_EQ(catalogue::Fill("%2 of %1", {"a", "b"}), "b of a");
    EXPECT_EQ(catalogue::Fill("100%% at %1", {"x"}), "100% at x");
    EXPECT_EQ(catalogue::Fill("%1%1", {"ab"}), "abab");
    EXPECT_EQ(catalogue::Fill("%3 missing", {"a"}), "%3 missing");
    EXPECT_EQ(catalogue::Fill("ends with %", {}), "ends with %");
}

} // namespace
