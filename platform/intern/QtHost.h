// Inside the layer only: the Qt application beneath it. Nothing outside
// platform/ includes this header.
#pragma once

// Makes sure a QApplication exists, creating one with the program's name
// when none does. Qt sets the process locale from the environment when it
// starts; the C numeric locale is restored afterwards, so numbers in files
// read and write the same everywhere.
void QtHostEnsureApplication();

// TRUE when the window system is one nobody can look at (offscreen, minimal).
bool QtHostIsHeadless();
