// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QPoint>

class QLabel;
class QToolButton;

namespace zt {

struct KeyCodePayload;

/// One row of the macro list: the name (cut with an ellipsis), a pencil and a waste bin. A
/// click asks for the macro to be assigned, a drag carries the assignment to a hot spot.
class MacroListRow : public QFrame
{
    Q_OBJECT
public:
    MacroListRow(const QString &name, const KeyCodePayload &payload, QWidget *parent);

    QString name() const { return m_name; }
    /// Sets the accessible names of the row's buttons.
    void setTexts(const QString &edit, const QString &remove);

signals:
    void assignRequested();
    void editRequested();
    void deleteRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_name;
    QString m_payloadName;
    int m_type, m_code1, m_code2, m_code3;
    QLabel *m_label;
    QToolButton *m_edit;
    QToolButton *m_delete;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace zt
