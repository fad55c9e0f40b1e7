// SPDX-License-Identifier: GPL-3.0-or-later
// What the page calls in the WebAssembly module: the command-line program as a
// function of its arguments (the same option parsing, checks, study and
// output as quadrature-calc), the table of parameters as data for the page's
// choices, and the catalogue's texts in a language.
#include "AnalysisRun.h"
#include "ArgumentBytes.h"
#include "Catalogue.h"
#include "FieldRefusal.h"
#include "FormFiles.h"
#include "FormWords.h"
#include "JsonObject.h"
#include "PageTexts.h"
#include "PageView.h"
#include "Parameters.h"
#include "Program.h"
#include "ProjectFile.h"
#include "ProjectMessages.h"
#include "Registry.h"
#include "StockTexts.h"
#include "Version.h"

#include <emscripten/bind.h>

#include <string>
#include <vector>

namespace {

using emscripten::val;

ProgramResult Run(const std::vector<std::string>& arguments)
{
    QCoreApplication::setApplicationName("quadrature-calc");
    QCoreApplication::setApplicationVersion(QUADRATURE_VERSION);
    QStringList texts;
    texts << ArgumentText("quadrature-calc");
    for (const std::string& argument : arguments)
        texts << ArgumentText(argument);
    return RunProgram(texts);
}

val ResultOf(const ProgramResult& result)
{
    val files = val::array();
    for (const OutputFile& file : result.files) {
        val entry = val::object();
        entry.set("option", file.option);
        entry.set("path", file.path);
        entry.set("content", file.content);
        files.call<void>("push", entry);
    }
    val out = val::object();
    out.set("status", result.status);
    out.set("out", result.out);
    out.set("err", result.err);
    out.set("files", files);
    return out;
}

val RunCalc(const std::vector<std::string>& arguments)
{
    return ResultOf(Run(arguments));
}

// The same run, and what the page shows of its analysis in the window's words
// (PageView.h), in the run's language and with separator as the decimal
// point of its texts; view is null when the run made no analysis.
val RunView(const std::vector<std::string>& arguments, const std::string& separator)
{
    const ProgramResult result = Run(arguments);
    val out = ResultOf(result);
    out.set("view", result.analysis ? web::PageViewOf(*result.analysis, separator) : val::null());
    return out;
}

std::string KindName(forms::ParameterKind kind)
{
    switch (kind) {
    case forms::ParameterKind::Number:
        return "number";
    case forms::ParameterKind::OptionalNumber:
        return "optional-number";
    case forms::ParameterKind::Count:
        return "count";
    case forms::ParameterKind::OptionalCount:
        return "optional-count";
    case forms::ParameterKind::Seed:
        return "seed";
    case forms::ParameterKind::Choice:
        return "choice";
    case forms::ParameterKind::Flag:
        return "flag";
    case forms::ParameterKind::NumberList:
        return "number-list";
    case forms::ParameterKind::StockFile:
        break;
    }
    return "stock-file";
}

val Strings(std::span<const std::string_view> items)
{
    val list = val::array();
    for (const std::string_view item : items)
        list.call<void>("push", std::string(item));
    return list;
}

// The parameters' words are catalogue ids (their English); the page is
// given their Russian beside them.
std::string InRussian(std::string_view id)
{
    if (id.empty()) // the catalogue's header, not a text
        return {};
    return std::string(catalogue::Shipped(catalogue::Language::Russian).Text({}, id));
}

val RussianStrings(std::span<const std::string_view> items)
{
    val list = val::array();
    for (const std::string_view item : items)
        list.call<void>("push", InRussian(item));
    return list;
}

val Describe(const forms::Parameter& p)
{
    val d = val::object();
    d.set("key", std::string(p.key));
    d.set("kind", KindName(p.kind));
    d.set("valueName", std::string(p.valueName));
    d.set("help", std::string(p.help));
    d.set("helpRu", InRussian(p.help));
    d.set("label", std::string(p.label));
    d.set("labelRu", InRussian(p.label));
    d.set("unit", std::string(p.unit));
    d.set("unitRu", InRussian(p.unit));
    d.set("low", p.low);
    d.set("high", p.high);
    d.set("lowExcluded", p.lowExcluded);
    d.set("choices", Strings(p.choices));
    d.set("choiceTitles", Strings(p.choiceTitles));
    d.set("choiceTitlesRu", RussianStrings(p.choiceTitles));
    d.set("defaultText", std::string(p.defaultText));
    d.set("group", std::string(p.group));
    d.set("place", p.place);
    d.set("needs", std::string(p.needs));
    d.set("excludes", std::string(p.excludes));
    d.set("rowLabel", std::string(p.rowLabel));
    d.set("noneTitle", std::string(p.noneTitle));
    return d;
}

// The forms, each with its name, titles and the parameters it takes (its
// own, then the shared ones it does not refuse), in the command line's order.
val Forms()
{
    val list = val::array();
    for (const forms::NetworkForm* form : forms::AllForms()) {
        val entry = val::object();
        entry.set("name", std::string(form->Name()));
        const std::string_view title = forms::IdOf(form->Title());
        entry.set("title", std::string(title));
        entry.set("titleRu",
                  std::string(catalogue::Shipped(catalogue::Language::Russian).Text({}, title)));
        val parameters = val::array();
        for (const forms::Parameter& p : form->OwnParameters())
            parameters.call<void>("push", Describe(p));
        for (const forms::Parameter& p : forms::SharedParameters())
            if (!form->Refuses(p.key))
                parameters.call<void>("push", Describe(p));
        entry.set("parameters", parameters);
        val files = val::array();
        for (const forms::FileExport& file : form->Files()) {
            val description = val::object();
            description.set("key", std::string(file.key));
            description.set("fileName", std::string(file.fileName));
            files.call<void>("push", description);
        }
        entry.set("files", files);
        list.call<void>("push", entry);
    }
    return list;
}

// The id's text in the language ("ru", "en"); the id itself where the
// catalogue has none.
std::string Translate(const std::string& code, const std::string& id)
{
    const auto language = catalogue::FindLanguage(code);
    if (!language)
        return id;
    return std::string(catalogue::Shipped(*language).Text({}, id));
}

// The same for an id the catalogue keeps in a context ("analysis").
std::string TranslateIn(const std::string& code, const std::string& context, const std::string& id)
{
    const auto language = catalogue::FindLanguage(code);
    if (!language)
        return id;
    return std::string(catalogue::Shipped(*language).Text(context, id));
}

// What the analysis window says beside a field of the parameter of key
// whose text it refuses, in the language; "" when the text is taken.
std::string FieldRefusal(const std::string& code, const std::string& key, const std::string& text)
{
    const forms::Parameter* parameter = forms::FindParameter(key);
    const auto language = catalogue::FindLanguage(code);
    if (parameter == nullptr || !language)
        return {};
    const forms::Judgement judged = forms::Judge(*parameter, text);
    if (judged.problem == forms::Problem::None)
        return {};
    catalogue::SetLanguage(*language);
    return analysis_window::RussianRefusal(*parameter, judged.problem);
}

// What the analysis window says of a file opened, in the language: a stock
// whose file it refuses, or a project it does not open ("name" is the file's
// name as shown); "" when the file is taken.
std::string FileRefusal(const std::string& code, const std::string& kind, const std::string& path,
                        const std::string& name)
{
    const auto language = catalogue::FindLanguage(code);
    if (!language)
        return {};
    catalogue::SetLanguage(*language);
    if (kind == "stock") {
        const forms::Judgement judged = forms::Judge(*forms::FindParameter("stock"), path);
        return judged.problem == forms::Problem::None
                   ? std::string()
                   : analysis_window::RussianStockRefusal(judged);
    }
    const auto read = forms::ReadProjectFile(path);
    const auto* refusal = std::get_if<forms::ProjectRefusal>(&read);
    if (refusal == nullptr)
        return {};
    return catalogue::Fill(catalogue::Tr("The project is not opened.\n%1: %2"),
                           {name, analysis_window::RussianProjectRefusal(*refusal)});
}

// The ids of the page's own words, for the test that each is in the catalogue.
val PageTextIds()
{
    val list = val::array();
    for (const char* id : web::PageTexts())
        list.call<void>("push", std::string(id));
    return list;
}

} // namespace

EMSCRIPTEN_BINDINGS(quadrature)
{
    emscripten::register_vector<std::string>("StringList");
    emscripten::function("runCalc", &RunCalc);
    emscripten::function("runView", &RunView);
    emscripten::function("forms", &Forms);
    emscripten::function("translate", &Translate);
    emscripten::function("translateIn", &TranslateIn);
    emscripten::function("fieldRefusal", &FieldRefusal);
    emscripten::function("fileRefusal", &FileRefusal);
    emscripten::function("pageTexts", &PageTextIds);
}
