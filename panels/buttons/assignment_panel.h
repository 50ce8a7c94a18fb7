// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/key_vocabulary.h"
#include "panels/buttons/assignment_box.h"
#include "state/operation_result.h"
#include "ui/device_panels.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QMimeData;
class QPushButton;

namespace zt {

class DevicePanels;

class KeyListTab;
class LanguageService;
class MousePicture;

/// The content of the "Key remapping" tab: the mouse picture with its hot spots, the "Reset to
/// default" button under it, and, while a slot is selected, the assignment box at the left.
/// Every change goes through the page's store (changeButton, resetSingleKey,
/// resetAllMouseKeys); the panel shows their outcome as toasts.
class AssignmentPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AssignmentPanel(const PanelContext &context, QWidget *parent = nullptr);

    /// Gives the function that `mime` carries ("keyCode") to slot `slot`, as a drop on its
    /// label does: the left button refuses with a toast, data without a readable payload
    /// changes nothing; otherwise the connected mouse gets the new table (not waited for here)
    /// and a toast names what was set, or the store's failure.
    void dropOnSlot(int slot, const QMimeData &mime);
    /// Gives `entry` of `list` to the selected slot, as a click on it does, and highlights it.
    void assignEntry(KeyListTab *list, const KeyEntry &entry, int group, int position);
    /// Puts slot `slot` back at its factory action on the connected mouse (not waited for here)
    /// and clears the selection.
    void restoreSlot(int slot);
    /// Asks through the dialog runner, then puts every slot back at its factory action on the
    /// connected mouse (not waited for here) and clears the selection.
    QCoro::Task<> resetAll();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateShown();
    void updateSelection();
    void updateResetAll();
    void retranslate();
    void fitBoxHeight();
    void showInfo(const QString &text);
    /// "Have set" and the function shown, joined as the language punctuates.
    QString haveSet(const QString &shown) const;
    void showFailure(const OperationResult &result);
    QCoro::Task<> runEdit(QCoro::Task<OperationResult> edit, std::function<void()> done);

    PanelContext m_context;
    LanguageService *m_language;
    std::optional<KeyVocabulary> m_vocabulary;
    QWidget *m_content = nullptr;
    QWidget *m_boxColumn = nullptr;
    QPointer<AssignmentBox> m_box;
    MousePicture *m_picture = nullptr;
    QPushButton *m_resetAll = nullptr;
};

/// Registers the key remapping tab ("mousekey"), whose Macro tab holds the macro list.
void registerAssignmentPanel(DevicePanels &panels);

} // namespace zt
