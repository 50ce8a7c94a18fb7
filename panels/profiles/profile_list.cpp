// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/profiles/profile_list.h"

#include "i18n/language_service.h"
#include "panels/profiles/profile_actions.h"
#include "panels/profiles/profile_row.h"
#include "state/state_store.h"
#include "ui/device_panels.h"
#include "ui/page_document.h"
#include "ui/primary_button.h"
#include "ui/result_presenter.h"
#include "ui/theme.h"
#include "ui/toast.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

namespace {

// Keeps a column of configuration rows in step with the store and turns clicks on the rows and on
// the two buttons above them into store or action calls. Everything shown in the rows goes through
// refresh(), which runs when the store announces a change, at both ends of a switch and as the
// last step of retranslate(). m_switching links the two sides: switchTo() sets it to turn further
// clicks away, and refresh() hands it to the rows. A row knows just its index, so rows are added
// and removed at the end and their contents rewritten in place.
constexpr QSize ICON_SIZE{16, 16};
constexpr int BUTTONS_MIN_MARGIN = 8;

QIcon lineIcon(const AssetStore &assets, const QString &path, const QColor &color, qreal ratio)
{
    return QIcon(Theme::tintedIcon(assets, path, color, ICON_SIZE, ratio));
}

} // namespace

// The context's store must be set, as it is used here without a test. The document may be null:
// the buttons then have no icons and message keys stand in for the texts.
ProfileList::ProfileList(const PanelContext &context, QWidget *parent)
    : QWidget(parent), m_store(context.store),
      m_language(context.document ? context.document->language() : nullptr),
      m_presenter(context.presenter), m_actions(new ProfileActions(context, this)),
      m_create(new PrimaryButton(QString(), this)), m_import(new QPushButton(this)),
      m_rowLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("profileList"));
    m_create->setObjectName(QStringLiteral("createConfigButton"));
    m_import->setObjectName(QStringLiteral("importConfigButton"));
    for (QPushButton *button : {m_create, m_import}) {
        // At least the described size, wider where the language's text needs it.
        button->setMinimumWidth(BUTTON_WIDTH);
        button->setFixedHeight(BUTTON_HEIGHT);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        button->setIconSize(ICON_SIZE);
        button->setCursor(Qt::PointingHandCursor);
    }
    if (context.document) {
        // Drawn at twice the size so that the icons stay sharp at 200 %.
        const AssetStore &assets = context.document->assets();
        m_create->setIcon(
            lineIcon(assets, QStringLiteral("/svgs/new.svg"), Theme::FILL_TEXT_COLOR, 2));
        m_import->setIcon(
            lineIcon(assets, QStringLiteral("/svgs/import.svg"), Theme::TEXT_COLOR, 2));
    }

    auto *buttons = new QHBoxLayout;
    // Centred: 25 px each side at the described width, less where a text makes them wider.
    buttons->setContentsMargins(BUTTONS_MIN_MARGIN, 0, BUTTONS_MIN_MARGIN, 0);
    // Two buttons of 96 px and this gap take 200 px, which leaves the 25 px on each side of a 250
    // px panel.
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_create);
    buttons->addWidget(m_import);
    buttons->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addLayout(buttons);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    column->addLayout(m_rowLayout);
    // Takes the spare height, so that a short list stays at the top instead of spreading out.
    column->addStretch(1);

    connect(m_create, &QPushButton::clicked, m_actions, &ProfileActions::create);
    connect(m_import, &QPushButton::clicked, m_actions,
            [this] { m_actions->importFile(); }); // not awaited: its toasts report
    connect(m_store->profile(), &ProfileStore::profilesChanged, this, &ProfileList::refresh);
    if (m_language)
        connect(m_language, &LanguageService::languageChanged, this, &ProfileList::retranslate);
    // Last, since it also builds the first rows through refresh() and needs the row layout in
    // place.
    retranslate();
}

QCoro::Task<> ProfileList::switchTo(int position)
{
    // Both tests come before the first suspension, so a second click during a switch ends here
    // without a message, as does a position the store's check turns down.
    if (m_switching || !m_store->checkSwitchProfile(position).ok())
        co_return;
    m_switching = true;
    // Puts every row into its switching state before the wait begins.
    refresh();
    // The list may be destroyed while the mouse is being written to; members may be touched after
    // the wait only if this pointer is still set.
    QPointer<ProfileList> self(this);
    auto switching = m_store->switchProfile(position);
    const OperationResult switched = co_await switching;
    if (!self)
        co_return;
    // Cleared before refresh(), which would otherwise draw the rows as still switching.
    m_switching = false;
    refresh();
    // A refusal (the list changed meanwhile) shows nothing; the store's or the mouse's failure
    // does.
    if (!switched.is(OperationResult::Kind::Refused))
        m_presenter->present(switched, ToastOptions{std::chrono::milliseconds(5000)});
}

// Sees the keys of the name buttons because makeRow() installs it there. The arrow is consumed
// even at the ends of the list, so that the button's own arrow handling does not move the focus
// elsewhere.
bool ProfileList::eventFilter(QObject *watched, QEvent *event)
{
    // Up and Down move between the rows' names, as in any list.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            for (ProfileRow *row : std::as_const(m_rows))
                if (watched == row->nameButton()) {
                    moveFocus(row, key == Qt::Key_Up ? -1 : 1);
                    return true;
                }
    }
    return QWidget::eventFilter(watched, event);
}

void ProfileList::refresh()
{
    // Comes before the list is read, so that the loop below works on the names as they are after
    // the renaming. That renaming can call refresh() again from within this call.
    normalizeIfNew();
    const QList<Profile> &list = m_store->profile()->profiles();
    const bool canAdd = m_store->canAddProfile();
    m_create->setEnabled(canAdd);
    m_import->setEnabled(canAdd);
    // The loop below reads one list entry per row, so a surplus row would index past the end of
    // the list.
    matchRowCount(list.size());
    const auto t = [this](const QString &key) {
        return m_language ? m_language->t(key) : key;
    };
    for (int i = 0; i < m_rows.size(); ++i) {
        ProfileRow *row = m_rows.at(i);
        const QString name = m_store->profileDisplayName(i);
        row->setContent(name, list.at(i).active, m_switching);
        // The menu button is named apart from the row's name, which its name button carries.
        const QString menuName = m_language ? m_language->t(QStringLiteral("configurationActions"),
                                                            {{QStringLiteral("name"), name}})
                                            : name;
        row->setMenuTexts(t(QStringLiteral("rename")), t(QStringLiteral("export")),
                          t(QStringLiteral("delete")), menuName);
        QStringList linked;
        for (const LinkedApplication &a : list.at(i).applications)
            linked << a.displayName();
        // A configuration without applications passes an empty text, which hides the row's mark;
        // putting the empty list into the message would show a mark that names nothing. Two
        // applications A and B give "A, B" as the names.
        row->setLinks(t(QStringLiteral("linkedApplications")),
                      linked.isEmpty() || !m_language
                          ? linked.join(QStringLiteral(", "))
                          : m_language->t(QStringLiteral("linkedAppsMark"),
                                          {{"names", linked.join(QStringLiteral(", "))}}));
    }
}

void ProfileList::retranslate()
{
    const auto t = [this](const QString &key) {
        return m_language ? m_language->t(key) : key;
    };
    m_create->setText(t(QStringLiteral("createConfig")));
    m_create->setAccessibleName(t(QStringLiteral("createConfig")));
    m_import->setText(t(QStringLiteral("import")));
    m_import->setAccessibleName(t(QStringLiteral("import")));
    // Every language change renames earlier on-board names again, as the first showing does.
    m_normalized = false;
    refresh();
}

// Renames once per storage key. An empty list returns without setting the flag, so the first
// filled list still gets its turn, and a changed key starts the renaming again.
void ProfileList::normalizeIfNew()
{
    // The list is first shown once the session has read it for this device.
    const ProfileStore *profiles = m_store->profile();
    if (profiles->profiles().isEmpty())
        return;
    if (m_normalized && m_normalizedKey == profiles->storageKey())
        return;
    // Flag and key are stored before the call, because the announcement leads back here through
    // refresh() and would start the renaming a second time.
    m_normalized = true;
    m_normalizedKey = profiles->storageKey();
    m_store->normalizeOnboardNames(); // announces the renamed list, which refreshes the rows
}

// Changes the list only at its end, because a row keeps the position it was made with. Going from
// four rows to two drops positions 3 and 2 and leaves 0 and 1 valid.
void ProfileList::matchRowCount(qsizetype count)
{
    while (m_rows.size() > count) {
        ProfileRow *row = m_rows.takeLast();
        // Deletion waits for the event loop; hiding takes the row out of view until then.
        row->hide();
        row->deleteLater(); // it may be the sender of the signal being handled
    }
    while (m_rows.size() < count) {
        ProfileRow *row = makeRow(int(m_rows.size()));
        m_rows.append(row);
        m_rowLayout->addWidget(row);
    }
}

ProfileRow *ProfileList::makeRow(int position)
{
    auto *row = new ProfileRow(position, this);
    row->nameButton()->installEventFilter(this);
    connect(row, &ProfileRow::switchRequested, this,
            [this](int at) { switchTo(at); }); // not awaited: the row shows the switch
    connect(row, &ProfileRow::renameRequested, m_actions, &ProfileActions::rename);
    connect(row, &ProfileRow::exportRequested, m_actions,
            [this](int at) { m_actions->exportProfile(at); }); // not awaited
    connect(row, &ProfileRow::deleteRequested, m_actions, &ProfileActions::remove);
    connect(row, &ProfileRow::linksRequested, m_actions, &ProfileActions::linkApplications);
    return row;
}

// Stops at the ends without wrapping: from the last of three rows, 2 + 1 = 3 is out of range and
// the focus stays.
void ProfileList::moveFocus(ProfileRow *from, int step)
{
    const qsizetype next = m_rows.indexOf(from) + step;
    if (next >= 0 && next < m_rows.size())
        m_rows.at(next)->nameButton()->setFocus(Qt::TabFocusReason);
}

void registerProfileList(DevicePanels &panels)
{
    // The page becomes the list's parent and so owns it.
    panels.setSidePanel([](const PanelContext &context) -> QWidget * {
        return new ProfileList(context, context.page);
    });
}

} // namespace zt
