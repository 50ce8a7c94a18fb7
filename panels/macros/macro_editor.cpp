// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_editor.h"

#include "buttons/macro_encoder.h"
#include "i18n/language_service.h"
#include "panels/macros/macro_backdrop.h"
#include "panels/macros/macro_exit_dialog.h"
#include "panels/macros/macro_feedback.h"
#include "panels/macros/macro_icons.h"
#include "panels/macros/macro_memory_text.h"
#include "panels/macros/macro_name_field.h"
#include "panels/macros/macro_surface.h"
#include "state/state_store.h"
#include "ui/keyboard_cover.h"
#include "ui/page_document.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace zt {

namespace {

// Shows a full-page view that takes a macro from its name through its loop mode to its actions,
// working on a copy that reaches the store only through save(). The values number the pages of the
// stacked widget, so their order must match the order in which the constructor adds them.
// showStep() derives the page from what the copy still lacks, and copy() joins it with the
// surface's edits for the memory display and for saving. Saving and leaving are coroutines, which
// must check that the view still exists after each wait.
enum Step
{
    NameStep,
    ModeStep,
    EditStep
};

// Room for any list: the editor shows what the list would take even when it does not fit.
constexpr qsizetype UNBOUNDED = 1 << 20;
// How far the page behind the views is blurred.
constexpr qreal BACKDROP_BLUR = 32;

/// A loop mode's icon in its framed box, on the mode's card.
class ModeSign : public QWidget
{
public:
    // The style sheet's box needs the styled background on a plain QWidget subclass. Clicks pass
    // through the sign to the card below it.
    ModeSign(int mode, QWidget *parent) : QWidget(parent), m_icon(MacroIcons::loopMode(mode))
    {
        setObjectName(QStringLiteral("macroModeCardIcon"));
        setAttribute(Qt::WA_StyledBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        // The inset of 14 on each side leaves 36 of the 64 pixels for the icon.
        QPainter painter(this);
        m_icon.paint(&painter, rect().adjusted(14, 14, -14, -14), Qt::AlignCenter);
    }

private:
    QIcon m_icon;
};

} // namespace

// No position means a new macro, which is added to the list by its first save. The view belongs to
// the page and deletes itself in close().
MacroEditor *MacroEditor::openWizard(const PanelContext &context)
{
    return new MacroEditor(context, std::nullopt);
}

// `position` is an index into the store's list. A position past its end opens an empty macro that
// starts at the name step.
MacroEditor *MacroEditor::openEditor(const PanelContext &context, int position)
{
    return new MacroEditor(context, position);
}

// Builds all three steps at once and then shows the one that the copy calls for. The header is
// built first, because later calls use its name field and memory label.
MacroEditor::MacroEditor(const PanelContext &context, std::optional<int> position)
    : QFrame(context.page), m_context(context), m_wizard(!position), m_position(position)
{
    setObjectName(m_wizard ? QStringLiteral("macroWizard") : QStringLiteral("macroEditor"));
    // Taken once, before the view covers the page (its widgets are still as the user left them).
    m_backdrop = blurredBackdrop(context.page, BACKDROP_BLUR);
    // The page under the view takes no key while the view is open; made first, so that the
    // focus goes back where it was before the view took it.
    new KeyboardCover(this);
    setAttribute(Qt::WA_StyledBackground);
    // The macro is copied, so leaving without saving needs no undo in the store.
    if (position && *position < context.store->macro()->macroList().size())
        m_copy = context.store->macro()->macroList().at(*position);
    else
        m_copy.type = MacroLoopMode::Unset;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_steps = new QStackedWidget(this);
    // Added in the order of Step, whose values showStep() uses as page indexes.
    m_steps->addWidget(buildNameStep());
    m_steps->addWidget(buildModeStep());
    m_surface =
        new MacroSurface(context.document->language(), context.store->hasMacroType4(), this);
    m_steps->addWidget(m_surface);
    column->addWidget(m_steps, 1);
    m_surface->setMacro(m_copy);
    m_nameField->setName(m_copy.name);

    connect(m_surface, &MacroSurface::macroEdited, this, &MacroEditor::updateMemory);
    connect(m_surface, &MacroSurface::recordingChanged, this, &MacroEditor::setRecording);
    connect(m_nameField, &MacroNameField::nameCommitted, this,
            [this](const QString &name) { m_copy.name = name; });
    // The view is in no layout of the page, so it follows the page's size through this filter;
    // close() removes it.
    context.page->installEventFilter(this);
    setGeometry(context.page->rect());
    showStep();
    updateMemory();
    raise();
    show();
}

QString MacroEditor::t(const char *key) const
{
    return m_context.document->language()->t(QString::fromLatin1(key));
}

// Builds the bar with the name, the memory use and the three buttons. showStep() hides all of it
// but the exit button until the actions are edited.
QWidget *MacroEditor::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("macroHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(40, 16, 40, 16);
    row->setSpacing(12);
    const MacroStore *macros = m_context.store->macro();
    m_nameField = new MacroNameField(
        m_context.document->language(),
        [this, macros](const QString &name) {
            // The position is read at each check and not when the field is made, because the first
            // save of a new macro gives it one.
            return macros->checkName(name, m_position.value_or(-1));
        },
        header);
    row->addWidget(m_nameField);
    row->addStretch(1);
    m_memory = new QLabel(header);
    m_memory->setObjectName(QStringLiteral("macroEditorMemory"));
    row->addWidget(m_memory);
    m_save = new QPushButton(t("save"), header);
    m_save->setObjectName(QStringLiteral("macroSaveButton"));
    m_reset = new QPushButton(t("reset"), header);
    m_reset->setObjectName(QStringLiteral("macroResetButton"));
    m_exit = new QPushButton(t("exitMacro"), header);
    // The wizard's exit button has its own object name, so the theme can style it differently.
    m_exit->setObjectName(m_wizard ? QStringLiteral("macroExitFilled")
                                   : QStringLiteral("macroExitButton"));
    for (QPushButton *b : {m_save, m_reset, m_exit})
        row->addWidget(b);
    connect(m_save, &QPushButton::clicked, this,
            [this] { save(); }); // not awaited: the toast reports
    connect(m_reset, &QPushButton::clicked, this, &MacroEditor::showResetPopup);
    connect(m_exit, &QPushButton::clicked, this, [this] { exit(); });
    return header;
}

// Builds the page that asks for the name. Return stores the name in the copy and the header field,
// and showStep() then finds the next page.
QWidget *MacroEditor::buildNameStep()
{
    auto *step = new QWidget(this);
    step->setObjectName(QStringLiteral("macroNameStep"));
    auto *column = new QVBoxLayout(step);
    column->setAlignment(Qt::AlignCenter);
    m_nameStep = new QLineEdit(step);
    m_nameStep->setObjectName(QStringLiteral("macroNameStepField"));
    m_nameStep->setMaxLength(Macro::MaxNameLength);
    m_nameStep->setPlaceholderText(t("macroName"));
    m_nameStep->setAccessibleName(t("macroName"));
    // Left-aligned: a centred field that has the focus hides its placeholder.
    m_nameStep->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameStep->setMinimumWidth(420);
    m_nameStepCount = new QLabel(step);
    m_nameStepCount->setObjectName(QStringLiteral("macroNameStepCount"));
    m_nameStepCount->setAlignment(Qt::AlignCenter);
    auto *warning = new QLabel(t("haveSameName"), step);
    warning->setObjectName(QStringLiteral("macroNameWarning"));
    warning->setAlignment(Qt::AlignCenter);
    warning->hide();
    auto *hint = new QLabel(t("pleaseEnter"), step);
    hint->setObjectName(QStringLiteral("macroNameStepHint"));
    hint->setAlignment(Qt::AlignCenter);
    // The casts give the list a single element type, which the braces need.
    for (QWidget *w : {static_cast<QWidget *>(m_nameStep), static_cast<QWidget *>(m_nameStepCount),
                       static_cast<QWidget *>(warning), static_cast<QWidget *>(hint)})
        column->addWidget(w, 0, Qt::AlignHCenter);
    // Updates the counter and the warning together. An empty field shows no warning.
    auto count = [this, warning] {
        const QString text = m_nameStep->text();
        m_nameStepCount->setText(
            QStringLiteral("%1/%2").arg(text.size()).arg(Macro::MaxNameLength));
        warning->setVisible(!text.isEmpty() && m_context.store->macro()->checkName(text));
    };
    connect(m_nameStep, &QLineEdit::textChanged, this, count);
    connect(m_nameStep, &QLineEdit::returnPressed, this, [this] {
        // Without a name showStep() would come back to this page, so Return does nothing.
        if (m_nameStep->text().isEmpty())
            return;
        m_copy.name = m_nameStep->text();
        m_nameField->setName(m_copy.name);
        showStep();
    });
    // The empty field has sent no textChanged yet, so the first "0/…" is written by hand.
    count();
    return step;
}

// Builds one card for each loop mode offered to this device; a click on it goes to chooseMode().
QWidget *MacroEditor::buildModeStep()
{
    m_modeStep = new QWidget(this);
    m_modeStep->setObjectName(QStringLiteral("macroModeStep"));
    auto *column = new QVBoxLayout(m_modeStep);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(32);
    auto *title = new QLabel(t("selectMacroType"), m_modeStep);
    title->setObjectName(QStringLiteral("macroModeTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *cards = new QHBoxLayout;
    cards->setSpacing(55);
    for (const MacroLoopMode::Info &info :
         MacroLoopMode::offered(m_context.store->hasMacroType4())) {
        auto *card = new QPushButton(m_modeStep);
        card->setObjectName(QStringLiteral("macroModeCard"));
        card->setProperty("mode", info.mode);
        card->setFixedSize(200, 220);
        // The card's text is in child labels and the button itself has none, so a screen reader
        // needs the name set here.
        card->setAccessibleName(t(info.nameKey));
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(12, 20, 12, 12);
        inner->addWidget(new ModeSign(info.mode, card), 0, Qt::AlignHCenter);
        auto *name = new QLabel(t(info.nameKey), card);
        name->setObjectName(QStringLiteral("macroModeCardName"));
        name->setWordWrap(true);
        name->setAlignment(Qt::AlignCenter);
        auto *description = new QLabel(t(info.descriptionKey), card);
        description->setObjectName(QStringLiteral("macroModeCardText"));
        description->setWordWrap(true);
        description->setAlignment(Qt::AlignCenter);
        for (QLabel *l : {name, description}) {
            // A label would otherwise be the target of the click instead of the card it lies on.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(l);
        }
        // The mode is copied into the handler, as `info` does not outlive the loop.
        connect(card, &QPushButton::clicked, this, [this, mode = info.mode] { chooseMode(mode); });
        cards->addWidget(card);
    }
    column->addLayout(cards);
    return m_modeStep;
}

// Chooses the page from the copy alone: no name gives the name step, a name without a mode the
// mode step, and both the editor. A stored macro that has both therefore opens directly on its
// actions. Call it after changing either.
void MacroEditor::showStep()
{
    const Step step = m_copy.name.isEmpty()                 ? NameStep
                      : m_copy.type == MacroLoopMode::Unset ? ModeStep
                                                            : EditStep;
    m_steps->setCurrentIndex(step);
    const bool editing = step == EditStep;
    m_nameField->setVisible(editing);
    m_save->setVisible(editing);
    m_reset->setVisible(editing);
    m_memory->setVisible(editing);
    if (step == NameStep)
        m_nameStep->setFocus(Qt::OtherFocusReason);
}

// Hands the copy with its new mode to the surface before the editor page shows. updateMemory()
// comes last, since copy() reads the surface only once that page is current.
void MacroEditor::chooseMode(int mode)
{
    m_copy.type = mode;
    m_surface->setMacro(m_copy);
    showStep();
    updateMemory();
}

// The macro as it stands now. The name lives in m_copy, while the mode and the actions belong to
// the surface as soon as the editor page is shown.
Macro MacroEditor::copy() const
{
    Macro m = m_copy;
    if (m_steps->currentIndex() == EditStep) {
        m.type = m_surface->loopMode();
        m.actions = m_surface->actions();
    }
    return m;
}

// Encodes the whole list as it would be after saving, since all macros share the area: the edited
// macro replaces its own entry or, when new, goes after the last. Gives the size, or -1 if the
// encoder returns no area.
qsizetype MacroEditor::memoryUse() const
{
    QList<Macro> list = m_context.store->macro()->macroList();
    if (m_position && *m_position < list.size())
        list[*m_position] = copy();
    else
        list.append(copy());
    const auto area = MacroEncoder().buildArea(list, nullptr, UNBOUNDED);
    return area ? area->size() : -1;
}

// Marks the label as full both when the list could not be encoded (-1) and when it is larger than
// the bank.
void MacroEditor::updateMemory()
{
    const qsizetype use = memoryUse();
    m_memory->setText(macroMemoryText(*m_context.document->language(), use));
    m_memory->setProperty("full", use < 0 || use > MacroEncoder::BankSize);
    // The theme selects on the "full" property, and a changed property shows only after the widget
    // is polished again.
    m_memory->style()->unpolish(m_memory);
    m_memory->style()->polish(m_memory);
}

// Returns whether the macro was stored. Everything the result needs is taken before the wait,
// because edits may go on, or the view may go away, while the store works.
QCoro::Task<bool> MacroEditor::save()
{
    // A second click during a running save is dropped, and so is a save while the surface is still
    // recording.
    if (m_saving || m_surface->isRecording())
        co_return false;
    const Macro macro = copy();
    StateStore *store = m_context.store;
    // A new macro goes after the last: with three in the list it gets position 3.
    const int position = m_position.value_or(int(store->macro()->macroList().size()));
    const qsizetype use = memoryUse();
    m_saving = true;
    // Becomes null when the view is deleted during the wait. After that no member may be used, so
    // only the result is passed on.
    QPointer<MacroEditor> self(this);
    auto saving = store->saveMacros(position, {macro});
    const OperationResult result = co_await saving;
    if (!self)
        co_return result.ok();
    m_saving = false;
    if (!result.ok()) {
        // A refused or unstored save is explained by its own message key, or by the general
        // failure text if it has none; any other failure brings its own message.
        QString text =
            result.is(OperationResult::Kind::Refused) || result.is(OperationResult::Kind::NotStored)
                ? t(result.messageKey.isEmpty() ? "saveFail" : result.messageKey.toLatin1())
                : result.message(m_context.document->language());
        // The size measured before the save is added, so the user sees by how much the list is too
        // large.
        if (result.broke(QStringLiteral("macroTooLarge")))
            text += QStringLiteral(": ") + macroMemoryText(*m_context.document->language(), use);
        showMacroError(m_context.presenter, text);
        co_return false;
    }
    m_saved = true;
    // From now on the macro has a place, so saving again replaces that entry instead of adding
    // another one.
    m_position = position;
    updateMemory();
    showMacroSuccess(m_context.presenter, t("saveSuccess"));
    co_return true;
}

// Closes the view, asking first if nothing has been saved. During a recording it does nothing,
// which also covers Escape, as that key is not blocked by the disabled exit button.
QCoro::Task<> MacroEditor::exit()
{
    if (m_saved || m_surface->isRecording()) {
        if (!m_surface->isRecording())
            close();
        co_return;
    }
    QPointer<MacroEditor> self(this);
    LanguageService *language = m_context.document->language();
    auto asking = m_context.document->dialogs()->choose(
        this, ChoiceRequest{t("tips"),
                            t("isSave"),
                            {t("saveExit"), t("directExit"), t("cancel")},
                            MacroExitDialog::Cancel,
                            [language](QWidget *parent) -> QDialog * {
                                return new MacroExitDialog(language, parent);
                            }});
    const int answer = co_await asking;
    // The page, and the view with it, may have gone with the mouse while the question was open.
    if (!self || answer == MacroExitDialog::Cancel)
        co_return;
    if (answer == MacroExitDialog::SaveAndExit) {
        if (m_copy.name.isEmpty()) {
            showMacroError(m_context.presenter, t("saveFail"));
        } else {
            auto saving = save();
            const bool saved = co_await saving;
            // A save the store refused keeps the view open with its toast: nothing is lost.
            if (!self || !saved)
                co_return;
        }
    }
    close();
}

// Empties the list on the surface only; the stored macro keeps its actions until the next save.
void MacroEditor::resetActions()
{
    m_surface->clearActions();
    showMacroSuccess(m_context.presenter, t("haveReset"));
}

// Asks for confirmation in a small popup under the reset button. A click outside closes it like
// Cancel, and it is deleted whenever it closes.
void MacroEditor::showResetPopup()
{
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("macroResetPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(popup);
    auto *text = new QLabel(t("resetMarco"), popup);
    text->setObjectName(QStringLiteral("macroResetText"));
    text->setWordWrap(true);
    text->setMaximumWidth(260);
    column->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(t("cancel"), popup);
    cancel->setObjectName(QStringLiteral("macroResetCancel"));
    auto *confirm = new QPushButton(t("reset"), popup);
    confirm->setObjectName(QStringLiteral("macroResetConfirm"));
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    connect(cancel, &QPushButton::clicked, popup, &QWidget::close);
    connect(confirm, &QPushButton::clicked, this, [this, popup] {
        // The popup is deleted later from the event loop, so closing it inside its own button's
        // handler is possible.
        popup->close();
        resetActions();
    });
    // The size has to be settled before the move, which uses the popup's width.
    popup->adjustSize();
    // Lines up the right edges, 4 pixels below the button: a popup 260 wide under a button 80 wide
    // starts 180 to the left of the button.
    popup->move(
        m_reset->mapToGlobal(QPoint(m_reset->width() - popup->width(), m_reset->height() + 4)));
    popup->show();
    confirm->setFocus(Qt::PopupFocusReason);
}

// Called as a recording starts and stops. Saving, resetting, leaving and renaming are locked in
// between.
void MacroEditor::setRecording(bool recording)
{
    for (QPushButton *b : {m_save, m_reset, m_exit})
        b->setEnabled(!recording);
    m_nameField->setEditable(!recording);
}

// Hides the view at once, tells its owner and then lets the event loop delete it. Deleting
// directly would pull the object away from the handlers and coroutines that call this.
void MacroEditor::close()
{
    m_context.page->removeEventFilter(this);
    hide();
    emit closed();
    deleteLater();
}

// Keeps the view over the whole page when the page is resized. The event is passed on, so the page
// handles it as well.
bool MacroEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_context.page && event->type() == QEvent::Resize)
        setGeometry(m_context.page->rect());
    return QFrame::eventFilter(watched, event);
}

void MacroEditor::paintEvent(QPaintEvent *event)
{
    if (!m_backdrop.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The backdrop is about a quarter of the page's size and is stretched here; the smooth
        // transform hides the enlarged pixels.
        painter.drawPixmap(rect(), m_backdrop);
        // The view's own colour from the theme, over the blurred page.
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QFrame::paintEvent(event);
}

// Escape works like the exit button. It arrives here when the child with the focus has not used
// it.
void MacroEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        exit(); // not awaited: the dialog decides
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace zt
