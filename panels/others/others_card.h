// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;

namespace zt {

class PrimaryButton;

/// One card of the Others tab: a bold first line above a second line (the tip) on the left,
/// the card's button on the right. The tip can be shown in the accent colour, and is dimmed
/// while the button is disabled.
class OthersCard : public QFrame
{
    Q_OBJECT
public:
    explicit OthersCard(const QString &name, QWidget *parent = nullptr);

    /// Sets both lines; `accentTip` draws the second one in the accent colour.
    void setLines(const QString &title, const QString &tip, bool accentTip = false);
    /// Sets the button's text (also its accessible name) and whether it can be pressed.
    void setButton(const QString &text, bool enabled);

    PrimaryButton *button() const { return m_button; }

signals:
    /// The card's button was pressed (by pointer, Space or Enter).
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyleTip();

    QLabel *m_title = nullptr;
    QLabel *m_tip = nullptr;
    PrimaryButton *m_button = nullptr;
};

} // namespace zt
