// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

class QAction;
class QMenu;

namespace zt {

/// The three-dots button at the right of a configuration row with its menu (Rename, Export,
/// Delete). The menu opens while the pointer rests on the button or on the open menu and
/// closes when the pointer leaves both; a click, Enter or Space opens it from the keyboard.
class ProfileMenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ProfileMenuButton(QWidget *parent = nullptr);

    /// Sets the entries' texts; `editable` false disables Rename and Delete (the first row).
    void setEntries(const QString &renameText, const QString &exportText, const QString &deleteText,
                    bool editable);
    /// Sets the text of the entry that opens the configuration's linked applications.
    void setLinkText(const QString &text);
    /// Opens the menu below the button (no effect while it is open).
    void openMenu();
    /// Whether the dots show lit: under the pointer, with the menu open, or holding a focus
    /// the keyboard gave it (a focus handed back by a closing menu or dialog keeps the way it
    /// came before, so a click user's button does not stay lit).
    bool isLit() const;

signals:
    void renameRequested();
    void exportRequested();
    void linkRequested();
    void deleteRequested();

protected:
    void enterEvent(QEnterEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followPointer(const QPoint &global);

    QMenu *m_menu;
    QAction *m_rename;
    QAction *m_export;
    QAction *m_link;
    QAction *m_delete;
    bool m_keyboardFocus = false;
};

} // namespace zt
