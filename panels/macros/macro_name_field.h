// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zt {

class LanguageService;

/// The name in the header of the macro views: the name with its length of 20, and a pencil
/// that turns it into a field (check mark or Enter commits, the cross restores, Escape
/// leaves). While typing it warns when the name is taken by another macro.
class MacroNameField : public QWidget
{
    Q_OBJECT
public:
    /// Whether a name is taken by another stored macro (the store's checkName).
    using NameTaken = std::function<bool(const QString &)>;

    /// The name an empty entry becomes.
    static QString unnamed() { return QStringLiteral("未命名"); }

    MacroNameField(LanguageService *language, NameTaken taken, QWidget *parent);

    QString name() const { return m_name; }
    void setName(const QString &name);
    /// Hides the pencil while recording.
    void setEditable(bool editable);
    /// Opens the field, as the pencil does.
    void startEditing();

signals:
    void nameCommitted(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commit();
    void leave();
    void updateCount();

    LanguageService *m_language;
    NameTaken m_taken;
    QString m_name;
    QLabel *m_label;
    QLabel *m_count;
    QToolButton *m_pencil;
    QLineEdit *m_field;
    QToolButton *m_cross;
    QToolButton *m_check;
    QLabel *m_warning;
};

} // namespace zt
