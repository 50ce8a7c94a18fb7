// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

class QWidget;

namespace zt {

/// The page as the macro views show it behind them: a picture of `page` taken once, blurred
/// by about `radius` pixels. It is blurred at a quarter of its size, which costs a sixteenth
/// and looks the same once drawn back at full size, as the blur leaves no detail to lose.
QPixmap blurredBackdrop(QWidget *page, qreal radius);

} // namespace zt
