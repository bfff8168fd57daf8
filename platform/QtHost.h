// The one Qt application object of the process. Internal to the platform
// layer: only platform sources include this header; the system's code never
// sees Qt.
#pragma once

class QApplication;

// Makes the application object when none exists yet (with a program name
// and no arguments, since ours come through the platform's command line)
// and returns it; null when a Qt application object of another kind runs.
// Qt sets the process locale from the environment when it starts; the
// numeric part is put back to "C" at once, so that numbers in files and
// formats read and write the same whatever the user's locale.
QApplication* EnsureQtApplication();
