// A build tool: writes the template for new drawings ("newdwg.twt", kept
// beside the program) as the program's own document stores a new drawing.
// Usage: make-new-drawing <path>

#include "app/KeDoc.h"

#include "platform/CWinApp.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path>\n", argv[0]);
        return 2;
    }
    CWinApp app("Tarnwick");
    std::unique_ptr<KeDoc> doc(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    if (!doc->OnNewDocument()) {
        std::fprintf(stderr, "%s: no new drawing could be made\n", argv[0]);
        return 1;
    }
    doc->EnableAutoBackup(FALSE);
    if (!doc->OnSaveDocument(argv[1])) {
        std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
