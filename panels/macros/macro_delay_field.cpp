// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_delay_field.h"

#include "buttons/macro_delay_entry.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace zt {

namespace {

// QLineEdit's own space between its contents rectangle and the text, on each side.
constexpr int LINE_EDIT_MARGIN = 2;
// Enough digits for any pause the fields take; more are past the longest anyway.
constexpr int MAX_DIGITS = 5;

} // namespace

// Lets the style lay out a trial frame of `least` pixels, to learn how much of a width is lost
// around the text.
void fitDelayField(QLineEdit *field, int least)
{
    field->ensurePolished(); // the theme's font and padding
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = QRect(0, 0, least, field->sizeHint().height());
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins text = field->textMargins();
    // If 40 of 48 pixels remain for the contents and the text margins are 0, this is 8 + 4 + 1 =
    // 13.
    const int around =
        least - contents.width() + text.left() + text.right() + 2 * LINE_EDIT_MARGIN + 1;
    const int longest =
        field->fontMetrics().horizontalAdvance(QString::number(MacroDelayEntry::Max));
    field->setFixedWidth(std::max(least, longest + around));
}

StandardDelayValidator::StandardDelayValidator(std::function<int()> previous, QObject *parent)
    : QValidator(parent), m_previous(std::move(previous))
{
}

// Invalid refuses the keystroke; Intermediate lets typing go on, but the entry cannot be finished
// as it is.
QValidator::State StandardDelayValidator::validate(QString &input, int &pos) const
{
    if (input.isEmpty())
        return Intermediate;
    for (const QChar c : std::as_const(input))
        if (c < u'0' || c > u'9')
            return Invalid;
    // The length is checked first, because toInt() gives 0 for a number too long for an int. An
    // entry of 20000 becomes 16000.
    if (input.size() > MAX_DIGITS || input.toInt() > MacroDelayEntry::Max) {
        input = QString::number(MacroDelayEntry::Max);
        pos = int(input.size());
        return Acceptable;
    }
    return input.toInt() < MacroDelayEntry::Min ? Intermediate : Acceptable;
}

// QLineEdit calls this when editing ends on an entry that is not acceptable. `m_previous` must
// hold a function.
void StandardDelayValidator::fixup(QString &input) const
{
    input = QString::number(m_previous());
}

} // namespace zt
