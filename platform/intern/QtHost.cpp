#include "platform/intern/QtHost.h"

#include <QApplication>
#include <QGuiApplication>

#include <clocale>

void QtHostEnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tarnwick";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);   // lives as long as the process
    std::setlocale(LC_NUMERIC, "C");
}

bool QtHostIsHeadless()
{
    QtHostEnsureApplication();
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}
