// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme.h"

#include "assets/asset_store.h"
#include "ui/focus_ring.h"
#include "ui/picture_loader.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QThreadPool>

namespace zt {

QStringList Theme::fontFamilies()
{
    return {QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
}

QString Theme::styleSheet()
{
    return frameRules() + settingsPanelRules() + buttonPanelRules() + macroEditorRules() +
           othersTabRules() + focusRules();
}

QString Theme::frameRules()
{
    // Colours are written out here rather than composed so that the sheet reads as one piece.
    return QStringLiteral(R"css(
QWidget {
    color: #F7FAFC;
    font-family: "Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans", "DejaVu Sans", sans-serif;
    font-size: 14px;
}
QWidget#ztPageHost, QWidget#ztMainWindow { background-color: #1A202C; }
QLabel { background: transparent; }
QLabel[role="title"] { font-size: 16px; font-weight: bold; }
QLabel[role="hint"] { font-size: 12px; color: #eeeeee; }

QPushButton {
    background-color: transparent;
    border: 1px solid #aaaaaa;
    border-radius: 8px;
    padding: 6px 16px;
    color: #F7FAFC;
}
QPushButton:hover { border-color: #FFA500; color: #FFA500; }
QPushButton:disabled { color: rgba(247, 250, 252, 0.4); border-color: rgba(170, 170, 170, 0.4); }
/* The primary button paints its own fading accent background (Theme::ACCENT_COLOR); text on
   a filled colour is dark (Theme::FILL_TEXT_COLOR), as white does not read on it. */
QPushButton[primary="true"] {
    background-color: transparent;
    border: none;
    color: #151515;
}
QPushButton[primary="true"]:hover { color: #151515; }

QFrame[separator="true"] { background-color: #aaaaaa; border: none; max-height: 1px; min-height: 1px; }
QFrame[card="true"] { background-color: #2b2d31; border-radius: 12px; }

QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }
QScrollBar:horizontal { height: 6px; background: transparent; margin: 0; }
QScrollBar::handle { background: rgba(255, 255, 255, 0.3); border-radius: 3px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::handle:hover { background: rgba(255, 255, 255, 0.5); }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QMenu {
    background-color: #2b2d31;
    border: 1px solid #3a3d44;
    border-radius: 6px;
    padding: 4px;
}
QMenu::item { padding: 6px 16px; border-radius: 4px; color: #F7FAFC; }
QMenu::item:selected { background-color: rgba(255, 80, 25, 0.25); color: #FFFFFF; }
QMenu::item:checked { color: #FF5019; }

QCheckBox::indicator, QRadioButton::indicator {
    width: 14px; height: 14px; border: 1px solid #aaaaaa; background: transparent;
}
QCheckBox::indicator { border-radius: 3px; }
QRadioButton::indicator { border-radius: 7px; }
QCheckBox::indicator:checked { background-color: #FF5019; border-color: #FF5019; }
QRadioButton::indicator:checked {
    background-color: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
                                      stop:0 #FF5019, stop:0.45 #FF5019, stop:0.55 transparent);
    border-color: #FF5019;
}

QSlider::groove:horizontal { height: 4px; background: #4a4d55; border-radius: 2px; }
QSlider::sub-page:horizontal { background: #FF5019; border-radius: 2px; }
QSlider::handle:horizontal {
    width: 14px; height: 14px; margin: -5px 0; border-radius: 7px; background: #FF5019;
}
QSlider::handle:horizontal:hover { background: #FFA500; }

QLineEdit, QSpinBox, QComboBox {
    background-color: #1f2430;
    border: 1px solid #4a4d55;
    border-radius: 6px;
    padding: 4px 8px;
    selection-background-color: #FF5019;
}
QLineEdit:focus, QSpinBox:focus, QComboBox:focus { border-color: #FF5019; }

QToolTip { background-color: #2b2d31; color: #F7FAFC; border: 1px solid #3a3d44; padding: 4px; }
QDialog { background-color: #2b2d31; }

QLabel#countLabel { font-size: 12px; color: #FFFFFF; }
QLabel#deviceCardName { font-size: 20px; color: #F7FAFC; }

/* The focus ring, only while the focus came from the keyboard (FocusRing); on the accent
   button it is white, as an accent ring would not show there. No dotted focus box besides. */
QPushButton#languageButton:focus, QPushButton#addDeviceButton:focus { outline: none; }
QPushButton#languageButton[keyboardFocus="true"]:focus { border: 2px solid #FF5019; }
QPushButton#addDeviceButton[keyboardFocus="true"]:focus { border: 2px solid #FFFFFF; }

QWidget#deviceHeader { border-bottom: 1px solid #aaaaaa; }
/* A transparent border keeps the place of the focus ring. */
QToolButton#backButton {
    border: 2px solid transparent; border-radius: 6px; background: transparent;
    font-size: 16px; font-weight: bold; color: #FFFFFF; padding: 2px 4px; spacing: 8px;
}
QToolButton#backButton:hover { color: #FFA500; }
QToolButton#backButton[keyboardFocus="true"]:focus { border-color: #FF5019; }
QWidget#sidePanel {
    background-color: rgba(43, 45, 49, 0.55);
    border-right: 1px solid rgba(170, 170, 170, 0.25);
}
QLabel#statusDot { background-color: #33c169; border-radius: 4px; }
QLabel#statusDot[silent="true"] { background-color: #8a8f98; }
QLabel#deviceTitle { font-size: 20px; font-weight: bold; color: #FFFFFF; }
QFrame#sideRule { background-color: #aaaaaa; border: none; }
QWidget#tabRow { border-bottom: 1px solid rgba(170, 170, 170, 0.35); }
QLabel#modeLabel { font-size: 14px; color: #FFFFFF; }
QLabel#mouseSilentNotice {
    background-color: #5c3d00; color: #FFFFFF; font-size: 14px; padding: 10px 24px;
    border-bottom: 1px solid #FFA500;
}

QFrame#ztToast { background-color: #2b2d31; border: 1px solid #3a3d44; border-radius: 8px; }
QLabel#toastBadge {
    color: #151515; border-radius: 10px; font-weight: bold; font-size: 12px;
    background-color: #3b82f6;
}
QLabel#toastBadge[kind="success"] { background-color: #33c169; }
QLabel#toastBadge[kind="error"] { background-color: #ea5e56; }
QFrame#ztToast[accent="true"] { border-color: rgba(255, 80, 25, 0.6); }
QLabel#toastBadge[accent="true"] { background-color: #FF5019; }
QToolButton#toastClose { border: none; color: #aaaaaa; font-size: 16px; padding: 0 4px; }
QToolButton#toastClose:hover { color: #FFFFFF; }
)css");
}

QFont Theme::programFont(const QFont &base)
{
    QFont font = base;
    font.setFamilies(fontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    return font;
}

void Theme::apply(QApplication &app)
{
    app.setFont(programFont(app.font()));

    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, PAGE_COLOR);
    palette.setColor(QPalette::WindowText, TEXT_COLOR);
    palette.setColor(QPalette::Base, CARD_COLOR);
    palette.setColor(QPalette::Text, TEXT_COLOR);
    palette.setColor(QPalette::Button, CARD_COLOR);
    palette.setColor(QPalette::ButtonText, TEXT_COLOR);
    palette.setColor(QPalette::Highlight, ACCENT_COLOR);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    app.setPalette(palette);

    app.setStyleSheet(styleSheet());
    FocusRing::showOnEveryControl(&app);
}

void Theme::prepareFonts()
{
    // Every function of the font database is thread-safe; the GUI thread's first lookup then
    // finds the list already read, or waits only for the rest of it.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

namespace {

QPixmap drawPicture(const AssetStore &assets, const QString &path, QSize size,
                    qreal devicePixelRatio)
{
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        const auto bytes = assets.read(path);
        if (!bytes)
            return {};
        QSvgRenderer renderer(*bytes);
        if (!renderer.isValid())
            return {};
        const QSize logical = size.isValid() ? size : renderer.defaultSize();
        QPixmap pixmap(logical * devicePixelRatio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(devicePixelRatio);
        return pixmap;
    }
    QPixmap pixmap = QPixmap::fromImage(PictureLoader::decode(assets, path));
    if (pixmap.isNull())
        return {};
    if (size.isValid())
        pixmap =
            pixmap.scaled(size * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QString pictureKey(const AssetStore &assets, const QString &path, QSize size, qreal ratio,
                   const QColor &tint)
{
    return QStringLiteral("zt|%1|%2|%3x%4|%5|%6")
        .arg(assets.root(), path)
        .arg(size.width())
        .arg(size.height())
        .arg(ratio)
        .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QString());
}

} // namespace

QPixmap Theme::picture(const AssetStore &assets, const QString &path, QSize size,
                       qreal devicePixelRatio)
{
    // Every page load asks for the same pictures again: drawn once, then shared.
    const QString key = pictureKey(assets, path, size, devicePixelRatio, QColor());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = drawPicture(assets, path, size, devicePixelRatio);
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap Theme::tintedIcon(const AssetStore &assets, const QString &svgPath, const QColor &color,
                          QSize size, qreal devicePixelRatio)
{
    const QString key = pictureKey(assets, svgPath, size, devicePixelRatio, color);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = picture(assets, svgPath, size, devicePixelRatio);
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap); // paints on its own copy: the cached picture stays as it is
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), pixmap.deviceIndependentSize().toSize()), color);
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace zt
