// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt Widgets window that says on stderr when its first frame was put on the screen (as
// the program's home page says it, from the event loop after the first paint): the floor that
// zt_bench_demo holds the program's start against. Its size comes as two arguments (the
// program's window size), so that both paint the same area. A third argument, "text", has it
// draw one line of text: a window that shows text reads the system's font configuration
// first, which a window without any never does.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class BareWindow : public QWidget
{
public:
    bool withText = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (withText)
            QPainter(this).drawText(rect(), Qt::AlignCenter, QStringLiteral("Found 2 devices"));
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                std::fputs("bare window's first frame shown\n", stderr);
                std::fflush(stderr);
            });
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    BareWindow window;
    window.withText = args.value(3) == QLatin1String("text");
    window.resize(args.value(1, QStringLiteral("800")).toInt(),
                  args.value(2, QStringLiteral("600")).toInt());
    window.show();
    return QApplication::exec();
}
