// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>
#include <functional>

class QLineEdit;

namespace zt {

/// Gives a delay field the width that shows the longest pause (16000) whole, and at least
/// `least` pixels: a narrower field scrolls its first digit out of sight while it is typed.
void fitDelayField(QLineEdit *field, int least);

/// The standard-delay field as it is typed: digits only, and past the longest pause it shows
/// that pause at once, as a delay tile does, so that what it shows is what it commits. An
/// entry left empty or 0 becomes `previous()` again (the field keeps its previous value).
class StandardDelayValidator : public QValidator
{
public:
    StandardDelayValidator(std::function<int()> previous, QObject *parent);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    std::function<int()> m_previous;
};

} // namespace zt
