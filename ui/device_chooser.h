// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/device_survey.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zt {

class PageDocument;

/// The add-device chooser: the mice and receivers found, each either ready (with Open) or
/// found but refused by the system (with the reason and what to do about it), or, when none is
/// found, what to check. It opens without a nested event loop (`open()`); Open asks for the
/// device's page through `deviceChosen` and closes the chooser.
class DeviceChooser : public QDialog
{
    Q_OBJECT
public:
    explicit DeviceChooser(PageDocument *document, QWidget *parent = nullptr);

    /// Looks for the devices again and shows what it found; `surveyed` follows.
    QCoro::Task<> search();
    /// How many searches have finished and shown their result.
    int searches() const { return m_searches; }
    /// What the last search found.
    const QList<SurveyedDevice> &devices() const { return m_devices; }

signals:
    /// The user opened a ready device: its product name.
    void deviceChosen(const QString &productName);
    /// A search finished and the chooser shows its result.
    void surveyed();

private:
    void showDevices();
    void fitHeight();
    QWidget *makeRow(const SurveyedDevice &device);
    QString t(const QString &key) const;

    QPointer<PageDocument> m_document;
    QList<SurveyedDevice> m_devices;
    QLabel *m_title = nullptr;
    QLabel *m_intro = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    int m_generation = 0;
    int m_searches = 0;
};

} // namespace zt
