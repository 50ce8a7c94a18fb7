// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the window shows, over every page, tab, pop-up and dialog, in English and Turkish:
// each fits its widget (nothing cut or elided), and the program's Latin font has every one of
// its characters, so that no machine needs a CJK font for these languages. CTest runs it at
// 100 % and at 200 % (QT_SCALE_FACTOR=2).
#include "buttons/macro.h"
#include "panels/buttons/mouse_picture.h"
#include "panels/buttons/reset_keys_dialog.h"
#include "panels/macros/macro_editor.h"
#include "panels/macros/macro_tab.h"
#include "panels/others/reset_dialog.h"
#include "panels/others/update_dialog.h"
#include "panels/panels.h"
#include "panels/profiles/profile_list.h"
#include "panels/profiles/profile_menu_button.h"
#include "panels/profiles/profile_row.h"
#include "state/state_store.h"
#include "tests/support/page_fixture.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace zt::test;

namespace {

// Rounding of fractional advances at 200 % may differ by less than a pixel.
constexpr qreal TOLERANCE = 0.5;

// Leaves only the characters that are drawn: "<b>On</b>" becomes "On", so tags are neither
// searched for missing glyphs nor quoted in faults.
QString plainText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// A doubled ampersand is a real one and a single one only marks the shortcut letter. The doubled
// ones are parked as \x01 while the single ones are removed: "Save && &Quit" becomes "Save &
// Quit".
QString withoutMnemonic(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(u'&')
        .replace(u'\x01', u'&');
}

// The start of every fault, such as: home page: QLabel "title".
QString where(const QWidget *widget, const QString &state)
{
    return QStringLiteral("%1: %2 \"%3\"")
        .arg(state, QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

/// The program's Latin font: the first of the theme's families that is installed and is not
/// made for Chinese, so that the check does not depend on a CJK font being there or not.
std::optional<QFont> latinFont()
{
    // The families are tried in the theme's order and the first that fits wins. With none left,
    // the caller gets nullopt and skips the tests.
    for (const QString &family : Theme::fontFamilies()) {
        if (!QFontDatabase::hasFamily(family) ||
            QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
            continue;
        QFont font(family);
        font.setPixelSize(14);
        return font;
    }
    return std::nullopt;
}

/// Collects what does not fit or cannot be drawn among the visible widgets of `root` (and the
/// windows it owns).
class TextCheck
{
public:
    explicit TextCheck(QFontMetricsF latin) : m_latin(latin) {}

    // Can be called for one state after another: faults add up over the calls. The state must be
    // shown and settled first, because hidden widgets and those without width are passed over.
    void check(const QWidget *root, const QString &state)
    {
        // findChildren() returns descendants only, so the root is put in by hand.
        QList<const QWidget *> widgets{root};
        for (const QWidget *widget : root->findChildren<QWidget *>())
            widgets.append(widget);
        for (const QWidget *widget : widgets) {
            if (!widget->isVisible() || widget->width() <= 0)
                continue;
            // The first matching kind decides. Labels and buttons are measured for room as well;
            // fields, menus and tab titles are checked only for characters the font lacks.
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                checkLabel(label, state);
            else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                checkButton(button, state);
            else if (const auto *field = qobject_cast<const QLineEdit *>(widget))
                checkCharacters(field, field->text() + field->placeholderText(), state);
            else if (const auto *menu = qobject_cast<const QMenu *>(widget))
                for (const QAction *action : menu->actions())
                    checkCharacters(menu, action->text(), state);
            else if (const auto *tabs = qobject_cast<const QTabWidget *>(widget))
                for (int i = 0; i < tabs->count(); ++i)
                    checkCharacters(tabs, tabs->tabText(i), state);
        }
    }

    // Read by the test after the last state, in the order the faults were found.
    QStringList faults;

private:
    void checkLabel(const QLabel *label, const QString &state)
    {
        const QString text = plainText(label->text());
        if (text.isEmpty())
            return;
        checkCharacters(label, text, state);
        // The program's texts have no ellipsis of their own: one in a label was cut to fit.
        if (text.contains(u'\u2026'))
            fault(label, state, QStringLiteral("\"%1\" is elided").arg(text));
        // The room for the text is the contents rectangle less the label's margin on each side:
        // 100 px with a margin of 4 leaves 92.
        const QRectF room =
            QRectF(label->contentsRect())
                .adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // A wrapping label takes the width it is given and grows downwards, so only its height can
        // run short.
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                fault(label, state,
                      QStringLiteral("\"%1\" needs %2 px of height, has %3")
                          .arg(text)
                          .arg(needed)
                          .arg(label->height()));
            return;
        }
        QSizeF needed;
        // Markup can change fonts within the text, so a document lays it out. It gets the label's
        // font and no margin, as its default margin would add to the width. The height is taken as
        // one line of that font.
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(label->text());
            needed = {document.idealWidth(), QFontMetricsF(label->font()).height()};
        } else {
            // With an empty rectangle and no flags the text is not wrapped, but its own line
            // breaks count, so this is the size of all its lines.
            needed = QFontMetricsF(label->font()).boundingRect(QRectF(), 0, text).size();
        }
        // With the tolerance, 100.4 px of text passes in 100 px of room and 100.6 px is a fault.
        if (needed.width() > room.width() + TOLERANCE ||
            needed.height() > room.height() + TOLERANCE)
            fault(label, state,
                  QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                      .arg(text)
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(room.width())
                      .arg(room.height()));
    }

    // Measures the text without its mnemonic mark, which is not drawn as a character, against the
    // room the style leaves for that kind of button.
    void checkButton(const QAbstractButton *button, const QString &state)
    {
        const QString text = withoutMnemonic(button->text());
        if (text.isEmpty())
            return;
        checkCharacters(button, text, state);
        if (text.contains(u'\u2026'))
            fault(button, state, QStringLiteral("\"%1\" is elided").arg(text));

        const QFontMetricsF metrics(button->font());
        const qreal advance = metrics.horizontalAdvance(text);
        // Each branch below either sets the room or returns, so -1 never reaches the comparison at
        // the end.
        qreal room = -1;
        // Filled by hand, as the buttons' own initStyleOption() is protected. The style works out
        // its rectangles from this option.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (qobject_cast<const QPushButton *>(button)) {
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            // An icon takes its width and a gap of 4 px from the text: contents of 120 px with a
            // 16 px icon leave 100.
            room =
                contents.width() - (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        } else if (qobject_cast<const QCheckBox *>(button)) {
            // The contents rectangle leaves out the box itself, so only the space beside it
            // counts; the radio button below works the same way.
            room = button->style()
                       ->subElementRect(QStyle::SE_CheckBoxContents, &option, button)
                       .width();
        } else if (qobject_cast<const QRadioButton *>(button)) {
            room = button->style()
                       ->subElementRect(QStyle::SE_RadioButtonContents, &option, button)
                       .width();
        } else if (qobject_cast<const QToolButton *>(button)) {
            room = button->contentsRect().width();
        } else {
            // The program's own buttons tell their need by their size hint.
            if (button->sizeHint().width() > button->width())
                fault(button, state,
                      QStringLiteral("\"%1\" wants %2 px, has %3")
                          .arg(text)
                          .arg(button->sizeHint().width())
                          .arg(button->width()));
            return;
        }
        if (advance > room + TOLERANCE)
            fault(button, state,
                  QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(advance).arg(room));
    }

    // Stops at the first missing character, so a text gives at most one such fault. Surrogates are
    // skipped because half a pair is not a character that can be looked up. The code is padded to
    // four hexadecimal digits, as in U+00e9.
    void checkCharacters(const QWidget *widget, const QString &text, const QString &state)
    {
        for (const QChar c : text) {
            // Line breaks and the like are layout, not glyphs.
            if (c.isSpace() || c.category() == QChar::Other_Control || c.isSurrogate())
                continue;
            if (!m_latin.inFont(c)) {
                fault(widget, state,
                      QStringLiteral("\"%1\" has U+%2, which the Latin font lacks")
                          .arg(text)
                          .arg(c.unicode(), 4, 16, QLatin1Char('0')));
                return;
            }
        }
    }

    void fault(const QWidget *widget, const QString &state, const QString &what)
    {
        // Once per widget and fault, in the first state that shows it.
        const QString seen = QString::number(quintptr(widget)) + what;
        // The key is the widget's address with the message, without the state: a label with the
        // same fault on every tab is reported once, while two different faults of one widget both
        // appear.
        if (m_seen.contains(seen))
            return;
        m_seen.insert(seen);
        faults.append(where(widget, state) + QStringLiteral(": ") + what);
    }

    QFontMetricsF m_latin;
    QSet<QString> m_seen;
};

DevicePanels allPanels()
{
    DevicePanels panels;
    registerPanels(panels);
    return panels;
}

QList<Macro> sampleMacros()
{
    Macro copy;
    copy.name = QStringLiteral("Copy");
    // Both kinds of action are here, key and pause, and each key comes once with true and once
    // with false, so the editor shows a row for each case.
    copy.actions = {MacroAction::key(QStringLiteral("ControlLeft"), true),
                    MacroAction::pause(50),
                    MacroAction::key(QStringLiteral("KeyC"), true),
                    MacroAction::pause(50),
                    MacroAction::key(QStringLiteral("KeyC"), false),
                    MacroAction::key(QStringLiteral("ControlLeft"), false)};
    return {copy};
}

/// Lets layouts and deferred work settle before the widgets are measured.
void settle()
{
    // Handling one event can post another, as when a layout resizes a child that has a layout of
    // its own, so one round is not enough. The fixed count ends the wait even if events keep
    // coming.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// One long test walks through the window's states in order, and later states rest on earlier ones:
// the saved macro, the second configuration and the changed slot are all used further down.
class TestWindowTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Theme::apply(*qApp);
        const std::optional<QFont> font = latinFont();
        // A skip in initTestCase() skips the whole test class, so no row runs with m_latin unset.
        if (!font)
            QSKIP("none of the theme's Latin fonts is installed");
        m_latin = *font;
    }

    void everyTextFitsAndIsLatin_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en_US");
        QTest::newRow("Turkish") << QStringLiteral("tr_TR");
    }

    void everyTextFitsAndIsLatin()
    {
        QFETCH(QString, language);
        PageFixture pages(SimulatedBackend::Mode::Both, allPanels(), language);
        // A changed slot, so that its label offers to restore its default.
        QByteArray table = SimulatedMouse::factoryButtonTable();
        // Entries are four bytes long, so this overwrites bytes 16 to 19, the entry of slot 4, and
        // keeps the table's length. It is the same slot that offerRestore(4) asks for below.
        table.replace(4 * 4, 4, QByteArray::fromHex("10011d00"));
        pages.backend.cable()->setButtonTable(table);
        // One checker serves the whole row, so that repeated faults are recognised across states.
        TextCheck check{QFontMetricsF(m_latin)};
        LanguageService *languages = nullptr;

        QVERIFY(pages.openHome());
        settle();
        check.check(&pages.host, QStringLiteral("home page"));

        QVERIFY(pages.openDevice());
        // Available only once the device page is open; the dialogs built by hand below need it.
        languages = pages.document()->language();
        StateStore *store = pages.store();
        auto seeding = store->saveMacros(0, sampleMacros());
        // saveMacros() gives a task. It is waited for here because openEditor(0) at the end needs
        // the macro to be stored.
        QCoro::waitFor(seeding);
        // Adds a second row to the configuration list, the one whose menu, rename and delete are
        // opened below.
        QVERIFY(store->createProfile(QStringLiteral("Game")).ok());
        settle();
        // Only the current tab's widgets are visible, so each tab has to be selected and settled
        // before its check.
        for (const TabKey key : TAB_KEYS) {
            pages.device()->tabFrame()->select(key);
            settle();
            check.check(&pages.host, QStringLiteral("tab %1").arg(int(key)));
        }

        // Key remapping: every list of functions for a chosen slot, and the restore pop-up.
        pages.device()->tabFrame()->select(TabKey::MouseKey);
        store->setSelKeyIndex(1);
        settle();
        auto *lists = pages.device()->findChild<QTabWidget *>(QStringLiteral("assignmentTabs"));
        QVERIFY(lists);
        for (int i = 0; i < lists->count(); ++i) {
            lists->setCurrentIndex(i);
            settle();
            check.check(&pages.host, QStringLiteral("function list %1").arg(i));
        }
        auto *picture = pages.device()->findChild<MousePicture *>();
        QVERIFY(picture);
        picture->offerRestore(4);
        settle();
        // Makes sure the pop-up is really there: the check passes over hidden widgets and would
        // find nothing wrong.
        QVERIFY(child<QWidget>(picture, "restorePopup")->isVisible());
        check.check(picture, QStringLiteral("restore pop-up"));
        {
            // The block destroys the dialog before the next state, where it would otherwise still
            // be a visible child of the host.
            ResetKeysDialog dialog(languages, &pages.host);
            dialog.show();
            settle();
            check.check(&dialog, QStringLiteral("reset keys dialog"));
        }

        // The configuration list: a row's menu and the three dialogs.
        auto *list = pages.sidePanel<ProfileList>();
        QVERIFY(list);
        const QList<ProfileRow *> rows = zt::test::children<ProfileRow>(list, "profileRow");
        // Also guards the rows.at(1) calls that follow.
        QCOMPARE(rows.size(), 2);
        auto *menuButton = rows.at(1)->findChild<ProfileMenuButton *>();
        menuButton->openMenu();
        settle();
        check.check(menuButton, QStringLiteral("configuration menu"));
        // An open menu would still be visible in the states that follow.
        for (QMenu *menu : menuButton->findChildren<QMenu *>())
            menu->hide();
        child<QPushButton>(list, "createConfigButton")->click();
        settle();
        check.check(&pages.host, QStringLiteral("create dialog"));
        closeProfileDialog(pages);
        // The row's action is triggered directly, so the menu need not be opened again.
        child<QAction>(rows.at(1), "renameAction")->trigger();
        settle();
        check.check(&pages.host, QStringLiteral("rename dialog"));
        closeProfileDialog(pages);
        child<QAction>(rows.at(1), "deleteAction")->trigger();
        settle();
        check.check(&pages.host, QStringLiteral("delete dialog"));
        closeProfileDialog(pages);

        // Others: the update dialog asking, running and resuming; the reset dialog.
        {
            UpdateDialog dialog(languages, &pages.host);
            dialog.show();
            settle();
            check.check(&dialog, QStringLiteral("update dialog"));
            // The same dialog is measured in three states, since its texts change as the update
            // goes on, and it settles again before each check.
            dialog.setUpdating(true);
            dialog.setProgress(42);
            settle();
            check.check(&dialog, QStringLiteral("update dialog running"));
            dialog.setResuming(36, 40960);
            settle();
            check.check(&dialog, QStringLiteral("update dialog resuming"));
            dialog.setUpdating(false);
        }
        {
            ResetDialog dialog(languages, &pages.host);
            dialog.show();
            settle();
            check.check(&dialog, QStringLiteral("reset dialog"));
        }

        // The macro wizard's first step and the editor over a recorded macro.
        auto *macros = pages.device()->findChild<MacroTab *>();
        QVERIFY(macros);
        MacroEditor *wizard = macros->openWizard();
        settle();
        check.check(wizard, QStringLiteral("macro wizard"));
        wizard->deleteLater();
        // Index 0 is the "Copy" macro saved near the start of the test.
        MacroEditor *editor = macros->openEditor(0);
        QVERIFY(editor);
        settle();
        check.check(editor, QStringLiteral("macro editor"));
        editor->deleteLater();

        // The test fails only here, so that one run lists the faults of every state instead of
        // stopping at the first.
        if (!check.faults.isEmpty())
            QFAIL(qPrintable(check.faults.join(QLatin1Char('\n'))));
    }

private:
    // Clicks only the visible cancel buttons, as a dialog closed earlier may still be among the
    // host's children. It then settles, so that the closing is done before the next dialog opens.
    static void closeProfileDialog(PageFixture &pages)
    {
        for (QWidget *close :
             pages.host.findChildren<QWidget *>(QStringLiteral("profileDialogCancel")))
            if (close->isVisible())
                qobject_cast<QAbstractButton *>(close)->click();
        settle();
    }

    // Set once by initTestCase() and used by both language rows.
    QFont m_latin;
};

QTEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
