// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/device_chooser.h"

#include "device/device_link.h"
#include "i18n/language_service.h"
#include "ui/page_document.h"
#include "ui/primary_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

namespace {

// Shows the devices found as rows in a dialog and keeps them current. The constructor only puts up
// a loading text; rows appear once search() has run, whether called from outside, by the button or
// by a device coming or going. Searches may overlap, and m_generation lets only the newest one
// reach showDevices(), which rebuilds the rows through makeRow() and ends with fitHeight().
// Choosing a ready device emits its name and closes the dialog.
constexpr int CHOOSER_WIDTH = 560;

QLabel *wrappedLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The width is the chooser's, not the one line the text would like: it wraps within it.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The new policy replaces the label's own, so the flag is set on it here; fitHeight() depends
    // on the layout knowing that height follows width.
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

/// The message key of what to do about a device the system refused.
QString fixKey(HidOpenError error)
{
    switch (error) {
    case HidOpenError::PermissionDenied:
        return QStringLiteral("chooserNoPermission");
    case HidOpenError::NotFound:
        return QStringLiteral("chooserGone");
    // makeRow() asks for a key only when a device cannot be opened; an error without a text of its
    // own gets the general one.
    case HidOpenError::None:
    case HidOpenError::Failed:
        break;
    }
    return QStringLiteral("chooserFailed");
}

} // namespace

DeviceChooser::DeviceChooser(PageDocument *document, QWidget *parent)
    : QDialog(parent), m_document(document)
{
    // The chooser's own frame and texts reuse the Others tab's dialog styles.
    setObjectName(QStringLiteral("deviceChooser"));
    setWindowTitle(t(QStringLiteral("chooserTitle")));
    setFixedWidth(CHOOSER_WIDTH);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    m_title = wrappedLabel(QStringLiteral("othersDialogTitle"), this);
    m_intro = wrappedLabel(QStringLiteral("othersDialogBody"), this);
    layout->addWidget(m_title);
    layout->addWidget(m_intro);
    m_rows = new QWidget(this);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(8);
    layout->addWidget(m_rows);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_searchButton = new QPushButton(t(QStringLiteral("chooserSearchAgain")), this);
    m_searchButton->setObjectName(QStringLiteral("outlineButton"));
    connect(m_searchButton, &QPushButton::clicked, this, [this] {
        search(); // not awaited: the rows follow when it is done
    });
    m_closeButton = new QPushButton(t(QStringLiteral("dialogClose")), this);
    m_closeButton->setObjectName(QStringLiteral("outlineButton"));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    m_title->setText(t(QStringLiteral("chooserTitle")));
    m_intro->setText(t(QStringLiteral("loading")));
    fitHeight();

    // A mouse plugged in or switched on meanwhile shows up by itself. Queued: a backend tells of
    // a change before its list shows it.
    if (m_document) {
        HidBackend *backend = m_document->link()->backend();
        const auto again = [this] {
            search(); // not awaited
        };
        // With this as the context object, the connections end with the chooser, and a queued call
        // does not reach a deleted one.
        connect(backend, &HidBackend::deviceArrived, this, again, Qt::QueuedConnection);
        connect(backend, &HidBackend::deviceRemoved, this, again, Qt::QueuedConnection);
    }
}

QString DeviceChooser::t(const QString &key) const
{
    // The document is held by a QPointer and may go away first; the bare key then stands in for
    // the text.
    return m_document ? m_document->language()->t(key) : key;
}

QCoro::Task<> DeviceChooser::search()
{
    // The chooser can be deleted while the survey is awaited. This pointer and the generation are
    // locals of the coroutine, so they can still be read afterwards.
    QPointer<DeviceChooser> self(this);
    // If search 1 is still waiting when search 2 starts, m_generation becomes 2 and the result of
    // search 1 is dropped, even if it arrives last.
    const int generation = ++m_generation;
    if (!m_document)
        co_return;
    m_searchButton->setEnabled(false);
    auto surveying = surveyDevices(m_document->link()->backend(), listingFilters());
    QList<SurveyedDevice> found = co_await surveying;
    // Only the latest search decides what is shown.
    if (!self || generation != m_generation)
        co_return;
    m_devices = std::move(found);
    // Comes before showDevices(), which may give this button the focus: a disabled widget cannot
    // take it.
    m_searchButton->setEnabled(true);
    showDevices();
    // Counted before the signal, so a slot that reads searches() already finds this one included.
    ++m_searches;
    emit surveyed();
}

void DeviceChooser::showDevices()
{
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted, the widget first because it
        // is reached through the item.
        delete item->widget();
        delete item;
    }
    if (m_devices.isEmpty()) {
        m_title->setText(t(QStringLiteral("chooserNoneTitle")));
        m_intro->setText(t(QStringLiteral("chooserNoneHelp")));
        m_searchButton->setFocus();
        fitHeight();
        return;
    }
    m_title->setText(t(QStringLiteral("chooserTitle")));
    m_intro->setText(t(QStringLiteral("chooserIntro")));
    QWidget *firstOpen = nullptr;
    for (const SurveyedDevice &device : std::as_const(m_devices)) {
        QWidget *row = makeRow(device);
        m_rowLayout->addWidget(row);
        // Shown now, not from the event loop, so that the height below counts it.
        row->setVisible(isVisible());
        // Only a row that can be opened holds a PrimaryButton. With a refused device first and a
        // ready one second, the first lookup gives null and the second finds the button; if none
        // is found, Close gets the focus.
        if (!firstOpen)
            firstOpen = row->findChild<PrimaryButton *>();
    }
    (firstOpen ? firstOpen : m_closeButton)->setFocus();
    fitHeight();
}

void DeviceChooser::fitHeight()
{
    // Wrapped texts are as tall as the chooser's width makes them, which a size hint ignores.
    layout()->activate();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    // The width is fixed, so only the height changes, and the dialog can shrink as well as grow
    // when the rows change.
    resize(width(), height);
}

QWidget *DeviceChooser::makeRow(const SurveyedDevice &device)
{
    auto *row = new QFrame(m_rows);
    row->setObjectName(QStringLiteral("othersCard"));
    row->setProperty("productName", device.productName);
    auto *columns = new QHBoxLayout(row);
    columns->setContentsMargins(16, 12, 16, 12);
    auto *texts = new QVBoxLayout;
    auto *name = wrappedLabel(QStringLiteral("othersCardTitle"), row);
    name->setText(device.productName);
    auto *kind = wrappedLabel(QStringLiteral("othersCardTip"), row);
    kind->setProperty("dimmed", true);
    kind->setText(
        t(device.receiver ? QStringLiteral("chooserReceiver") : QStringLiteral("chooserCable")));
    auto *state = wrappedLabel(QStringLiteral("othersCardTip"), row);
    // Marks the state line of a refused device with a property that a style sheet can select; a
    // ready one gets false.
    state->setProperty("accent", !device.canOpen());
    state->setText(device.canOpen() ? t(QStringLiteral("chooserReady")) : t(fixKey(device.error)));
    texts->addWidget(name);
    texts->addWidget(kind);
    texts->addWidget(state);
    columns->addLayout(texts, 1);
    if (device.canOpen()) {
        auto *open = new PrimaryButton(t(QStringLiteral("chooserOpen")), row);
        open->setAccessibleName(t(QStringLiteral("chooserOpen")) + QLatin1Char(' ') +
                                device.productName);
        // The handler keeps its own copy of the name, because the device belongs to m_devices,
        // which the next search replaces.
        const QString productName = device.productName;
        connect(open, &QPushButton::clicked, this, [this, productName] {
            // Emitted before accept(), so directly connected slots run before the dialog closes.
            emit deviceChosen(productName);
            accept();
        });
        columns->addWidget(open, 0, Qt::AlignVCenter);
    }
    return row;
}

} // namespace zt
