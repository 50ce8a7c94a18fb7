// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <Qt>

class QPainter;
class QWidget;

namespace zt {

/// The focus ring of the pages: a 2 px ring in the accent colour around the control that has
/// the keyboard's focus, shown only when the focus came from the keyboard (Tab, Shift+Tab, an
/// arrow key, a shortcut), never after a click. A tracked control's property `keyboardFocus`
/// tells how its focus last came, for style rules (together with :focus); custom-drawn
/// controls ask `isShown`. Every other control (buttons, sliders, check boxes, dialog buttons)
/// gets the ring drawn over it once `showOnEveryControl` ran.
class FocusRing : public QObject
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 2;
    static inline const char *const PROPERTY = "keyboardFocus";

    /// Whether the ring shows after a focus change for `reason`, given whether it showed
    /// before: a window or a pop-up menu taking the focus away and giving it back keeps it.
    static bool showsAfter(Qt::FocusReason reason, bool before);
    /// Follows the focus of `widget` from now on (the ring lives as long as the widget); the
    /// widget draws the ring itself, by a style rule or in its paint event.
    static void track(QWidget *widget);
    /// Follows the focus of every widget of the application from now on, and draws the ring
    /// over each control that does not draw its own (no `track`, no text field).
    static void showOnEveryControl(QObject *application);
    /// Whether the ring is drawn over `widget` now (for tests and screenshots).
    static bool isDrawnOver(const QWidget *widget);
    /// Whether `widget` has the focus and it came from the keyboard.
    static bool isShown(const QWidget *widget);
    /// Draws the ring just inside `rect`, with corners of `radius`.
    static void paint(QPainter &painter, const QRectF &rect, qreal radius);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    /// Whether the ring is drawn over `widget` rather than by it.
    static bool wantsOverlay(const QWidget *widget);
    void placeOverlay(QWidget *widget, bool shown);

    bool m_everyControl = false;
    QPointer<QWidget> m_ringed; ///< the control the ring is drawn around now
};

} // namespace zt
