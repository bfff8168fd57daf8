// The program: its one application object, started by the platform.
#include "app/KeApp.h"

namespace {
KeApp theApp;
}

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
