// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectMessages.h"

#include "DesignLimits.h"
#include "InputRules.h"
#include "Parameters.h"
#include "Registry.h"
#include "ShownText.h"
#include "StockFile.h"
#include "StockTexts.h"

namespace analysis_window {

namespace {

// Words a refused project file as one Russian message. RussianProjectRefusal picks the text by the
// refusal's problem and, where a key is to blame, puts that key in front. The helpers word the
// detail: the syntax error, the expected type, the design's limits or the judgement of a
// parameter. Which of the refusal's other fields are read depends on the problem, so whoever fills
// in a refusal must set those its case uses.
std::string SyntaxText(forms::JsonProblem problem)
{
    switch (problem) {
    case forms::JsonProblem::UnexpectedEnd:
        return "текст обрывается";
    case forms::JsonProblem::UnexpectedCharacter:
        return "неожиданный символ";
    case forms::JsonProblem::BadNumber:
        return "число записано неверно";
    case forms::JsonProblem::ControlCharacter:
        return "управляющий символ в строке";
    case forms::JsonProblem::BadEscape:
        return "неверная escape-последовательность в строке";
    case forms::JsonProblem::BadUtf8:
        return "текст не в кодировке UTF-8";
    case forms::JsonProblem::TooDeep:
        return "слишком глубокая вложенность";
    case forms::JsonProblem::DuplicateKey:
        return "ключ повторяется";
    case forms::JsonProblem::TrailingCharacters:
        return "лишний текст после конца";
    }
    // A value without a case above still gets a general wording, so the message does not end after
    // the line and column.
    return "ошибка записи";
}

std::string ExpectedText(forms::ExpectedType expected)
{
    switch (expected) {
    case forms::ExpectedType::Object:
        return "объект JSON";
    case forms::ExpectedType::String:
        return "строка";
    case forms::ExpectedType::Number:
        return "число";
    case forms::ExpectedType::NumberOrNull:
        return "число или null";
    case forms::ExpectedType::NumbersOrNull:
        return "массив чисел или null";
    case forms::ExpectedType::FileNameOrNull:
        // Shares the last return with a value that has no case.
        break;
    }
    return "имя файла или null";
}

// The calculator's own words for a design outside its working domain.
std::string DomainText(design_limits::DomainFault fault)
{
    switch (fault) {
    case design_limits::DomainFault::LowNotPositive:
        return "Нижняя частота должна быть больше нуля.";
    case design_limits::DomainFault::HighNotAboveLow:
        return "Верхняя частота должна быть больше нижней.";
    case design_limits::DomainFault::CapacitanceNotPositive:
        break;
    }
    return "Ёмкость должна быть больше нуля.";
}

// A domain fault comes first, as it has a sentence of its own. Without one the key decides:
// "sections" asks for a whole number within the limits, another key just for a number.
std::string DesignText(const forms::ProjectRefusal& refusal)
{
    if (refusal.domain)
        return DomainText(*refusal.domain);
    if (refusal.key == "sections")
        return "Введите целое число от " + std::to_string(design_limits::kMinSections) + " до " +
               std::to_string(design_limits::kMaxSections) + ".";
    return "Это не число.";
}

std::string ParameterText(const forms::ProjectRefusal& refusal)
{
    const forms::Parameter* parameter = forms::FindParameter(refusal.key);
    const forms::Judgement& judged = refusal.judgement;
    // The three problems of a parts file are worded before the parameter is needed, so they read
    // the same even for a key that FindParameter does not know.
    if (judged.problem == forms::Problem::Unreadable)
        return "файл деталей не прочитан: " + RussianReadFailure(judged.readFailure) + ".";
    if (judged.problem == forms::Problem::NotRegularFile)
        return "файл деталей — не обычный файл (канал, устройство или папка не читаются).";
    if (judged.problem == forms::Problem::Malformed)
        return "ошибка в файле деталей, строка " + std::to_string(judged.stockError.line) + ": " +
               RussianStockProblem(judged.stockError.problem) + ".";
    // From here on the parameter is dereferenced, for its choices and for RussianRefusal, so an
    // unknown key has to end here.
    if (parameter == nullptr)
        return "значение не принято.";
    if (judged.problem == forms::Problem::UnknownName) {
        // The accepted names joined by commas; the empty string before the first name keeps a
        // comma from leading the list.
        std::string names;
        for (const std::string_view name : parameter->choices)
            names += (names.empty() ? "" : ", ") + std::string(name);
        return "ожидается одно из: " + names + ".";
    }
    // Items count from 1, and 0 means that the value as a whole is refused: item 3 puts "секция 3:
    // " in front, item 0 nothing.
    const std::string item =
        judged.item > 0 ? "секция " + std::to_string(judged.item) + ": " : std::string();
    return item + RussianRefusal(*parameter, judged.problem);
}

} // namespace

std::string RussianProjectRefusal(const forms::ProjectRefusal& refusal)
{
    // The key is the file's text: a short excerpt, escaped.
    const std::string key = "«" + field_rules::ShownExcerpt(refusal.key) + "»: ";
    switch (refusal.problem) {
    case forms::ProjectProblem::Unreadable:
        return "файл не удалось прочитать: " + RussianReadFailure(refusal.readFailure) + ".";
    case forms::ProjectProblem::NotRegularFile:
        return "это не обычный файл (канал, устройство или папка не читаются).";
    case forms::ProjectProblem::TooLarge:
        // The limit is shown in units of 1024 bytes: 65536 bytes would read "64 КиБ".
        return "файл больше " + std::to_string(forms::kMaxProjectBytes / 1024) +
               " КиБ — это не проект.";
    case forms::ProjectProblem::Syntax:
        return "строка " + std::to_string(refusal.line) + ", столбец " +
               std::to_string(refusal.column) + ": " + SyntaxText(refusal.syntax) + ".";
    case forms::ProjectProblem::NotAProject:
        return "это не файл проекта.";
    case forms::ProjectProblem::NewerVersion:
        return "файл создан более новой версией программы (версия формата " + refusal.version +
               ", эта программа читает версию " + std::to_string(forms::kProjectVersion) + ").";
    case forms::ProjectProblem::BadVersion:
        return key + "ожидается целое число от 1.";
    case forms::ProjectProblem::UnknownKey:
        return key + "неизвестный ключ.";
    case forms::ProjectProblem::WrongType:
        return key + "ожидается " + ExpectedText(refusal.expected) + ".";
    case forms::ProjectProblem::Missing:
        return key + "значение не задано.";
    case forms::ProjectProblem::UnknownForm:
        return key + "ожидается " + forms::FormNamesText() + ".";
    case forms::ProjectProblem::DesignRefused:
        return key + DesignText(refusal);
    case forms::ProjectProblem::Refused:
        return key + ParameterText(refusal);
    case forms::ProjectProblem::Needs:
        // refusal.key is the value that was given, refusal.other the one it cannot stand without.
        return key + "задаётся только вместе с «" + refusal.other + "».";
    case forms::ProjectProblem::ListLength:
        // count is the length of the list, sections the number the design has: 5 values for 8
        // sections read "5 значений на 8 секций."
        return key + std::to_string(refusal.count) + " значений на " +
               std::to_string(refusal.sections) + " секций.";
    }
    // Reached by a problem without a case above, so that a refusal is not shown as an empty
    // message.
    return "файл не принят.";
}

} // namespace analysis_window
