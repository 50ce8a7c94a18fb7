// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/buttons/assignment_panel.h"

#include "buttons/button_table.h"
#include "buttons/key_code_mime.h"
#include "i18n/language_service.h"
#include "panels/buttons/assignment_box.h"
#include "panels/buttons/key_entry_button.h"
#include "panels/buttons/key_list_tab.h"
#include "panels/buttons/mouse_picture.h"
#include "panels/buttons/reset_keys_dialog.h"
#include "state/state_store.h"
#include "ui/device_panels.h"
#include "ui/page_document.h"
#include "ui/result_presenter.h"
#include "ui/toast.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the mouse picture and the reset button, and opens the assignment box while a slot is
// selected. Clicks on the picture write the selection to the store, and the store's signals drive
// what is visible, so the panel keeps no selection of its own. Clicks on entries, drops and resets
// start an edit on the store, and runEdit() waits for its result and shows the toast. Those edits
// outlive the call that starts them, so code that resumes later first checks that the panel still
// exists.
Q_LOGGING_CATEGORY(lcButtonPanel, "zt.buttons.panel")

namespace zt {

namespace {

constexpr int RESET_GAP = 20;
constexpr int RESET_HEIGHT = 40;
constexpr int RESET_MIN_WIDTH = 160;
// The box is as high as the window less the page's header, tab row and margins.
constexpr int BOX_HEIGHT_RESERVE = 180;
constexpr int BOX_MIN_HEIGHT = 420;
constexpr std::chrono::milliseconds TOAST_DURATION{3000};

} // namespace

AssignmentPanel::AssignmentPanel(const PanelContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_language(context.document->language())
{
    setObjectName(QStringLiteral("assignmentPanel"));
    QString error;
    // A failed load leaves m_vocabulary empty. The picture and the resets still work then, but
    // updateSelection() never makes a box.
    m_vocabulary = KeyVocabulary::load(context.document->assets(), &error);
    if (!m_vocabulary)
        qCWarning(lcButtonPanel).noquote() << "key vocabulary not loaded:" << error;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(16, 16, 16, 16);

    m_boxColumn = new QWidget(m_content);
    auto *boxLayout = new QVBoxLayout(m_boxColumn);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_boxColumn, 1);

    auto *pictureColumn = new QWidget(m_content);
    auto *pictureLayout = new QVBoxLayout(pictureColumn);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(RESET_GAP);
    pictureLayout->addStretch(1);
    m_picture =
        new MousePicture(context.store, m_language, context.document->assets(), pictureColumn);
    pictureLayout->addWidget(m_picture, 0, Qt::AlignHCenter);
    m_resetAll = new QPushButton(pictureColumn);
    m_resetAll->setObjectName(QStringLiteral("resetAllButton"));
    m_resetAll->setFixedHeight(RESET_HEIGHT);
    m_resetAll->setMinimumWidth(RESET_MIN_WIDTH);
    pictureLayout->addWidget(m_resetAll, 0, Qt::AlignHCenter);
    pictureLayout->addStretch(1);
    row->addWidget(pictureColumn, 2);

    // The click changes just the store; the box follows when selKeyIndexChanged comes back to
    // updateSelection().
    connect(m_picture, &MousePicture::slotClicked, context.store, &StateStore::setSelKeyIndex);
    connect(m_picture, &MousePicture::slotDropped, this, [this](int slot, const QMimeData *mime) {
        if (mime)
            dropOnSlot(slot, *mime);
    });
    connect(m_picture, &MousePicture::restoreRequested, this, &AssignmentPanel::restoreSlot);
    connect(m_resetAll, &QPushButton::clicked, this,
            [this] { resetAll(); }); // not awaited: the dialog decides
    // A new table can change both whether there is anything to show and whether any slot differs
    // from its factory action.
    connect(context.store, &StateStore::mouseKeysChanged, this, [this] {
        updateShown();
        updateResetAll();
    });
    connect(context.store, &StateStore::selKeyIndexChanged, this,
            &AssignmentPanel::updateSelection);
    connect(m_language, &LanguageService::languageChanged, this, &AssignmentPanel::retranslate);

    // The signals report later changes only, so the state the store already has is applied once by
    // hand.
    updateShown();
    updateSelection();
    updateResetAll();
    retranslate();
}

void AssignmentPanel::updateShown()
{
    // Without a button table there is nothing to show, not even the picture.
    m_content->setVisible(!m_context.store->mouseKeys().isEmpty());
}

// Brings the box in line with the store's selection, where a negative index means none. A move
// from one slot straight to another keeps the existing box with its tab and folding, since a box
// is made only when there is none. Deleting it also clears the QPointer, which is what lets the
// next selection make a new one.
void AssignmentPanel::updateSelection()
{
    const bool selected = m_context.store->selKeyIndex() >= 0;
    if (selected && !m_box && m_vocabulary) {
        m_box = new AssignmentBox(m_context, *m_vocabulary, m_boxColumn);
        m_boxColumn->layout()->addWidget(m_box);
        m_boxColumn->layout()->setAlignment(m_box, Qt::AlignHCenter | Qt::AlignTop);
        connect(m_box, &AssignmentBox::entryClicked, this, &AssignmentPanel::assignEntry);
        // A new box gets no resizeEvent of the panel, so its height is set here.
        fitBoxHeight();
    } else if (!selected && m_box) {
        // The next selection opens a fresh box: System tab, every group unfolded.
        delete m_box;
    }
    // Without a selection the hidden column gives its share of the row to the picture.
    m_boxColumn->setVisible(selected);
}

void AssignmentPanel::updateResetAll()
{
    const ButtonTable &keys = m_context.store->mouseKeys();
    bool changed = false;
    // The loop stops at the shorter of the slot count and the table, so an empty table leaves the
    // button disabled. One slot off its factory action is enough to enable it.
    for (int slot = 0; slot < ButtonSlots::Count && slot < keys.size(); ++slot)
        changed = changed || !ButtonSlots::isFactoryAction(slot, keys.at(slot).action());
    m_resetAll->setEnabled(changed);
    m_resetAll->setCursor(changed ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AssignmentPanel::retranslate()
{
    m_resetAll->setText(m_language->t(QStringLiteral("restAllDefault")));
    m_resetAll->setAccessibleName(m_resetAll->text());
    if (m_box)
        m_box->retranslate();
}

void AssignmentPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBoxHeight();
}

void AssignmentPanel::fitBoxHeight()
{
    // A window 900 high gives a box of 720; one 500 high would give 320, so the minimum of 420
    // applies.
    if (m_box)
        m_box->setFixedHeight(std::max(BOX_MIN_HEIGHT, window()->height() - BOX_HEIGHT_RESERVE));
}

void AssignmentPanel::assignEntry(KeyListTab *list, const KeyEntry &entry, int group, int position)
{
    // The slot is read once, before the edit starts, so a selection changed during the wait does
    // not redirect it.
    const int slot = m_context.store->selKeyIndex();
    if (const QString refusal = ButtonSlots::reassignRefusal(slot); !refusal.isEmpty()) {
        showInfo(m_language->t(refusal));
        return;
    }
    const QString shown = m_language->t(entry.name);
    // The slot's label comes from the list and can differ from the translated name in the toast:
    // slotLabel() translates System entries only.
    auto edit = m_context.store->changeButton(slot, list->slotLabel(entry),
                                              {entry.type, entry.code1, entry.code2, entry.code3});
    // Clearing the selection deletes the box and its lists, which can happen while the edit runs.
    // The guarded pointer then skips the highlight, and the toast still appears.
    runEdit(std::move(edit), [this, list = QPointer<KeyListTab>(list), group, position, shown] {
        if (list)
            list->setHighlighted(group, position);
        showInfo(haveSet(shown));
    }); // not awaited: the toast follows when the mouse has the table
}

void AssignmentPanel::dropOnSlot(int slot, const QMimeData &mime)
{
    // The target is the slot under the drop, not the selected one, so the refusal is checked for
    // that slot.
    if (const QString refusal = ButtonSlots::reassignRefusal(slot); !refusal.isEmpty()) {
        showInfo(m_language->t(refusal));
        return;
    }
    const std::optional<KeyCodePayload> payload = readKeyCodeMimeData(mime);
    if (!payload)
        return;
    // A macro's name is the user's own text and is shown as it stands; other names go through the
    // translation.
    const QString shown = payload->action.type == ButtonActionType::Macro
                              ? payload->keyName
                              : m_language->t(payload->keyName);
    auto edit = m_context.store->changeButton(slot, payload->keyName, payload->action);
    runEdit(std::move(edit), [this, shown] { showInfo(haveSet(shown)); }); // not awaited
}

void AssignmentPanel::restoreSlot(int slot)
{
    // Clearing the selection also closes the box, so a fresh one opens at the next selection.
    m_context.store->setSelKeyIndex(-1);
    auto edit = m_context.store->resetSingleKey(slot);
    // The empty callback makes success silent; a failure still brings a toast.
    runEdit(std::move(edit), {}); // not awaited
}

QCoro::Task<> AssignmentPanel::resetAll()
{
    // The request is a local of the coroutine and so lives until the answer is in. Its dialog
    // factory captures the language service rather than the panel.
    const ConfirmRequest request{m_language->t(QStringLiteral("tips")),
                                 m_language->t(QStringLiteral("restAllDefaultComfirm")),
                                 m_language->t(QStringLiteral("reset")),
                                 m_language->t(QStringLiteral("cancel")),
                                 [language = m_language](QWidget *parent) -> QDialog * {
                                     return new ResetKeysDialog(language, parent);
                                 }};
    // The guard sits in the coroutine's frame, which outlives the panel, so it can be tested after
    // the wait when `this` may be gone.
    QPointer<AssignmentPanel> self(this);
    auto asking = m_context.document->dialogs()->confirm(this, request);
    const bool confirmed = co_await asking;
    // The page may have gone with the mouse while the question was open.
    if (!self || !confirmed)
        co_return;
    m_context.store->setSelKeyIndex(-1);
    auto edit = m_context.store->resetAllMouseKeys();
    runEdit(std::move(edit), {}); // not awaited
}

// Waits for an edit, then reports a failure or runs `done`. The task and the callback are taken by
// value so that they live in the coroutine's frame after the caller has returned. `done` may
// capture `this`, because it runs only after the panel has been found alive.
QCoro::Task<> AssignmentPanel::runEdit(QCoro::Task<OperationResult> edit,
                                       std::function<void()> done)
{
    QPointer<AssignmentPanel> self(this);
    const OperationResult result = co_await edit;
    if (!self)
        co_return;
    if (!result)
        showFailure(result);
    else if (done)
        done();
}

void AssignmentPanel::showInfo(const QString &text)
{
    m_context.presenter->show(ToastKind::Info, text, ToastOptions{TOAST_DURATION, true, true});
}

QString AssignmentPanel::haveSet(const QString &shown) const
{
    // The tables join the two with a full-width colon; only the glue is punctuated, not the
    // function's name (a macro's name is the user's).
    QString prefix = m_language->punctuated(m_language->t(QStringLiteral("haveSet")) + u'\uFF1A');
    // If the language turns the colon into ":", the trailing space has to be added here; a colon
    // left full-width is followed by the name directly.
    if (!prefix.endsWith(u'\uFF1A'))
        prefix += u' ';
    return prefix + shown;
}

void AssignmentPanel::showFailure(const OperationResult &result)
{
    // The detail goes to the log, while the presenter decides from the result what the user sees.
    qCWarning(lcButtonPanel).noquote() << "button change failed:" << result.detail;
    m_context.presenter->present(result, ToastOptions{TOAST_DURATION, true, true});
}

void registerAssignmentPanel(DevicePanels &panels)
{
    panels.setTabPanel(TabKey::MouseKey, [](const PanelContext &context) -> QWidget * {
        // The page becomes the panel's parent and therefore deletes it.
        return new AssignmentPanel(context, context.page);
    });
}

} // namespace zt
