// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

namespace zt {

/// A veil over the window beneath a dialog that closes on a click beside it. A modal dialog
/// would make the system drop such a click before the program sees it, so the dialog stays
/// non-modal and the veil stands in for the modality: it takes every click on the window (and
/// reports it as `pressed`) and holds the window's keyboard focus, taking every key, so that
/// the widgets under it take none while it is shown (disabling them would disable the dialog,
/// their child, too). It goes when the dialog is hidden or goes, and hands the focus back.
class DialogMask : public QWidget
{
    Q_OBJECT
public:
    /// Veils the window of `dialog`'s parent while `dialog` is shown.
    explicit DialogMask(QWidget *dialog);
    ~DialogMask() override;

signals:
    /// A click on the window beside the dialog.
    void pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_focus; ///< the window's focus before the veil came
};

} // namespace zt
