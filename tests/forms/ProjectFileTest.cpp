// SPDX-License-Identifier: GPL-3.0-or-later
// Project files: every parameter of the table (and of every form) written and
// read back to the same choices, each refusal naming the key at fault, the
// stock file's path relative to the project where it can be.
#include "ProjectFile.h"
#include "ChoicesDifference.h"
#include "Registry.h"
#include "ScopedLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace {

namespace fs = std::filesystem;
using forms::Choices;
using forms::Parameter;
using forms::ParameterKind;
using forms::Project;
using forms::ProjectProblem;
using forms::ProjectRefusal;
using testing_support::ChoicesDifference;

// A header line and three parts. Tests that read a stock back expect 3 parts, so a part added here
// changes those counts too.
constexpr char kStockText[] = "id,kind,value\nr1,R,1000\nr2,R,1002.5\nc1,C,22\n";

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder
{
public:
    // create_directory makes the folder and reports in one step whether it did: it returns false
    // when a folder of that name exists, and the loop tries the next number. Two objects alive in
    // one test, or a folder left by an earlier run, therefore never share a path. Other errors,
    // such as a temporary folder that cannot be written, throw and so end the loop.
    TemporaryFolder()
    {
        const fs::path base = fs::temp_directory_path();
        for (int i = 0;; ++i) {
            m_path = base / ("project-file-test-" + std::to_string(i));
            if (fs::create_directory(m_path))
                break;
        }
    }
    // Takes the whole tree, since Write may have made folders inside it. Paths handed out by Write
    // stop being valid here.
    ~TemporaryFolder() { fs::remove_all(m_path); }
    // Two objects with one path would both remove it, the first while the other still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& Path() const { return m_path; }
    // The name may hold folders, as "stock/parts.csv" does. They are made first, because ofstream
    // creates a file but not the folders above it.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const fs::path path = m_path / name;
        fs::create_directories(path.parent_path());
        // Binary mode keeps each "\n" a single byte on every platform, so the file is exactly as
        // long as the text. The unnamed stream closes at the end of the statement, which completes
        // the file before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

private:
    fs::path m_path;
};

// to_chars without a format gives the fewest digits that read back to the same double, with a
// point whatever the locale. The longest such text has 24 characters, so the buffer is ample. The
// result is not null-terminated, hence the end pointer.
std::string Shortest(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Every parameter of the table and of each form, once.
std::vector<const Parameter*> AllParameters()
{
    std::vector<const Parameter*> all;
    // A key already taken is skipped, so a parameter listed by several forms comes once, as first
    // met, the shared ones before the forms' own. The pointers go to the tables' own elements,
    // which must outlive the vector.
    const auto add = [&all](const Parameter& p) {
        if (std::none_of(all.begin(), all.end(),
                         [&](const Parameter* q) { return q->key == p.key; }))
            all.push_back(&p);
    };
    for (const Parameter& p : forms::SharedParameters())
        add(p);
    for (const forms::NetworkForm* form : forms::AllForms())
        for (const Parameter& p : form->OwnParameters())
            add(p);
    return all;
}

// A text the parameter accepts whose value is not quadrature-calc's default,
// made from the parameter's kind and limits alone, so that a parameter added
// to the table is tried here without a line of this test: a choice other
// than the default, a number 3/7 of the way through its limits, a count a
// third of the way, a list of one value per section, the stock file.
std::string OtherText(const Parameter& p, int sections, const std::string& stockPath)
{
    const double span = p.high - p.low;
    switch (p.kind) {
    case ParameterKind::Choice:
        // The list needs two choices at least for the result to differ from the default.
        return std::string(p.choices.back() != p.defaultText ? p.choices.back()
                                                             : p.choices.front());
    case ParameterKind::Number:
    case ParameterKind::OptionalNumber:
        // Limits 0 and 50 give 50 * 3 / 7, about 21.43. A point well inside the limits serves
        // whether or not the low end itself is accepted (it is for tolerance-r, not for target).
        return Shortest(p.low + span * 3.0 / 7.0);
    case ParameterKind::Count:
    case ParameterKind::OptionalCount:
        // Limits 1 and 10000000 give a span of 9999999, a third of 3333333 and the text "3333334".
        // The cast to an integer matters: it prints no point or exponent, and a count refuses
        // "1e4".
        return std::to_string(static_cast<std::uint64_t>(p.low + std::floor(span / 3.0)));
    case ParameterKind::Seed:
        // The limit itself, not an inner value: 9007199254740991 has 16 digits, so one lost on the
        // way out or in would show.
        return forms::LimitText(p.high);
    case ParameterKind::NumberList: {
        std::string text;
        // With 3 sections the divisor is 5, so limits 0.001 and 10000 give about 2000, 4000 and
        // 6000. The values differ, so a changed order would be noticed, and the added 2 keeps the
        // last one below the upper limit.
        for (int k = 1; k <= sections; ++k)
            text += (k > 1 ? "," : "") + Shortest(p.low + span * k / (sections + 2.0));
        return text;
    }
    case ParameterKind::StockFile:
        return stockPath;
    // A flag gets the empty text. The case is named instead of using a default, so that a compiler
    // can warn when a new kind has no case.
    case ParameterKind::Flag:
        break;
    }
    return {};
}

// The choices with the parameter set to OtherText (and the one it needs, if
// any), through Judge and apply as the command line sets them.
void SetOther(const Parameter& p, Choices& choices, int sections, const std::string& stockPath)
{
    // The needed parameter is set first, by this same function, so a chain of needs is followed to
    // its end; the table must hold no cycle. Without this step the project would be refused when
    // read back, as "yield" without "target" is in kRefused.
    if (!p.needs.empty())
        SetOther(*forms::FindParameter(p.needs), choices, sections, stockPath);
    const forms::Judgement judged = forms::Judge(p, OtherText(p, sections, stockPath));
    // A failed ASSERT_EQ leaves this function only, not the test that called it: the failure is
    // recorded, nothing is stored and the caller goes on. It also requires the function to return
    // void.
    ASSERT_EQ(forms::Problem::None, judged.problem)
        << p.key << ": " << OtherText(p, sections, stockPath);
    forms::Store(p, choices, judged.value);
}

// ADD_FAILURE records the refusal's words without returning, so it can be used in a function that
// returns a value. The test has failed by then but still runs, so callers check has_value() before
// they dereference.
std::optional<Project> Accepted(const std::variant<Project, ProjectRefusal>& read)
{
    if (const auto* refusal = std::get_if<ProjectRefusal>(&read)) {
        ADD_FAILURE() << "refused: " << forms::RefusalText(*refusal);
        return std::nullopt;
    }
    return std::get<Project>(read);
}

TEST(ProjectFile, HoldsEveryParameterButTheFlagAndTheThreads)
{
    std::set<std::string_view> held;
    for (const Parameter* p : forms::ProjectParameters())
        held.insert(p->key);
    // The comparison works both ways: a parameter missing from the project fails, and so does a
    // flag or "threads" that turns up in it.
    for (const Parameter* p : AllParameters()) {
        // --matched stands for match and match-pct; --threads changes no figure.
        const bool expected = p->kind != ParameterKind::Flag && p->key != "threads";
        EXPECT_EQ(expected, held.contains(p->key)) << p->key;
    }
}

TEST(ProjectFile, EachParameterSetAwayFromItsDefaultComesBackTheSame)
{
    const TemporaryFolder folder;
    const std::string stockPath = folder.Write("parts.csv", kStockText);
    // The section count also sets the length of the capacitors-nf list made by OtherText; a list
    // of another length would be refused as ListLength.
    const forms::DesignInput design{3, 250.0, 4000.0, 15.0};
    const std::string defaultText =
        forms::WriteProject({design, Choices{}, {}}, folder.Path().string());
    // Each round starts again from the defaults, so only this parameter, and any it needs, is
    // changed and a failure points to it.
    for (const Parameter* p : forms::ProjectParameters()) {
        Project project{design, Choices{}, {}};
        SetOther(*p, project.choices, design.sections, stockPath);
        // The choices hold the parsed stock, while the path it came from is a member of Project,
        // so SetOther alone does not set it.
        if (p->kind == ParameterKind::StockFile)
            project.stockPath = stockPath;
        // The value chosen is not the default, or the test proves nothing.
        EXPECT_NE("", ChoicesDifference(Choices{}, project.choices)) << p->key;
        const std::string text = forms::WriteProject(project, folder.Path().string());
        // Tests the writer by itself. A parameter left out of the text would be read as its
        // default, and the comparison further down could not tell which side lost it.
        EXPECT_NE(defaultText, text) << p->key << " is not written";
        const std::optional<Project> read =
            Accepted(forms::ReadProject(text, folder.Path().string()));
        ASSERT_TRUE(read.has_value()) << p->key << " in\n" << text;
        EXPECT_EQ("", ChoicesDifference(project.choices, read->choices)) << p->key;
        // Written again, the file is the same.
        EXPECT_EQ(text, forms::WriteProject(*read, folder.Path().string())) << p->key;
    }
}

TEST(ProjectFile, EveryParameterAtOnceAndTheDesignComeBackTheSame)
{
    const TemporaryFolder folder;
    // Kept in a subfolder, so that the relative path in the project has a folder in it.
    const std::string stockPath = folder.Write("stock/parts.csv", kStockText);
    for (const forms::NetworkForm* form : forms::AllForms()) {
        // Values a double holds only approximately, to the last digit.
        Project project{
            {7, 123.456789012345678, 4321.0000000000009, 0.1 + 0.2}, Choices{}, stockPath};
        project.choices.form = form->Name();
        // Set whatever the form is, so parameters that another form owns must come back as well.
        for (const Parameter* p : forms::ProjectParameters())
            SetOther(*p, project.choices, project.design.sections, stockPath);
        const std::string text = forms::WriteProject(project, folder.Path().string());
        const std::optional<Project> read =
            Accepted(forms::ReadProject(text, folder.Path().string()));
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ("", ChoicesDifference(project.choices, read->choices)) << form->Name();
        EXPECT_EQ(project.design.sections, read->design.sections);
        // EXPECT_EQ compares doubles exactly. The capacitance, 0.1 + 0.2, is 0.30000000000000004,
        // so a writer that rounded it to 0.3 would fail.
        EXPECT_EQ(project.design.lowHz, read->design.lowHz);
        EXPECT_EQ(project.design.highHz, read->design.highHz);
        EXPECT_EQ(project.design.capacitanceNf, read->design.capacitanceNf);
        // Compared as paths, so that a different separator is no difference on a platform that has
        // two.
        EXPECT_EQ(fs::path(stockPath), fs::path(read->stockPath));
    }
}

TEST(ProjectFile, SectionCapacitorsComeBackToTheLastBitOfTheirFarads)
{
    // Farads that are not nanofarads times 1e-9 of a short decimal: the file
    // must still give back the same farads.
    Project project{{3, 300.0, 3000.0, 22.0}, Choices{}, {}};
    // Set directly, not through Judge, to get values no short text would give. The file holds
    // nanofarads and this member farads, so the value is scaled on the way out and back, and
    // either step may round the last bit. The third value lies just a few such steps above 2.2e-8,
    // and a plain "22" would lose them. There must be as many values as sections, here 3.
    project.choices.parts.sectionCapacitorsFarad = {1.0 / 3.0 * 1e-8, 4.7e-9,
                                                    2.2e-8 * (1.0 + 1e-15)};
    const std::optional<Project> read =
        Accepted(forms::ReadProject(forms::WriteProject(project, {}), {}));
    ASSERT_TRUE(read.has_value());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(testing_support::BitEqual(project.choices.parts.sectionCapacitorsFarad[i],
                                              read->choices.parts.sectionCapacitorsFarad[i]))
            << "section " << i + 1;
}

// A project of the starting design with the stock read from stockPath.
Project WithStock(const std::string& stockPath)
{
    // The stock file must exist before this is called, because SetOther has Judge read it. Both
    // the path and the parsed parts are set, as in a project that was read.
    Project project{{4, 300.0, 3000.0, 22.0}, Choices{}, stockPath};
    SetOther(*forms::FindParameter("stock"), project.choices, 4, stockPath);
    return project;
}

// The text of "stock"'s value in a written project.
std::string StockValue(const std::string& text)
{
    // Relies on the writer's layout: one space after the colon, and a comma or line end after the
    // value. The quotes stay in the result. The text must hold the key, and the path no comma.
    const std::string key = "\"stock\": ";
    const std::size_t at = text.find(key) + key.size();
    const std::size_t end = text.find_first_of(",\n", at);
    return text.substr(at, end - at);
}

// The two folders lie side by side, so "../" could reach the outside file; the test still wants an
// absolute path there.
TEST(ProjectFile, StockPathIsRelativeInsideTheProjectFolderAndAbsoluteOutside)
{
    const TemporaryFolder folder;
    const TemporaryFolder elsewhere;
    const std::string inside = folder.Write("drawers/parts.csv", kStockText);
    const std::string outside = elsewhere.Write("parts.csv", kStockText);
    const std::string projectFolder = folder.Path().string();
    const std::string insideText = forms::WriteProject(WithStock(inside), projectFolder);
    EXPECT_EQ("\"drawers/parts.csv\"", StockValue(insideText));
    // generic_string gives forward slashes on every platform, the form expected in the file.
    EXPECT_EQ("\"" + fs::path(outside).generic_string() + "\"",
              StockValue(forms::WriteProject(WithStock(outside), projectFolder)));

    // A relative path is read from the project's folder: the folder moved
    // whole keeps its stock.
    const std::string moved = elsewhere.Write("moved/drawers/parts.csv", kStockText);
    const std::optional<Project> read =
        Accepted(forms::ReadProject(insideText, (elsewhere.Path() / "moved").string()));
    ASSERT_TRUE(read.has_value());
    // The original stock still exists with the same contents, so only the path shows which copy
    // was read.
    EXPECT_EQ(fs::path(moved), fs::path(read->stockPath));
    ASSERT_NE(nullptr, read->choices.stock);
    EXPECT_EQ(3U, read->choices.stock->parts.size()); // r1, r2 and c1
}

// A project with the design and analysis objects' members given.
std::string
ProjectText(const std::string& analysis,
            const std::string& design =
                R"("sections": 4, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22)")
{
    // The topology is written each time because a project without it is refused. The members
    // "trials": 0 give "analysis": {"topology": "polyphase", "trials": 0}; with none given, the
    // comma is left out too.
    return R"({"format": "zeltarin-project", "version": 1, "design": {)" + design +
           R"(}, "analysis": {"topology": "polyphase")" +
           (analysis.empty() ? "" : ", " + analysis) + "}}";
}

// The analysis is left at its bare topology, so a refusal can only come from the design.
std::string WithDesign(const std::string& design)
{
    return ProjectText({}, design);
}

// A text with one expected refusal. Where a text breaks several rules, the row also fixes which of
// them is reported.
struct RefusedRow
{
    const char* name;
    std::string text;
    ProjectProblem problem;
    // Empty where the refusal names no key, as for a syntax error or a newer version.
    const char* key;
};

// Each row's refusal follows from the stated rule it breaks: the limits of
// the parameter (Parameters.h, the README's option table), the calculator's
// field rules and working domain, the file's own format.
const RefusedRow kRefused[] = {
    {"not JSON", "zeltarin", ProjectProblem::Syntax, ""},
    {"JSON cut short", R"({"format": "zeltarin-project", "version": 1)", ProjectProblem::Syntax,
     ""},
    {"array", "[]", ProjectProblem::NotAProject, ""},
    {"no marker", R"({"version": 1})", ProjectProblem::NotAProject, ""},
    {"another marker", R"({"format": "other", "version": 1})", ProjectProblem::NotAProject, ""},
    {"marker as a number", R"({"format": 1, "version": 1})", ProjectProblem::NotAProject, ""},
    {"no version", R"({"format": "zeltarin-project"})", ProjectProblem::Missing, "version"},
    {"version as a string", R"({"format": "zeltarin-project", "version": "1"})",
     ProjectProblem::BadVersion, "version"},
    {"version 0", R"({"format": "zeltarin-project", "version": 0})", ProjectProblem::BadVersion,
     "version"},
    {"fractional version", R"({"format": "zeltarin-project", "version": 1.5})",
     ProjectProblem::BadVersion, "version"},
    {"unknown key", R"({"format": "zeltarin-project", "version": 1, "comment": "x"})",
     ProjectProblem::UnknownKey, "comment"},
    {"no design", R"({"format": "zeltarin-project", "version": 1, "analysis": {}})",
     ProjectProblem::Missing, "design"},
    {"design as an array",
     R"({"format": "zeltarin-project", "version": 1, "design": [], "analysis": {}})",
     ProjectProblem::WrongType, "design"},
    {"no analysis",
     R"({"format": "zeltarin-project", "version": 1, "design": {"sections": 4, "low_hz": 300,)"
     R"( "high_hz": 3000, "capacitance_nf": 22}})",
     ProjectProblem::Missing, "analysis"},
    {"unknown design key",
     WithDesign(R"("sections": 4, "low_hz": 300, "high_hz": 3000, )"
                R"("capacitance_nf": 22, "r_kohm": 1)"),
     ProjectProblem::UnknownKey, "r_kohm"},
    {"no upper edge", WithDesign(R"("sections": 4, "low_hz": 300, "capacitance_nf": 22)"),
     ProjectProblem::Missing, "high_hz"},
    {"sections as a string",
     WithDesign(R"("sections": "4", "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22)"),
     ProjectProblem::WrongType, "sections"},
    {"no section",
     WithDesign(R"("sections": 0, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22)"),
     ProjectProblem::DesignRefused, "sections"},
    {"51 sections",
     WithDesign(R"("sections": 51, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22)"),
     ProjectProblem::DesignRefused, "sections"},
    {"sections with a point",
     WithDesign(R"("sections": 4.0, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22)"),
     ProjectProblem::DesignRefused, "sections"},
    {"lower edge zero",
     WithDesign(R"("sections": 4, "low_hz": 0, "high_hz": 3000, "capacitance_nf": 22)"),
     ProjectProblem::DesignRefused, "low_hz"},
    {"lower edge beyond a double",
     WithDesign(R"("sections": 4, "low_hz": 1e999, "high_hz": 3000, "capacitance_nf": 22)"),
     ProjectProblem::DesignRefused, "low_hz"},
    {"upper edge at the lower",
     WithDesign(R"("sections": 4, "low_hz": 300, "high_hz": 300, "capacitance_nf": 22)"),
     ProjectProblem::DesignRefused, "high_hz"},
    {"negative capacitor",
     WithDesign(R"("sections": 4, "low_hz": 300, "high_hz": 3000, "capacitance_nf": -1)"),
     ProjectProblem::DesignRefused, "capacitance_nf"},
    {"no topology",
     R"({"format": "zeltarin-project", "version": 1, "design": {"sections": 4, "low_hz": 300,)"
     R"( "high_hz": 3000, "capacitance_nf": 22}, "analysis": {}})",
     ProjectProblem::Missing, "topology"},
    {"unknown topology",
     R"({"format": "zeltarin-project", "version": 1, "design": {"sections": 4, "low_hz": 300,)"
     R"( "high_hz": 3000, "capacitance_nf": 22}, "analysis": {"topology": "ring"}})",
     ProjectProblem::UnknownForm, "topology"},
    {"threads", ProjectText(R"("threads": 2)"), ProjectProblem::UnknownKey, "threads"},
    {"matched", ProjectText(R"("matched": true)"), ProjectProblem::UnknownKey, "matched"},
    {"unknown parameter", ProjectText(R"("colour": "red")"), ProjectProblem::UnknownKey, "colour"},
    {"tolerance as a string", ProjectText(R"("tolerance-r": "1")"), ProjectProblem::WrongType,
     "tolerance-r"},
    {"tolerance above 50", ProjectText(R"("tolerance-r": 50.5)"), ProjectProblem::Refused,
     "tolerance-r"},
    {"no trial", ProjectText(R"("trials": 0)"), ProjectProblem::Refused, "trials"},
    {"trials with an exponent", ProjectText(R"("trials": 1e4)"), ProjectProblem::Refused, "trials"},
    {"trials as null", ProjectText(R"("trials": null)"), ProjectProblem::WrongType, "trials"},
    {"seed past 2^53 - 1", ProjectText(R"("seed": 9007199254740992)"), ProjectProblem::Refused,
     "seed"},
    {"series E5", ProjectText(R"("resistors": "E5")"), ProjectProblem::Refused, "resistors"},
    {"load of 0 ohm", ProjectText(R"("load-ohm": 0)"), ProjectProblem::Refused, "load-ohm"},
    {"one bit", ProjectText(R"("coefficient-bits": 1)"), ProjectProblem::Refused,
     "coefficient-bits"},
    {"yield without a target", ProjectText(R"("yield": 90)"), ProjectProblem::Needs, "yield"},
    {"yield with the target none", ProjectText(R"("yield": 90, "target": null)"),
     ProjectProblem::Needs, "yield"},
    {"two capacitors for four sections", ProjectText(R"("capacitors-nf": [10, 22])"),
     ProjectProblem::ListLength, "capacitors-nf"},
    {"capacitor as a string", ProjectText(R"("capacitors-nf": [10, "22", 33, 47])"),
     ProjectProblem::WrongType, "capacitors-nf"},
    {"capacitor above 10 uF", ProjectText(R"("capacitors-nf": [10, 22, 33, 10001])"),
     ProjectProblem::Refused, "capacitors-nf"},
    {"capacitors as one number", ProjectText(R"("capacitors-nf": 22)"), ProjectProblem::WrongType,
     "capacitors-nf"},
    {"stock file missing", ProjectText(R"("stock": "no-such-file.csv")"), ProjectProblem::Refused,
     "stock"},
    {"stock as a number", ProjectText(R"("stock": 3)"), ProjectProblem::WrongType, "stock"},
    {"newer version", R"({"format": "zeltarin-project", "version": 2, "design": {}, "future": 1})",
     ProjectProblem::NewerVersion, ""},
    {"far newer version", R"({"format": "zeltarin-project", "version": 123456789012345678901})",
     ProjectProblem::NewerVersion, ""},
};

// Some rows fix the order of the checks. The "newer version" text also has an empty design and an
// unknown key, yet must give NewerVersion, so the version is judged before the rest. A version of
// 21 digits, beyond any 64-bit integer, must still count as newer and not as malformed.
TEST(ProjectFile, RefusesEachFaultNamingItsKey)
{
    const TemporaryFolder folder;
    for (const RefusedRow& row : kRefused) {
        const auto read = forms::ReadProject(row.text, folder.Path().string());
        const auto* refusal = std::get_if<ProjectRefusal>(&read);
        // Ends the whole test, since the pointer is dereferenced below; the other mismatches let
        // the remaining rows run.
        ASSERT_NE(nullptr, refusal) << row.name << " accepted: " << row.text;
        // Cast to int so that a failure prints plain numbers, with the refusal's words beside
        // them.
        EXPECT_EQ(static_cast<int>(row.problem), static_cast<int>(refusal->problem))
            << row.name << ": " << forms::RefusalText(*refusal);
        EXPECT_EQ(row.key, refusal->key) << row.name;
        const std::string message = forms::RefusalText(*refusal);
        // The key is looked for with its quotes, so that an ordinary word of the message, such as
        // "version", does not pass for it.
        if (!std::string(row.key).empty()) {
            EXPECT_NE(std::string::npos, message.find("\"" + std::string(row.key) + "\""))
                << row.name << ": " << message;
        }
    }
}

TEST(ProjectFile, RefusalsSayWhatTheCommandLineSays)
{
    // The command line's words, in its default language.
    const testing_support::ScopedLanguage english(catalogue::Language::English);
    // Returns "accepted" for a text that is read, so a missing refusal shows up as a mismatch of
    // words and not as a null dereference.
    const auto message = [](const std::string& text) {
        const auto read = forms::ReadProject(text, {});
        const auto* refusal = std::get_if<ProjectRefusal>(&read);
        return refusal ? forms::RefusalText(*refusal) : std::string("accepted");
    };
    // The limits as the README's option table states them.
    EXPECT_EQ("\"trials\": Please enter an integer between 1 and 10000000.",
              message(ProjectText(R"("trials": 0)")));
    // 10001 is the fourth value, and sections are counted from 1. Apart from the quoted key in
    // place of the option's name, the wording is the one ParametersTest.cpp expects.
    EXPECT_EQ("\"capacitors-nf\": section 4: Please enter a number from 0.001 to 10000.",
              message(ProjectText(R"("capacitors-nf": [10, 22, 33, 10001])")));
    EXPECT_EQ("\"low_hz\": the lower band edge must be greater than zero",
              message(WithDesign(
                  R"("sections": 4, "low_hz": 0, "high_hz": 3000, "capacitance_nf": 22)")));
    EXPECT_EQ("\"sections\": Please enter an integer between 1 and 50.",
              message(WithDesign(
                  R"("sections": 51, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22)")));
    // A syntax error has no key to name and gives the place instead, counted from 1: the very
    // first character is already wrong.
    EXPECT_EQ("line 1, column 1: unexpected character", message("zeltarin"));
    EXPECT_EQ("made by a newer version of the program (format version 2; this one reads version 1)",
              message(R"({"format": "zeltarin-project", "version": 2})"));
}

TEST(ProjectFile, KeysLeftOutTakeTheCommandLinesDefaults)
{
    const std::optional<Project> read = Accepted(forms::ReadProject(ProjectText({}), {}));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ("", ChoicesDifference(Choices{}, read->choices));
    // The design has no defaults to fall back on: these figures come from ProjectText's own
    // design.
    EXPECT_EQ(4, read->design.sections);
    EXPECT_EQ(300.0, read->design.lowHz);
}

TEST(ProjectFile, SizeLimitHoldsWhateverTheText)
{
    // Blanks are JSON's own padding: a project padded to the limit is read,
    // one byte more is refused unread.
    const std::string project = ProjectText({});
    // The blanks follow the closing brace and bring the text to exactly kMaxProjectBytes. The
    // subtraction needs the project itself to be shorter than that.
    const std::string atLimit =
        project + std::string(forms::kMaxProjectBytes - project.size(), ' ');
    EXPECT_TRUE(Accepted(forms::ReadProject(atLimit, {})).has_value());
    // Still valid JSON, so the size is the only ground for refusing it.
    const auto over = forms::ReadProject(atLimit + " ", {});
    // Must stop the test on failure, since std::get throws when the variant holds a Project.
    ASSERT_TRUE(std::holds_alternative<ProjectRefusal>(over));
    EXPECT_EQ(static_cast<int>(ProjectProblem::TooLarge),
              static_cast<int>(std::get<ProjectRefusal>(over).problem));

    const TemporaryFolder folder;
    // The same text by way of the disk must meet the same limit and give the same problem.
    const auto file = forms::ReadProjectFile(folder.Write("big.zeltarin.json", atLimit + " "));
    ASSERT_TRUE(std::holds_alternative<ProjectRefusal>(file));
    EXPECT_EQ(static_cast<int>(ProjectProblem::TooLarge),
              static_cast<int>(std::get<ProjectRefusal>(file).problem));
    const auto missing = forms::ReadProjectFile((folder.Path() / "none.zeltarin.json").string());
    ASSERT_TRUE(std::holds_alternative<ProjectRefusal>(missing));
    EXPECT_EQ(static_cast<int>(ProjectProblem::Unreadable),
              static_cast<int>(std::get<ProjectRefusal>(missing).problem));
}

// ReadProjectFile is given no folder, so it has to take the one in the project's own path.
TEST(ProjectFile, FileReadsItsStockFromItsOwnFolder)
{
    const TemporaryFolder folder;
    folder.Write("parts.csv", kStockText);
    const std::string path =
        folder.Write("p.zeltarin.json", ProjectText(R"("stock": "parts.csv")"));
    const std::optional<Project> read = Accepted(forms::ReadProjectFile(path));
    ASSERT_TRUE(read.has_value());
    ASSERT_NE(nullptr, read->choices.stock);
    EXPECT_EQ(3U, read->choices.stock->parts.size());
    // The path comes back joined to the folder, not as the bare "parts.csv" of the text.
    EXPECT_EQ(folder.Path() / "parts.csv", fs::path(read->stockPath));
}

} // namespace
