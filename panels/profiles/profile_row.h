// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace zt {

class ProfileMenuButton;

/// One configuration in the side panel's list: its displayed name (cut with an ellipsis when
/// too long), the mark of the active configuration (an accent bar at the left, a card-coloured
/// background, the name bold in the accent colour), "loading..." while a switch runs, and the
/// three-dots menu. Shows what it is given and forwards the user's intent by its position.
class ProfileRow : public QFrame
{
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 64;
    static constexpr int BAR_WIDTH = 4;

    ProfileRow(int position, QWidget *parent = nullptr);

    /// What the row shows: the displayed name, whether it is the active configuration, and
    /// whether a switch runs (the name fades and "loading..." follows it).
    void setContent(const QString &displayName, bool active, bool switching);
    /// Sets the menu's texts and the menu button's accessible name; the first row offers
    /// neither Rename nor Delete.
    void setMenuTexts(const QString &renameText, const QString &exportText,
                      const QString &deleteText, const QString &menuName);

    /// The menu's entry for the linked applications, and the mark's tooltip, which names them
    /// (empty: the configuration links none and shows no mark).
    void setLinks(const QString &menuText, const QString &markTip);

    int position() const { return m_position; }
    QString displayName() const { return m_name; }
    bool isActive() const { return m_active; }
    /// The name, which switches to this configuration when clicked.
    QPushButton *nameButton() const { return m_nameButton; }

signals:
    void switchRequested(int position);
    void renameRequested(int position);
    void exportRequested(int position);
    void deleteRequested(int position);
    void linksRequested(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void elide();
    static void setFlag(QWidget *widget, const char *name, bool value);

    int m_position;
    QString m_name;
    bool m_active = false;
    QFrame *m_bar;
    QPushButton *m_nameButton;
    QLabel *m_loading;
    QLabel *m_linkMark;
    ProfileMenuButton *m_menuButton;
};

} // namespace zt
