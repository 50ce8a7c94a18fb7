// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QApplication;

namespace zt {

class AssetStore;

/// The program's one dark theme: its colours, its font and its single style sheet.
class Theme
{
public:
    static inline const QColor PAGE_COLOR{0x1A, 0x20, 0x2C};
    static inline const QColor TEXT_COLOR{0xF7, 0xFA, 0xFC};
    static inline const QColor ACCENT_COLOR{0xFF, 0x50, 0x19};
    static inline const QColor ACCENT_HOVER_COLOR{0xFF, 0xA5, 0x00};
    static inline const QColor SEPARATOR_COLOR{0xAA, 0xAA, 0xAA};
    static inline const QColor CARD_COLOR{0x2B, 0x2D, 0x31};
    static inline const QColor SUCCESS_COLOR{0x33, 0xC1, 0x69};
    static inline const QColor ERROR_COLOR{0xEA, 0x5E, 0x56};
    static inline const QColor INFO_COLOR{0x3B, 0x82, 0xF6};
    /// The accent as a text colour: a little lighter than the accent, so that it reads on the
    /// cards as well as on the page (the accent itself marks lines, bars and borders).
    static inline const QColor ACCENT_TEXT_COLOR{0xFF, 0x66, 0x33};
    /// The text on a filled accent, success, error or info background: white would not reach
    /// the contrast of readable text on those colours.
    static inline const QColor FILL_TEXT_COLOR{0x15, 0x15, 0x15};

    /// The font families in order of preference; the system's sans-serif font comes last.
    static QStringList fontFamilies();
    /// The style sheet of the whole program (colours, fonts, buttons, scroll bars, menus).
    static QString styleSheet();
    /// The rules of the page frame, shared widgets, dialogs and toasts (ui/theme.cpp).
    static QString frameRules();
    /// The DPI panel, performance panel and configuration list (ui/theme_settings_panels.cpp).
    static QString settingsPanelRules();
    /// The button assignment panel (ui/theme_button_panel.cpp).
    static QString buttonPanelRules();
    /// The macro list, wizard and editor (ui/theme_macro_editor.cpp).
    static QString macroEditorRules();
    /// The Others tab and its dialogs (ui/theme_others_tab.cpp).
    static QString othersTabRules();
    /// The keyboard's focus on every control, and no focus box of the style besides it.
    static QString focusRules();
    /// `base` in the program's font families, at its text size.
    static QFont programFont(const QFont &base);
    /// Puts the style sheet, the font and the page palette on the application.
    static void apply(QApplication &app);
    /// Reads the system's font list on the thread pool while the window is built: the first
    /// text the window measures would otherwise wait for it on the GUI thread. Called once the
    /// font configuration is loaded (FontWarmup), or the two would each load it.
    static void prepareFonts();

    /// A picture of the asset store ("/logo.png", "/svgs/tab_dpi.svg"); SVGs are drawn at
    /// `size` (device-independent pixels) for the given pixel ratio. Null when unreadable.
    static QPixmap picture(const AssetStore &assets, const QString &path, QSize size = {},
                           qreal devicePixelRatio = 1.0);
    /// An SVG of the asset store drawn in one colour (line icons take the text's colour).
    static QPixmap tintedIcon(const AssetStore &assets, const QString &svgPath, const QColor &color,
                              QSize size, qreal devicePixelRatio = 1.0);
};

} // namespace zt
