// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/profiles/linked_applications_dialog.h"

#include "i18n/language_service.h"
#include "panels/profiles/link_glyph.h"
#include "ui/primary_button.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zt {

namespace {

constexpr int DIALOG_WIDTH = 560;
constexpr int ICON_SIDE = 24;
constexpr int LIST_HEIGHT = 200;
constexpr int BUTTON_HEIGHT = 36;
constexpr int DONE_WIDTH = 120;
constexpr qreal GLYPH_RATIO = 2; // sharp at 200 %

/// What a link to a running application names: its path where the desktop tells one (matched
/// exactly), else the name it gives (a Wayland application id), else the window's class.
QString linkText(const ForegroundApplication &application)
{
    if (!application.path.isEmpty())
        return application.path;
    if (!application.name.isEmpty())
        return application.name;
    // This can be empty too; fillRunning() leaves such an application out.
    return application.windowClass;
}

// An application without a name gets the one LinkedApplication derives from its link text. The
// window title is added only where it says something new: "Editor" with the title "notes" gives
// "Editor — notes", with the title "Editor" just "Editor".
QString shownName(const RunningApplication &running)
{
    const ForegroundApplication &a = running.application;
    QString name = a.name.isEmpty() ? LinkedApplication{linkText(a), {}}.displayName() : a.name;
    if (!running.title.isEmpty() && running.title != name)
        name += QStringLiteral(" — ") + running.title;
    return name;
}

} // namespace

// The dialog only asks: adding and removing go out as signals, and the list stays as it is until
// setLinks() brings the new one. `running` is kept as given and not refreshed while the dialog is
// open. `language` may be null, and the message keys then appear as the texts.
LinkedApplicationsDialog::LinkedApplicationsDialog(LanguageService *language,
                                                   const QString &profileName,
                                                   QList<RunningApplication> running,
                                                   const QString &unavailableKey, QWidget *parent)
    : ProfileDialogFrame(QStringLiteral("linkedAppsDialog"), parent), m_language(language),
      m_profileName(profileName), m_running(std::move(running)), m_unavailableKey(unavailableKey),
      m_intro(new QLabel(this)), m_unavailable(new QLabel(this)), m_list(new QListWidget(this)),
      m_empty(new QLabel(this)), m_remove(new QPushButton(this)), m_runningBox(new QComboBox(this)),
      m_add(new QPushButton(this)), m_choose(new QPushButton(this)),
      m_followDefault(new QCheckBox(this)), m_error(new QLabel(this)),
      m_done(new PrimaryButton(QString(), this))
{
    setMinimumWidth(DIALOG_WIDTH);
    m_intro->setObjectName(QStringLiteral("profileDialogTip"));
    m_intro->setWordWrap(true);
    m_unavailable->setObjectName(QStringLiteral("linkedAppsUnavailable"));
    m_unavailable->setWordWrap(true);
    // An empty key means there is nothing to report, and the hidden label takes up no room.
    m_unavailable->setVisible(!m_unavailableKey.isEmpty());
    m_list->setObjectName(QStringLiteral("linkedAppsList"));
    m_list->setIconSize(QSize(ICON_SIDE, ICON_SIDE));
    m_list->setFixedHeight(LIST_HEIGHT);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(true);
    // Delete and Backspace in this list, and Enter in the choice of running applications, are
    // caught by eventFilter().
    m_list->installEventFilter(this);
    m_empty->setObjectName(QStringLiteral("linkedAppsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_remove->setObjectName(QStringLiteral("linkedAppsRemove"));
    m_runningBox->setObjectName(QStringLiteral("runningApps"));
    m_runningBox->setIconSize(QSize(ICON_SIDE - 4, ICON_SIDE - 4));
    // The width follows the minimum of 20 characters set next and not the longest entry, since
    // entries carry window titles and a long one would stretch the dialog.
    m_runningBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_runningBox->setMinimumContentsLength(20);
    m_runningBox->installEventFilter(this);
    m_add->setObjectName(QStringLiteral("linkedAppsAdd"));
    m_choose->setObjectName(QStringLiteral("linkedAppsChoose"));
    m_followDefault->setObjectName(QStringLiteral("followDefaultCheck"));
    m_error->setObjectName(QStringLiteral("profileDialogError"));
    m_error->setWordWrap(true);
    m_done->setObjectName(QStringLiteral("profileDialogOk"));
    for (QPushButton *button : {m_remove, m_add, m_choose})
        button->setFixedHeight(BUTTON_HEIGHT);
    m_done->setFixedSize(DONE_WIDTH, BUTTON_HEIGHT + 4);
    // Enter acts on the control that has the focus (Add in the choice); none closes the dialog.
    for (QPushButton *button : {m_remove, m_add, m_choose, m_done})
        button->setAutoDefault(false);

    // The empty note sits over the list, in its place.
    auto *listStack = new QVBoxLayout(m_list->viewport());
    // This makes the viewport the note's parent in place of the dialog, so the note keeps to the
    // list's area.
    listStack->addWidget(m_empty);

    auto *removeRow = new QHBoxLayout;
    removeRow->addStretch(1);
    removeRow->addWidget(m_remove);
    auto *addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    addRow->addWidget(m_runningBox, 1);
    addRow->addWidget(m_add);
    addRow->addWidget(m_choose);
    auto *doneRow = new QHBoxLayout;
    doneRow->addStretch(1);
    doneRow->addWidget(m_done);
    doneRow->addStretch(1);

    body()->addWidget(m_intro);
    body()->addWidget(m_unavailable);
    body()->addWidget(m_list);
    body()->addLayout(removeRow);
    body()->addLayout(addRow);
    body()->addWidget(m_followDefault);
    body()->addWidget(m_error);
    body()->addStretch(1);
    body()->addLayout(doneRow);
    const QList<QWidget *> order = {m_list,   m_remove,        m_runningBox, m_add,
                                    m_choose, m_followDefault, m_done};
    // setTabOrder() links two widgets at a time, so the chain is made from neighbouring pairs, in
    // the order they are listed.
    for (qsizetype k = 1; k < order.size(); ++k)
        setTabOrder(order.at(k - 1), order.at(k));

    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_remove, &QPushButton::clicked, this, &LinkedApplicationsDialog::removeSelected);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The data is the text to link, not the name on show. The entry saying that nothing is
        // running has no data, so it asks for nothing.
        const QString text = m_runningBox->currentData().toString();
        if (!text.isEmpty())
            emit addRequested(text);
    });
    connect(m_choose, &QPushButton::clicked, this, &LinkedApplicationsDialog::chooseRequested);
    connect(m_followDefault, &QCheckBox::toggled, this,
            &LinkedApplicationsDialog::followDefaultToggled);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    if (m_language)
        connect(m_language, &LanguageService::languageChanged, this,
                &LinkedApplicationsDialog::retranslate);
    // Sets the texts and also fills the choice of running applications, so opening and a change of
    // language take the same path.
    retranslate();
    // Starts from the empty state, with the note visible and Remove disabled, until the links are
    // passed in.
    setLinks({}, false);
    m_list->setFocus();
}

void LinkedApplicationsDialog::setLinks(const QList<LinkedApplication> &applications,
                                        bool followDefault)
{
    // Row and text are read before clear(), which deletes the items they come from.
    const int selected = m_list->currentRow();
    const QString selectedText =
        m_list->currentItem() ? m_list->currentItem()->data(Qt::UserRole).toString() : QString();
    m_list->clear();
    m_linked.clear();
    for (const LinkedApplication &a : applications) {
        // Only a path gets a second line. On Windows its slashes are shown as backslashes;
        // elsewhere it stays as it is.
        const QString path = a.isPath() ? QDir::toNativeSeparators(a.application) : QString();
        // With m_list as its parent the item is appended to the list and owned by it, so row
        // numbers and indexes in m_linked agree.
        auto *item = new QListWidgetItem(
            iconOf(a), path.isEmpty() ? a.displayName() : a.displayName() + u'\n' + path, m_list);
        // The link as stored and not the form on show, because removeRequested() sends this text
        // and the search below compares it.
        item->setData(Qt::UserRole, a.application);
        item->setToolTip(path.isEmpty() ? a.application : path);
        m_linked << a.application;
    }
    // The same application stays selected; after a removal, the one that took its place.
    int again = int(m_linked.indexOf(selectedText));
    // With five links and the last one, row 4, removed, min(4, 3) selects row 3; removing row 1
    // selects row 1 again. If no row was current before, none is chosen.
    if (again < 0 && selected >= 0 && !m_linked.isEmpty())
        again = std::min(selected, int(m_linked.size()) - 1);
    if (again >= 0)
        m_list->setCurrentRow(again);
    m_empty->setVisible(m_linked.isEmpty());
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
    // setChecked() would emit toggled, which is passed on as followDefaultToggled(), and a state
    // handed in by the caller would go back out as if the user had chosen it.
    const QSignalBlocker quiet(m_followDefault);
    m_followDefault->setChecked(followDefault);
}

void LinkedApplicationsDialog::showError(const QString &key, const QVariantMap &args)
{
    // Kept so that retranslate() can show the same message in the new language. An empty key
    // clears and hides it.
    m_errorKey = key;
    m_errorArgs = args;
    m_error->setText(key.isEmpty() ? QString() : t(key, args));
    m_error->setVisible(!key.isEmpty());
}

// Returning true ends the key press here, so neither the control nor the dialog acts on it as
// well. Everything else goes on to the base class.
bool LinkedApplicationsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_list && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            removeSelected();
            return true;
        }
        if (watched == m_runningBox && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Takes the same path as the button, and has no effect while the button is disabled.
            m_add->click();
            return true;
        }
    }
    return ProfileDialogFrame::eventFilter(watched, event);
}

void LinkedApplicationsDialog::retranslate()
{
    const QString title = t(QStringLiteral("linkedApplications"));
    setTitle(title);
    m_intro->setText(t(QStringLiteral("linkedAppsIntro"), {{"name", m_profileName}}));
    m_unavailable->setText(m_unavailableKey.isEmpty() ? QString() : t(m_unavailableKey));
    m_list->setAccessibleName(t(QStringLiteral("linkedAppsList"), {{"name", m_profileName}}));
    m_empty->setText(t(QStringLiteral("linkedAppsNone")));
    m_remove->setText(t(QStringLiteral("linkedAppsRemove")));
    m_runningBox->setAccessibleName(t(QStringLiteral("linkedAppsRunning")));
    m_add->setText(t(QStringLiteral("linkedAppsAdd")));
    m_choose->setText(t(QStringLiteral("linkedAppsChoose")));
    m_followDefault->setText(t(QStringLiteral("followDefaultCheck")));
    m_done->setText(t(QStringLiteral("dialogClose")));
    // The cast relies on each widget listed being a QAbstractButton; one of another kind must not
    // be added here. It runs after the texts are set, since it copies them.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_remove, m_add, m_choose, m_followDefault, m_done})
        w->setAccessibleName(static_cast<QAbstractButton *>(w)->text());
    // Filled again because the entry for an empty choice is a translated text; this also puts the
    // choice back to its first entry.
    fillRunning();
    showError(m_errorKey, m_errorArgs);
}

void LinkedApplicationsDialog::fillRunning()
{
    m_runningBox->clear();
    for (const RunningApplication &running : std::as_const(m_running)) {
        const QString text = linkText(running.application);
        // Without a text there is nothing a link could name.
        if (text.isEmpty())
            continue;
        const QIcon icon = running.icon.isNull()
                               ? QIcon(windowGlyph(ICON_SIDE, Theme::TEXT_COLOR, GLYPH_RATIO))
                               : QIcon(QPixmap::fromImage(running.icon));
        // The third argument is the data Add reads, so it has to be the unaltered link text; the
        // native form goes into the tool tip only.
        m_runningBox->addItem(icon, shownName(running), text);
        m_runningBox->setItemData(m_runningBox->count() - 1, QDir::toNativeSeparators(text),
                                  Qt::ToolTipRole);
    }
    // Taken before the note is added, which would itself count as an entry.
    const bool any = m_runningBox->count() > 0;
    if (!any)
        m_runningBox->addItem(t(QStringLiteral("linkedAppsNoneRunning")));
    m_runningBox->setEnabled(any);
    m_add->setEnabled(any);
}

void LinkedApplicationsDialog::removeSelected()
{
    const QListWidgetItem *item = m_list->currentItem();
    // The current row can be unselected, as it also marks the keyboard's place; only a row visibly
    // selected is removed.
    if (item && item->isSelected())
        emit removeRequested(item->data(Qt::UserRole).toString());
}

QIcon LinkedApplicationsDialog::iconOf(const LinkedApplication &application) const
{
    // A link holds no icon, so one can come only from a running application that it matches; the
    // first with an icon is used. Links to applications that are not running get the window glyph.
    for (const RunningApplication &running : m_running)
        if (!running.icon.isNull() && application.matches(running.application))
            return QIcon(QPixmap::fromImage(running.icon));
    return QIcon(windowGlyph(ICON_SIDE, Theme::TEXT_COLOR, GLYPH_RATIO));
}

QString LinkedApplicationsDialog::t(const QString &key, const QVariantMap &args) const
{
    return m_language ? m_language->t(key, args) : key;
}

} // namespace zt
