// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectMessages.h"

#include "Catalogue.h"
#include "DesignLimits.h"
#include "FieldRefusal.h"
#include "JsonReader.h"
#include "Parameters.h"
#include "Registry.h"
#include "ShownText.h"
#include "StockFile.h"
#include "StockTexts.h"

namespace analysis_window {

using catalogue::Fill;
using catalogue::Tr;

namespace {

// A sentence of the refusal, ended as the window ends its sentences.
std::string Sentence(std::string text)
{
    return text + ".";
}

// The last listed type breaks out of the switch and shares the return below it, so every path
// yields a text. There is no default label, so a compiler that checks switches over enums can
// point out an enumerator added later; until it gets its own case it would be worded as "a file
// name or null".
std::string ExpectedText(forms::ExpectedType expected)
{
    switch (expected) {
    case forms::ExpectedType::Object:
        return std::string(Tr("an object"));
    case forms::ExpectedType::String:
        return std::string(Tr("a string"));
    case forms::ExpectedType::Number:
        return std::string(Tr("a number"));
    case forms::ExpectedType::NumberOrNull:
        return std::string(Tr("a number or null"));
    case forms::ExpectedType::NumbersOrNull:
        return std::string(Tr("an array of numbers or null"));
    case forms::ExpectedType::FileNameOrNull:
        break;
    }
    return std::string(Tr("a file name or null"));
}

// The calculator's own words for a design outside its working domain.
std::string DomainText(design_limits::DomainFault fault)
{
    // Same shape as ExpectedText: the last fault leaves by break and takes the return at the end.
    // These texts carry their own full stop, so they must not go through Sentence.
    switch (fault) {
    case design_limits::DomainFault::LowNotPositive:
        return std::string(Tr("The lower frequency must be above zero."));
    case design_limits::DomainFault::HighNotAboveLow:
        return std::string(Tr("The upper frequency must be above the lower."));
    case design_limits::DomainFault::CapacitanceNotPositive:
        break;
    }
    return std::string(Tr("The capacitance must be above zero."));
}

std::string DesignText(const forms::ProjectRefusal& refusal)
{
    // A domain fault is worded first, whatever the key. Without one, "sections" gets its allowed
    // range and any other key is told that its value is not a number.
    if (refusal.domain)
        return DomainText(*refusal.domain);
    if (refusal.key == "sections")
        return Fill(Tr("Type a whole number from %1 to %2."),
                    {std::to_string(design_limits::kMinSections),
                     std::to_string(design_limits::kMaxSections)});
    return std::string(Tr("This is not a number."));
}

// Words a refused parameter value. The faults of the parts file come first because their texts
// need nothing from the parameter; the branches after the null check read its choices or pass it
// on by reference.
std::string ParameterText(const forms::ProjectRefusal& refusal)
{
    const forms::Parameter* parameter = forms::FindParameter(refusal.key);
    const forms::Judgement& judged = refusal.judgement;
    if (judged.problem == forms::Problem::Unreadable)
        return Fill(Tr("the parts file is not read: %1."),
                    {RussianReadFailure(judged.readFailure)});
    if (judged.problem == forms::Problem::NotRegularFile)
        return std::string(
            Tr("the parts file is not a regular file (a pipe, a device or a folder is not read)."));
    if (judged.problem == forms::Problem::Malformed)
        return Fill(Tr("a fault in the parts file, line %1: %2."),
                    {std::to_string(judged.stockError.line),
                     RussianStockProblem(judged.stockError.problem)});
    // FindParameter can give null for the key, so this test has to stay ahead of every use of the
    // pointer below.
    if (parameter == nullptr)
        return std::string(Tr("the value is not taken."));
    if (judged.problem == forms::Problem::UnknownName) {
        std::string names;
        // The separator depends on whether names is still empty, so none leads the list: choices
        // a, b and c become "a, b, c".
        for (const std::string_view name : parameter->choices)
            names += (names.empty() ? "" : ", ") + std::string(name);
        return Fill(Tr("one of these is expected: %1."), {names});
    }
    // Items count from 1, and 0 means that the fault concerns the value as a whole. Item 3 puts
    // "section 3: " before the refusal; item 0 puts nothing.
    const std::string item =
        judged.item > 0 ? Fill(Tr("section %1: "), {std::to_string(judged.item)}) : std::string();
    return item + RussianRefusal(*parameter, judged.problem);
}

} // namespace

// Refusals of the file as a whole stand alone, while refusals of one entry begin with its quoted
// key. Sentence adds the full stop only where the translated text lacks one, so a changed message
// must keep its ending in step with its return statement here: an unknown key x reads “x”: unknown
// key.
std::string RussianProjectRefusal(const forms::ProjectRefusal& refusal)
{
    // The key is the file's text: a short excerpt, escaped.
    const std::string key = Fill(Tr("“%1”: "), {field_rules::ShownExcerpt(refusal.key)});
    switch (refusal.problem) {
    case forms::ProjectProblem::Unreadable:
        return Sentence(
            Fill(Tr("cannot read the file: %1"), {RussianReadFailure(refusal.readFailure)}));
    case forms::ProjectProblem::NotRegularFile:
        return std::string(
            Tr("it is not a regular file (a pipe, a device or a folder is not read)."));
    case forms::ProjectProblem::TooLarge:
        // The limit is kept in bytes and shown in whole KiB by integer division, so a limit that
        // is not a multiple of 1024 would be shown rounded down.
        return Sentence(Fill(Tr("the file is over %1 KiB, larger than any project"),
                             {std::to_string(forms::kMaxProjectBytes / 1024)}));
    case forms::ProjectProblem::Syntax:
        // The English wording of the syntax fault is itself what Tr looks up, so a change of that
        // wording has to be matched in the translations.
        return Sentence(Fill(Tr("line %1, column %2: %3"),
                             {std::to_string(refusal.line), std::to_string(refusal.column),
                              std::string(Tr(forms::EnglishJsonProblem(refusal.syntax)))}));
    case forms::ProjectProblem::NotAProject:
        return std::string(Tr("it is not a project file."));
    case forms::ProjectProblem::NewerVersion:
        // The version found is passed on as the text the refusal holds, while the program's own
        // version is a number and needs to_string.
        return Fill(Tr("the file was made by a newer version of the program (format version "
                       "%1, this program reads version %2)."),
                    {refusal.version, std::to_string(forms::kProjectVersion)});
    case forms::ProjectProblem::BadVersion:
        // The key already ends with a colon and a space, so it is joined outside Sentence, which
        // closes only the words after it.
        return key + Sentence(std::string(Tr("expected a whole number from 1")));
    case forms::ProjectProblem::UnknownKey:
        return key + Sentence(std::string(Tr("unknown key")));
    case forms::ProjectProblem::WrongType:
        return key + Sentence(Fill(Tr("expected %1"), {ExpectedText(refusal.expected)}));
    case forms::ProjectProblem::Missing:
        return key + Sentence(std::string(Tr("missing")));
    case forms::ProjectProblem::UnknownForm:
        return key + Sentence(Fill(Tr("expected %1"), {forms::FormNamesText()}));
    case forms::ProjectProblem::DesignRefused:
        // DesignText returns finished sentences, so wrapping it in Sentence as its neighbours are
        // would double the full stop.
        return key + DesignText(refusal);
    case forms::ProjectProblem::Refused:
        return key + ParameterText(refusal);
    case forms::ProjectProblem::Needs:
        return key + Sentence(Fill(Tr("needs a value of \"%1\""), {refusal.other}));
    case forms::ProjectProblem::ListLength:
        return key +
               Sentence(Fill(Tr("%1 values for %2 sections"),
                             {std::to_string(refusal.count), std::to_string(refusal.sections)}));
    }
    // Reached only by a problem that none of the cases names, so that the caller still gets a
    // text.
    return std::string(Tr("the file is not taken."));
}

} // namespace analysis_window
