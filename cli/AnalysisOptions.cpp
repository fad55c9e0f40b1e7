// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisOptions.h"

#include "ArgumentBytes.h"
#include "Catalogue.h"
#include "OptionValues.h"
#include "Parameters.h"
#include "ProjectFile.h"
#include "Registry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>
#include <utility>
#include <variant>

namespace {

using catalogue::Fill;
using catalogue::Tr;

QString Text(const std::string& text)
{
    // fromStdString decodes the bytes as UTF-8, the encoding this file's texts have to be in
    // before they reach Qt.
    return QString::fromStdString(text);
}

// Whether the file name in path (its bytes) ends in "." and one of the
// suffixes, in any case.
bool HasSuffix(const std::string& path, std::initializer_list<std::string_view> suffixes)
{
    // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    // Cutting the directories off first keeps a dot in them from counting: "out.svg/plot" has no
    // suffix.
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string suffix = name.substr(dot + 1);
    // The cast to unsigned char is needed because std::tolower is undefined for a negative char,
    // which a byte of a non-ASCII name can be. "SVG" becomes "svg", so the suffixes passed in have
    // to be lower case.
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(suffixes.begin(), suffixes.end(), suffix) != suffixes.end();
}

std::string OptionName(const QCommandLineOption& option)
{
    // Each option here is built with a single long name, so the last name is that one.
    return "--" + option.names().constLast().toStdString();
}

// The parameter with the count limits of this run.
forms::Parameter Limited(forms::Parameter parameter, const WorkLimits& limits)
{
    // Only the upper limit of these four keys changes; a parameter with another key comes back as
    // it was. The constructor stores the changed copy, so the help text and the judging of a typed
    // value both start from this run's limits.
    const std::pair<std::string_view, std::uint32_t> highs[] = {
        {"trials", limits.maxTrials},
        {"points", limits.maxResponsePoints},
        {"mc-points", limits.maxTolerancePoints},
        {"threads", limits.maxThreads},
    };
    for (const auto& [key, high] : highs)
        if (parameter.key == key)
            parameter.high = high;
    return parameter;
}

// ", 0 to 50", ", each above 0 up to 1000": the limits of a number.
std::string LimitsText(const forms::Parameter& p)
{
    const bool each = p.kind == forms::ParameterKind::NumberList;
    const std::string_view text =
        p.lowExcluded ? (each ? Tr(", each above %1 up to %2") : Tr(", above %1 up to %2"))
                      : (each ? Tr(", each %1 to %2") : Tr(", %1 to %2"));
    return Fill(text, {forms::LimitText(p.low), forms::LimitText(p.high)});
}

// "Resistor tolerance in percent, 0 to 50 (default 0)."
std::string HelpText(const forms::Parameter& p)
{
    std::string text(Tr(p.help));
    // The full stop comes off so that the limits and the default can join the sentence, and the
    // return puts one back: "Seed." with limits 0 to 9 becomes "Seed, 0 to 9.".
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    switch (p.kind) {
    case forms::ParameterKind::Number:
    case forms::ParameterKind::OptionalNumber:
    case forms::ParameterKind::Count:
    case forms::ParameterKind::OptionalCount:
    case forms::ParameterKind::Seed:
    case forms::ParameterKind::NumberList:
        text += LimitsText(p);
        break;
    case forms::ParameterKind::Choice:
    case forms::ParameterKind::Flag:
    case forms::ParameterKind::StockFile:
        break;
    }
    // A choice's default is its name, as typed; the others' may be words.
    if (!p.defaultText.empty())
        text += Fill(Tr(" (default %1)"),
                     {p.kind == forms::ParameterKind::Choice ? p.defaultText : Tr(p.defaultText)});
    return text + ".";
}

QCommandLineOption OptionOf(const forms::Parameter& p)
{
    const QString name = Text(std::string(p.key));
    // An option built without a value name takes no value in QCommandLineParser. The other kinds
    // therefore need a value name that is not empty, or the parser would treat them as flags too.
    if (p.kind == forms::ParameterKind::Flag)
        return QCommandLineOption(name, Text(HelpText(p)));
    return QCommandLineOption(name, Text(HelpText(p)), Text(std::string(Tr(p.valueName))));
}

// Why the parameter means nothing to the form ("" when it only belongs to
// another form); nullopt when the form uses it.
std::optional<std::string_view> WhyNotFor(const forms::NetworkForm& form,
                                          const forms::Parameter& parameter)
{
    // The form's own parameters settle the matter before Refuses is asked. A shared parameter then
    // counts as used unless the form gives a reason against it. What remains is refused, and Read
    // words an empty reason with its shorter message.
    for (const forms::Parameter& own : form.OwnParameters())
        if (own.key == parameter.key)
            return std::nullopt;
    const std::optional<forms::Text> why = form.Refuses(parameter.key);
    for (const forms::Parameter& shared : forms::SharedParameters())
        if (shared.key == parameter.key && !why)
            return std::nullopt;
    return why ? forms::SayWithin(*why) : std::string_view();
}

// The blank-separated words of a text.
std::vector<std::string_view> Words(std::string_view text)
{
    // The words are views into the text passed in, so they are good only as long as its characters
    // are.
    std::vector<std::string_view> words;
    while (!text.empty()) {
        // find gives npos when no blank is left, and min turns that into the length, so the last
        // word runs to the end. In "a  b" the second blank gives end = 0 and no empty word is
        // added.
        const std::size_t end = std::min(text.find(' '), text.size());
        if (end > 0)
            words.push_back(text.substr(0, end));
        // Drops the word with the blank behind it. The last word has none, and removing more than
        // the size would be undefined, hence the min.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return words;
}

std::string TopologyHelp()
{
    std::string names;
    const auto forms = forms::AllForms();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // The last name is joined by " or ", the others by a comma, so three forms read "A (...),
        // B (...) or C (...)".
        if (i > 0)
            names += i + 1 == forms.size() ? Tr(" or ") : ", ";
        names += std::string(forms[i]->Name()) + " (" +
                 std::string(forms::SayWithin(forms[i]->Title())) + ")";
    }
    // The default named is the first of AllForms, which is also where Read starts without a base.
    // The two have to stay in step.
    return Fill(Tr("Network: %1 (default %2)."), {names, forms.front()->Name()});
}

// "... (- for standard output)." after an export's words.
std::string ToStandardOutput(std::string_view words)
{
    return Fill(Tr("%1 (- for standard output)."), {words});
}

} // namespace

AnalysisOptions::AnalysisOptions(const WorkLimits& limits)
    : m_topology(QStringLiteral("topology"), Text(TopologyHelp()),
                 Text(std::string(Tr("TOPOLOGY")))),
      m_plot(QStringLiteral("plot"),
             Text(std::string(Tr("Rejection plot, .svg or .png (drawn by the analysis module)."))),
             Text(std::string(Tr("FILE")))),
      m_report(QStringLiteral("report"),
               Text(std::string(Tr("Report of the design and its analysis with the window's "
                                   "charts, .html or .pdf (made by the analysis module)."))),
               Text(std::string(Tr("FILE")))),
      m_response(QStringLiteral("response"), Text(ToStandardOutput(Tr("Response as CSV"))),
                 Text(std::string(Tr("FILE")))),
      m_placement(QStringLiteral("placement"),
                  Text(ToStandardOutput(Tr("Where --stock's parts go, as CSV"))),
                  Text(std::string(Tr("FILE"))))
{
    // The first parameter met with a key wins, and its option serves every later form with the
    // same key, including its help and limits. A second option of that name would be turned down
    // by QCommandLineParser.
    const auto add = [&](const forms::Parameter& parameter) {
        for (const ParameterOption& known : m_parameters)
            if (known.parameter.key == parameter.key)
                return;
        const forms::Parameter limited = Limited(parameter, limits);
        m_parameters.push_back({limited, OptionOf(limited)});
    };
    // The forms' own parameters go in before the shared ones, so a form's definition takes
    // precedence over a shared one of the same key. This order is also the one in which Read
    // judges the values.
    for (const forms::NetworkForm* form : forms::AllForms())
        for (const forms::Parameter& parameter : form->OwnParameters())
            add(parameter);
    for (const forms::Parameter& parameter : forms::SharedParameters())
        add(parameter);
    for (const forms::NetworkForm* form : forms::AllForms())
        for (const forms::FileExport& file : form->Files()) {
            // Forms that write a file under the same key share one option. The address of the
            // first form's entry is stored, so what Files() refers to has to live as long as this
            // object.
            const bool known =
                std::any_of(m_files.begin(), m_files.end(),
                            [&](const FileOption& o) { return o.file->key == file.key; });
            if (!known)
                m_files.push_back(
                    {&file, QCommandLineOption(Text(std::string(file.key)),
                                               Text(ToStandardOutput(forms::Say(file.help))),
                                               Text(std::string(Tr("FILE"))))});
        }
}

std::vector<const QCommandLineOption*> AnalysisOptions::All() const
{
    // The pointers lead into this object's members and end with it. AddTo registers exactly this
    // list and Read looks through it for a given option, so a new option has to be added here to
    // be parsed and noticed.
    std::vector<const QCommandLineOption*> all = {&m_topology};
    for (const ParameterOption& p : m_parameters)
        all.push_back(&p.option);
    for (const FileOption& file : m_files)
        all.push_back(&file.option);
    for (const QCommandLineOption* option : {&m_plot, &m_report, &m_response, &m_placement})
        all.push_back(option);
    return all;
}

void AnalysisOptions::AddTo(QCommandLineParser& parser) const
{
    for (const QCommandLineOption* option : All())
        parser.addOption(*option);
}

// The form is settled first, because which parameters and files apply depends on it. The values
// follow, then the rules between options, then the exports. Fail has to leave by throwing: the
// lines after it use what was just checked, such as choices.form.
std::optional<AnalysisRequest> AnalysisOptions::Read(const QCommandLineParser& parser,
                                                     bool formatGiven,
                                                     const forms::Choices* base) const
{
    // A base alone is enough for an analysis, even when no option is given.
    bool given = base != nullptr;
    for (const QCommandLineOption* option : All())
        given = given || parser.isSet(*option);
    if (!given)
        return std::nullopt;
    AnalysisRequest choices;
    choices.form = base ? forms::FindForm(base->form) : forms::AllForms().front();
    if (base)
        choices.analysis = *base;
    if (parser.isSet(m_topology)) {
        choices.form = forms::FindForm(ArgumentBytes(parser.value(m_topology)));
        if (!choices.form)
            Fail(Fill(Tr("%1: expected %2"), {"--topology", forms::FormNamesText()}));
    }
    // Written after --topology is read, so that it replaces the name copied from the base; the
    // name and the form pointer have to agree.
    choices.analysis.form = choices.form->Name();
    std::vector<std::string_view> valued;  // the keys given a value, in the table's order
    std::vector<std::string_view> blanked; // the keys given none (a blank optional value)
    // The options are visited in the table's order, not in the order typed, so of several bad
    // values the first in the table is the one reported.
    for (const ParameterOption& p : m_parameters) {
        if (!parser.isSet(p.option))
            continue;
        // Only options actually given are tested against the form. A value that came with the base
        // is not refused here for belonging to another form.
        if (const std::optional<std::string_view> why = WhyNotFor(*choices.form, p.parameter)) {
            Fail(why->empty() ? Fill(Tr("%1: does not apply to --topology %2"),
                                     {OptionName(p.option), choices.form->Name()})
                              : Fill(Tr("%1: does not apply to --topology %2, %3"),
                                     {OptionName(p.option), choices.form->Name(), *why}));
        }
        const forms::Judgement judged =
            forms::Judge(p.parameter, ArgumentBytes(parser.value(p.option)));
        if (judged.problem != forms::Problem::None)
            Fail(forms::EnglishRefusal(p.parameter, judged));
        // A blank optional value is stored as well, so that it replaces the one copied from the
        // base. Its key stays out of valued, so it neither asks for a companion nor clashes with
        // another option.
        forms::Store(p.parameter, choices.analysis, judged.value);
        (std::holds_alternative<std::monostate>(judged.value) ? blanked : valued)
            .push_back(p.parameter.key);
    }
    std::vector<std::string_view> known = valued; // with the project's values kept
    if (base)
        CheckProject(parser, *base, blanked, known);
    CheckCompanions(valued, known);
    ReadExports(parser, formatGiven, choices);
    // This looks at the merged choices, after ReadExports has filled placementPath, so a stock
    // that came with the base meets the need as well as --stock does.
    if (choices.placementPath && !choices.analysis.stock)
        Fail(Fill(Tr("%1: needs %2"), {"--placement", "--stock"}));
    return choices;
}

void AnalysisOptions::CheckProject(const QCommandLineParser& parser, const forms::Choices& base,
                                   const std::vector<std::string_view>& blanked,
                                   std::vector<std::string_view>& known) const
{
    // An option that was given has already been judged and stored by Read. Only the others still
    // carry the project's value.
    for (const ParameterOption& p : m_parameters) {
        if (parser.isSet(p.option))
            continue;
        const std::optional<forms::ParameterValue> value = forms::StoredValue(p.parameter, base);
        // A parameter without a stored value stays out of known, so it cannot meet another
        // option's need.
        if (!value || std::holds_alternative<std::monostate>(*value))
            continue;
        if (std::find(blanked.begin(), blanked.end(), p.parameter.key) == blanked.end())
            known.push_back(p.parameter.key);
        // A count the project holds within the table's limits but above this
        // run's.
        const auto* count = std::get_if<std::uint64_t>(&*value);
        // get_if gives null for a value that is not a count, and those are not compared here. With
        // a limit of 1000 a stored 5000 is refused, while 1000 itself passes.
        if (count != nullptr && static_cast<double>(*count) > p.parameter.high)
            Fail("--project: " + forms::EnglishRefusal(p.parameter, forms::Problem::OutOfRange));
    }
}

void AnalysisOptions::CheckCompanions(const std::vector<std::string_view>& valued,
                                      const std::vector<std::string_view>& known) const
{
    const auto in = [](const std::vector<std::string_view>& keys, std::string_view key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    for (const ParameterOption& p : m_parameters) {
        const std::string name = OptionName(p.option);
        if (in(known, p.parameter.key) && !p.parameter.needs.empty() &&
            !in(known, p.parameter.needs))
            Fail(Fill(Tr("%1: needs %2"), {name, "--" + std::string(p.parameter.needs)}));
        // From here on only values typed in this run matter. A value kept from the project can ask
        // for a companion above, but it does not clash with an option given now.
        if (!in(valued, p.parameter.key))
            continue;
        // excludes may name several keys, separated by blanks, and each is looked up in turn. The
        // first clash found ends the reading.
        for (const std::string_view other : Words(p.parameter.excludes))
            if (in(valued, other))
                Fail(Fill(Tr("%1: cannot be given with %2"), {name, "--" + std::string(other)}));
    }
}

void AnalysisOptions::ReadExports(const QCommandLineParser& parser, bool formatGiven,
                                  AnalysisRequest& choices) const
{
    // The forms' files first, each refused up front where the form lacks it.
    std::vector<std::optional<std::string>> filePaths(m_files.size());
    // Pairs each option with the place its path is written to, so that one loop handles the forms'
    // files and the fixed exports alike. The pointers into filePaths hold because that vector has
    // its full size already and is not resized.
    std::vector<std::pair<const QCommandLineOption*, std::optional<std::string>*>> exports;
    for (std::size_t i = 0; i < m_files.size(); ++i)
        exports.emplace_back(&m_files[i].option, &filePaths[i]);
    exports.insert(exports.end(), {{&m_response, &choices.responsePath},
                                   {&m_plot, &choices.plotPath},
                                   {&m_report, &choices.reportPath},
                                   {&m_placement, &choices.placementPath}});
    for (const FileOption& file : m_files)
        if (parser.isSet(file.option) && !forms::FindFile(*choices.form, file.file->key))
            Fail(Fill(
                Tr("%1: does not apply to --topology %2, which has %3"),
                {OptionName(file.option), choices.form->Name(), forms::Say(file.file->lacking)}));
    std::vector<std::pair<std::string, std::filesystem::path>> files; // option, absolute path
    for (const auto& [option, path] : exports) {
        if (!parser.isSet(*option))
            continue;
        const std::string name = OptionName(*option);
        const std::string text = ArgumentBytes(parser.value(*option));
        // The module draws these by their suffix, into a file only.
        if (option == &m_plot && !HasSuffix(text, {"svg", "png"}))
            Fail(Fill(Tr("%1: expected a file name ending in %2 or %3"), {name, ".svg", ".png"}));
        // The suffix tests come before those for an empty name and for "-". Neither text has a
        // suffix, so both end here for --plot and --report, and these two can never claim standard
        // output.
        if (option == &m_report && !HasSuffix(text, {"html", "pdf"}))
            Fail(Fill(Tr("%1: expected a file name ending in %2 or %3"), {name, ".html", ".pdf"}));
        if (text.empty())
            Fail(Fill(Tr("%1: expected a file name, or - for standard output"), {name}));
        if (text == kStandardOutputName) {
            // Standard output carries one export at most. The first one given "-" in the order of
            // the exports list claims it, and the next is refused with the name of the first.
            if (choices.standardOutputExport)
                Fail(Fill(Tr("%1: standard output already carries %2"),
                          {name, *choices.standardOutputExport}));
            if (formatGiven)
                Fail(Fill(Tr("%1: standard output carries %2 instead"), {"--format", name}));
            choices.standardOutputExport = name;
        } else {
            // The paths are compared absolute and normalised, so "out.csv" and "./a/../out.csv"
            // count as the same file. Normalising works on the text alone and follows no links, so
            // two names linked to one file still differ.
            std::error_code error;
            const std::filesystem::path absolute =
                std::filesystem::absolute(text, error).lexically_normal();
            for (const auto& [earlier, earlierPath] : files)
                if (earlierPath == absolute)
                    Fail(Fill(Tr("%1: the same file as %2"), {name, earlier}));
            files.emplace_back(name, absolute);
        }
        *path = text;
    }
    // The paths are handed over only after every export has passed its checks. filePaths is not
    // used again, so its strings can be moved.
    for (std::size_t i = 0; i < m_files.size(); ++i)
        if (filePaths[i])
            choices.formFiles.emplace_back(m_files[i].file->key, std::move(*filePaths[i]));
}
