// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogBuilder.h"

#include "Catalogue.h"
#include "DialogUnits.h"
#include "DigitsOnlyInput.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>
#include <utility>
#include <vector>

namespace framework {

namespace {

// Turns a dialog template into Qt widgets and sets their texts again after a change of language.
// BuildDialog sets the font and frame, makes one widget for each control in template order,
// reports those with an id to onControl, and links labels to the controls they name in a second
// pass. The list it returns has to be kept: RetranslateDialog pairs widget i with control i, so
// both calls need the same template. AlignFirstLine works apart from these, on two text columns
// already placed.
bool Has(ControlStyle style, ControlStyle flag)
{
    return (static_cast<unsigned>(style) & static_cast<unsigned>(flag)) != 0;
}

QString Translated(const char* id)
{
    // An empty id means that there is no text, so the catalogue is not asked for it.
    if (*id == '\0')
        return {};
    const std::string_view text = catalogue::Tr(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Text(const ControlTemplate& control)
{
    return Translated(control.text);
}

Qt::FocusPolicy FocusFor(const ControlTemplate& control)
{
    // Without TabStop the control is skipped by Tab but can still be clicked into.
    return Has(control.style, TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

QWidget* MakeEdit(QWidget* parent, const ControlTemplate& control)
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(Has(control.style, Border));
    if (Has(control.style, CenterText))
        edit->setAlignment(Qt::AlignCenter);
    edit->setReadOnly(Has(control.style, ReadOnly));
    if (Has(control.style, DigitsOnly))
        MakeDigitsOnly(edit);
    edit->setFocusPolicy(FocusFor(control));
    return edit;
}

QWidget* MakeButton(QWidget* parent, const ControlTemplate& control)
{
    auto* button = new QPushButton(Text(control), parent);
    // Only a template's default button takes Enter; others take it only
    // while they have the focus.
    button->setAutoDefault(false);
    button->setDefault(Has(control.style, DefaultButton));
    // Unlike an edit, a button without TabStop takes no focus even when clicked, so the focus
    // stays in the field being edited.
    button->setFocusPolicy(Has(control.style, TabStop) ? Qt::StrongFocus : Qt::NoFocus);
    return button;
}

QWidget* MakeTextColumn(QWidget* parent, const ControlTemplate& control)
{
    auto* column = new QPlainTextEdit(parent);
    column->setFrameShape(Has(control.style, Border) ? QFrame::StyledPanel : QFrame::NoFrame);
    column->setVerticalScrollBarPolicy(Has(control.style, VScroll) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAsNeeded);
    // No bar shows even when AutoHScroll turns wrapping off; the view then follows the caret along
    // a long line.
    column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (Has(control.style, AutoHScroll))
        column->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control instead of typing a tab.
    column->setTabChangesFocus(true);
    column->setFocusPolicy(FocusFor(control));
    return column;
}

// A column of lines laid out by the same text engine as a TextColumn, so
// that line j of both stands at the same height, but looking and behaving
// like a static: no frame, no scrolling, no focus, mouse events going through
// to the dialog.
QWidget* MakeStaticLines(QWidget* parent, const ControlTemplate& control)
{
    auto* lines = new QPlainTextEdit(parent);
    lines->setPlainText(Text(control));
    lines->setReadOnly(true);
    lines->setFrameShape(QFrame::NoFrame);
    lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Read-only alone would still let the text be selected.
    lines->setTextInteractionFlags(Qt::NoTextInteraction);
    lines->setFocusPolicy(Qt::NoFocus);
    lines->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A text edit paints its Base colour behind the text; making it transparent, and turning off
    // the viewport's own fill below, lets the dialog's background show through.
    QPalette palette = lines->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    lines->setPalette(palette);
    lines->viewport()->setAutoFillBackground(false);
    return lines;
}

QWidget* MakeStatic(QWidget* parent, const ControlTemplate& control)
{
    if (Has(control.style, StaticLines))
        return MakeStaticLines(parent, control);
    auto* label = new QLabel(Text(control), parent);
    // Keeps QLabel from taking a text with tags in it for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget* MakeIcon(QDialog& dialog, const QRect& geometry)
{
    auto* label = new QLabel(&dialog);
    // The icon is square and has to fit the shorter side: a place of 40 by 32 pixels asks for 32
    // by 32.
    const int side = std::min(geometry.width(), geometry.height());
    label->setPixmap(dialog.windowIcon().pixmap(QSize(side, side)));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

Qt::WindowFlags FrameFlags(const DialogTemplate& dialogTemplate)
{
    // Caption, system menu and close box; no minimise, maximise or help box.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    // A window of its own has its own taskbar entry; a dialog stays with its owner.
    flags |= (dialogTemplate.style & AppWindow) ? Qt::Window : Qt::Dialog;
    return flags;
}

} // namespace

QFont DialogFont(int pointSize)
{
    // A copy of the application's font, so that its family is kept and only the size is the
    // template's.
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    return font;
}

std::vector<QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                                  const std::function<void(int, QWidget*)>& onControl)
{
    const QFont font = DialogFont(dialogTemplate.pointSize);
    // The same font makes the units and is set on the dialog, whose controls inherit it, so that
    // texts and layout share one measure.
    const DialogUnits units(font);
    dialog.setFont(font);
    // Changing the window flags hides a widget already on the screen, so this belongs before the
    // dialog is shown.
    dialog.setWindowFlags(FrameFlags(dialogTemplate));
    dialog.setWindowTitle(Translated(dialogTemplate.caption));
    dialog.setFixedSize(units.ToPixelsX(dialogTemplate.cx), units.ToPixelsY(dialogTemplate.cy));

    std::map<int, QWidget*> byId;
    // Kept for a second pass, since a label may come before the control it names, which has no
    // widget yet.
    std::vector<std::pair<const ControlTemplate*, QWidget*>> labels;
    std::vector<QWidget*> widgets;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        const QRect geometry = units.ToPixels(control.x, control.y, control.cx, control.cy);
        QWidget* widget = nullptr;
        // Every ControlKind needs a case here, because the widget is used straight after the
        // switch.
        switch (control.kind) {
        case ControlKind::Edit:
            widget = MakeEdit(&dialog, control);
            break;
        case ControlKind::PushButton:
            widget = MakeButton(&dialog, control);
            break;
        case ControlKind::TextColumn:
            widget = MakeTextColumn(&dialog, control);
            break;
        case ControlKind::Static:
            widget = MakeStatic(&dialog, control);
            break;
        case ControlKind::StaticIcon:
            widget = MakeIcon(dialog, geometry);
            break;
        }
        widget->setGeometry(geometry);
        // Controls without an id are listed too: leaving one out would shift the ones after it
        // against the template in RetranslateDialog.
        widgets.push_back(widget);
        if (control.labelFor != kNoId)
            labels.emplace_back(&control, widget);
        if (control.id != kNoId) {
            // An id used twice ends up naming the later control, here as in RetranslateDialog.
            byId[control.id] = widget;
            onControl(control.id, widget);
        }
    }
    for (const auto& [control, widget] : labels) {
        // A label that names an id not in the template is left without a link.
        const auto named = byId.find(control->labelFor);
        if (named == byId.end())
            continue;
        // An edit field has no caption of its own, so screen readers are given the label's text as
        // its name.
        named->second->setAccessibleName(Text(*control));
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setBuddy(named->second);
    }
    return widgets;
}

void RetranslateDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                       const std::vector<QWidget*>& widgets)
{
    dialog.setWindowTitle(Translated(dialogTemplate.caption));
    // The ids are gathered before any text is set, since a label can name a control that comes
    // after it.
    std::map<int, QWidget*> byId;
    // Stops at the end of the shorter list, so an empty widget list, as before the controls are
    // built, changes only the window title.
    for (std::size_t i = 0; i < widgets.size() && i < dialogTemplate.controls.size(); ++i)
        if (dialogTemplate.controls[i].id != kNoId)
            byId[dialogTemplate.controls[i].id] = widgets[i];
    for (std::size_t i = 0; i < widgets.size() && i < dialogTemplate.controls.size(); ++i) {
        const ControlTemplate& control = dialogTemplate.controls[i];
        // A control's text that the template leaves empty is the program's
        // to set (results, lines); it is not the template's to overwrite.
        if (*control.text == '\0')
            continue;
        const QString text = Text(control);
        if (auto* label = qobject_cast<QLabel*>(widgets[i]))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(widgets[i]))
            button->setText(text);
        // The accessible name is a copy of the label's text made by BuildDialog, so it has to be
        // set again along with the label.
        if (const auto named = byId.find(control.labelFor);
            control.labelFor != kNoId && named != byId.end())
            named->second->setAccessibleName(text);
    }
}

} // namespace framework

namespace framework {

namespace {

// The distance from the column's top edge to its first line, with any fraction of the margin
// dropped: a frame of 1 and a margin of 4 give 5. It holds for a column scrolled to its top.
int FirstLineTop(const QPlainTextEdit& column)
{
    return column.frameWidth() + static_cast<int>(column.document()->documentMargin());
}

} // namespace

void AlignFirstLine(QWidget* pLines, QWidget* pReference)
{
    auto* lines = qobject_cast<QPlainTextEdit*>(pLines);
    auto* reference = qobject_cast<QPlainTextEdit*>(pReference);
    if (lines == nullptr || reference == nullptr)
        return;
    // Both columns need the same parent, as y is counted from it. With the reference at y = 50, a
    // frame of 2 and a margin of 4, its first line is at 56; frameless lines with the same margin
    // move to 50 + 6 - 4 = 52, and their first line is at 56 too.
    lines->move(lines->x(), reference->y() + FirstLineTop(*reference) - FirstLineTop(*lines));
}

} // namespace framework
