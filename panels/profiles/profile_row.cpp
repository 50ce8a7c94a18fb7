// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/profiles/profile_row.h"

#include "panels/profiles/link_glyph.h"
#include "panels/profiles/profile_menu_button.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zt {

// Lays out one configuration as a bar, a name button, a loading text, a link mark and a menu
// button, and sends clicks on as signals that carry the row's fixed position. It changes nothing
// by itself: its owner sets the contents through the three setters. The full name stays in m_name
// while the button shows a cut copy, which elide() makes anew after each setContent() and when the
// event filter sees the button's size, font or style change.
ProfileRow::ProfileRow(int position, QWidget *parent)
    : QFrame(parent), m_position(position), m_bar(new QFrame(this)),
      m_nameButton(new QPushButton(this)), m_loading(new QLabel(this)),
      m_linkMark(new QLabel(this)), m_menuButton(new ProfileMenuButton(this))
{
    setObjectName(QStringLiteral("profileRow"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(ROW_HEIGHT);
    m_bar->setObjectName(QStringLiteral("profileBar"));
    m_bar->setFixedWidth(BAR_WIDTH);
    m_nameButton->setObjectName(QStringLiteral("profileName"));
    m_nameButton->setFlat(true);
    m_nameButton->setCursor(Qt::PointingHandCursor);
    // The button's size hint is ignored, so a long name is cut to the width left over instead of
    // widening the row.
    m_nameButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_nameButton->installEventFilter(this);
    m_loading->setObjectName(QStringLiteral("profileLoading"));
    m_loading->hide();
    constexpr int MARK_SIDE = 16;
    m_linkMark->setObjectName(QStringLiteral("profileLinkMark"));
    m_linkMark->setPixmap(chainGlyph(MARK_SIDE, Theme::TEXT_COLOR, 2)); // sharp at 200 %
    m_linkMark->hide();

    auto *row = new QHBoxLayout(this);
    // Tight around the name: the side panel is 250 px wide, and the active name is bold.
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(4);
    row->addWidget(m_bar);
    row->addSpacing(8);
    row->addWidget(m_nameButton, 1);
    row->addWidget(m_loading);
    row->addWidget(m_linkMark);
    row->addWidget(m_menuButton);

    connect(m_nameButton, &QPushButton::clicked, this,
            [this] { emit switchRequested(m_position); });
    connect(m_menuButton, &ProfileMenuButton::renameRequested, this,
            [this] { emit renameRequested(m_position); });
    connect(m_menuButton, &ProfileMenuButton::exportRequested, this,
            [this] { emit exportRequested(m_position); });
    connect(m_menuButton, &ProfileMenuButton::deleteRequested, this,
            [this] { emit deleteRequested(m_position); });
    connect(m_menuButton, &ProfileMenuButton::linkRequested, this,
            [this] { emit linksRequested(m_position); });
}

void ProfileRow::setContent(const QString &displayName, bool active, bool switching)
{
    m_name = displayName;
    m_active = active;
    setFlag(this, "active", active);
    setFlag(m_bar, "active", active);
    setFlag(m_nameButton, "active", active);
    setFlag(m_nameButton, "switching", switching);
    // Shown untranslated, as the original did; without text while hidden, so that a screen
    // reader, which lists hidden widgets too, does not read it.
    m_loading->setText(switching ? QStringLiteral("loading...") : QString());
    m_loading->setVisible(switching);
    // The button's text may be cut, so the full name goes to the screen reader and the tooltip.
    m_nameButton->setAccessibleName(displayName);
    m_nameButton->setToolTip(displayName);
    // After the flags, because the active name is bold and so wider; measured earlier, it would be
    // cut for the wrong font.
    elide();
}

void ProfileRow::setMenuTexts(const QString &renameText, const QString &exportText,
                              const QString &deleteText, const QString &menuName)
{
    // Position 0 is the row that can be neither renamed nor deleted; Export and the links entry
    // stay available there.
    m_menuButton->setEntries(renameText, exportText, deleteText, m_position != 0);
    m_menuButton->setAccessibleName(menuName);
}

// An empty `markTip` hides the mark and also clears its texts and the button's description, so
// nothing remains from an earlier link.
void ProfileRow::setLinks(const QString &menuText, const QString &markTip)
{
    m_menuButton->setLinkText(menuText);
    m_linkMark->setVisible(!markTip.isEmpty());
    m_linkMark->setToolTip(markTip);
    m_linkMark->setAccessibleName(markTip);
    // A screen reader says it with the name, which is what takes the focus.
    m_nameButton->setAccessibleDescription(markTip);
}

// Only watches: the event always goes on to the base class, so the button still handles it.
bool ProfileRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameButton &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
         event->type() == QEvent::StyleChange))
        elide();
    return QFrame::eventFilter(watched, event);
}

// Cuts from m_name and not from the text on the button, so a name returns in full once there is
// room. With 150 px inside the button, the text may take 146.
void ProfileRow::elide()
{
    const int room = m_nameButton->contentsRect().width() - 4;
    const QString shown = m_nameButton->fontMetrics().elidedText(m_name, Qt::ElideRight, room);
    // Setting a text makes the button recompute its layout, so an unchanged one is left alone.
    if (m_nameButton->text() != shown)
        m_nameButton->setText(shown);
}

void ProfileRow::setFlag(QWidget *widget, const char *name, bool value)
{
    // A property never set also reads as false. Without the isValid() test, a first call with
    // false would return here and leave the property missing, and a selector for the value false
    // would not match.
    if (widget->property(name).toBool() == value && widget->property(name).isValid())
        return;
    widget->setProperty(name, value);
    // Property selectors of the theme apply only after the style is asked again.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace zt
