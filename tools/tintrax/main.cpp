// tintrax: the colour tool that Vantrel starts from Tools ▸ Colour Adjustment.
#include "VantrelVersion.h"
#include "tools/tintrax/ColourWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "Usage: tintrax [tp]\n"
    "Adjusts the colours of Vantrel's braid: the spectrum's ends, intensity, gamma, the\n"
    "display's primaries and white point, and the treble and tenor colours. Apply writes them\n"
    "to Vantrel's settings and asks a running Vantrel to rebuild its braid.\n"
    "The argument tp, which Vantrel passes, changes nothing.\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tintrax %s\n", VANTREL_VERSION_FULL);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "tp") != 0) {
            std::fprintf(stderr, "tintrax: unknown argument \"%s\"\n%s", argv[i], kUsage);
            return 2;
        }
    }
    QApplication app(argc, argv);
    CColourWindow window;
    window.show();
    return app.exec();
}
