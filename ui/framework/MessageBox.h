// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes of the dialog layer, through one replaceable point so that
// tests can answer them without a modal loop.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace framework {

// Shows text (plain text, never markup) with an OK button and the warning
// icon, titled title, modal to parent.
using MessageBoxHandler =
    std::function<void(QWidget* parent, const QString& title, const QString& text)>;

// Installs handler for every later message box and returns the one it replaces.
// An empty handler restores the standard modal box.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The application's name: the executable's file name without directory and
// extension. It titles every message box.
QString AfxGetAppName();

// A warning message box with an OK button, titled with the application's name.
void AfxMessageBox(const QString& text, QWidget* parent = nullptr);

// What to do with changes not saved yet, as the question answers.
enum class SaveAnswer { Save, Discard, Cancel };

// Asks text (plain text) with Save, Discard and Cancel buttons, titled title,
// modal to parent.
using SaveQuestionHandler =
    std::function<SaveAnswer(QWidget* parent, const QString& title, const QString& text)>;

// Installs handler for every later question and returns the one it replaces.
// An empty handler restores the standard modal box.
SaveQuestionHandler SetSaveQuestionHandler(SaveQuestionHandler handler);

// Asks whether to save changes first, titled with the application's name.
SaveAnswer AfxAskToSave(const QString& text, QWidget* parent = nullptr);

} // namespace framework
