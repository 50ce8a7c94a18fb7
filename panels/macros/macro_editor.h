// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/macro.h"
#include "ui/device_panels.h"

#include <QFrame>
#include <QPixmap>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace zt {

class MacroNameField;
class MacroSurface;

/// The full-window view over the device page in which a macro is made or changed: the
/// new-macro wizard (name step, loop-mode step, editing step) or the editor of a stored macro.
/// It works on its own copy; only Save hands the copy to the store (StateStore::saveMacros),
/// and the toast shows what the store reported. Leaving without a save asks first.
class MacroEditor : public QFrame
{
    Q_OBJECT
public:
    /// The wizard of a new macro, over `context.page`.
    static MacroEditor *openWizard(const PanelContext &context);
    /// The editor of stored macro `position`, over `context.page`.
    static MacroEditor *openEditor(const PanelContext &context, int position);

    /// Whether the view makes a new macro.
    bool isWizard() const { return m_wizard; }
    /// The copy being edited (name, loop mode, actions as shown).
    Macro copy() const;
    /// The bytes of macro memory the list takes with the copy saved.
    qsizetype memoryUse() const;

    /// Saves the copy into the store and the connected mouse (waits for the mouse); shows the
    /// success toast, or an error toast with the store's reason, a save that would not fit
    /// being refused before anything is written. Yields whether it was saved.
    QCoro::Task<bool> save();
    /// Leaves the view: at once after a save, otherwise after the exit dialog's answer.
    QCoro::Task<> exit();

    /// Empties the copy's actions, as confirming the Reset pop-up does.
    void resetActions();

signals:
    /// The view closed (it is deleted right after).
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MacroEditor(const PanelContext &context, std::optional<int> position);
    QWidget *buildHeader();
    QWidget *buildNameStep();
    QWidget *buildModeStep();
    void showStep();
    void chooseMode(int mode);
    void showResetPopup();
    void updateMemory();
    void setRecording(bool recording);
    void close();
    QString t(const char *key) const;

    PanelContext m_context;
    bool m_wizard;
    /// The list position the copy is saved at: the edited macro, or the wizard's macro once
    /// its first save appended it.
    std::optional<int> m_position;
    Macro m_copy;
    /// The page behind the view, blurred (see blurredBackdrop).
    QPixmap m_backdrop;
    bool m_saved = false;
    bool m_saving = false;
    MacroNameField *m_nameField = nullptr;
    QLabel *m_memory = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_exit = nullptr;
    QStackedWidget *m_steps = nullptr;
    QLineEdit *m_nameStep = nullptr;
    QLabel *m_nameStepCount = nullptr;
    QWidget *m_modeStep = nullptr;
    MacroSurface *m_surface = nullptr;
};

} // namespace zt
