#include "platform/QtHost.h"

#include <QApplication>

#include <clocale>

QApplication* EnsureQtApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance())
        return qobject_cast<QApplication*>(existing);
    // Qt keeps references to both for the application's lifetime.
    static int argc = 1;
    static char name[] = "tarnwick";
    static char* argv[] = {name, nullptr};
    // Never deleted: it lives as long as the process, and the layer's
    // static objects (fonts, screen image) may still use it at exit.
    auto* app = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return app;
}
