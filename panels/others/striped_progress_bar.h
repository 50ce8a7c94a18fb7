// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProgressBar>
#include <QTimer>

namespace zt {

/// The update dialog's progress bar: a rounded track with an orange bar of moving diagonal
/// stripes. It is a QProgressBar, so assistive tools read its value and range.
class StripedProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit StripedProgressBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static constexpr int HEIGHT = 20;
    static constexpr int STRIPE = 16;

    QTimer m_motion;
    int m_phase = 0;
};

} // namespace zt
