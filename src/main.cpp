#include "src/main_window.h"
#include "src/shell.h"

#include <QLabel>

namespace {

// The pages of the window. The home page is an empty area until its content arrives.
QWidget *makePage(const zt::Route &route, QObject *)
{
    if (route.page == zt::Route::Page::NotFound) {
        auto *label = new QLabel(QStringLiteral("404: This page could not be found."));
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    return new QWidget;
}

} // namespace

int main(int argc, char **argv)
{
    return zt::runShell(
        argc, argv, [](zt::Shell &shell) { shell.window()->pageHost()->setPageFactory(makePage); });
}
