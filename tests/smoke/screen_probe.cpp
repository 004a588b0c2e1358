// Prints a fingerprint of a rectangle of an X window's pixels, so that a shell script can tell
// whether a region of a running program's window has changed.
//
//   screen_probe WINDOW_ID X Y WIDTH HEIGHT
//
// Output: "<hash> <distinct colours>" on one line; exit status 1 when the window cannot be read.

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: screen_probe WINDOW_ID X Y WIDTH HEIGHT\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 1;
    const auto window = static_cast<WId>(std::strtoull(argv[1], nullptr, 0));
    const QImage image = screen
                             ->grabWindow(window, std::atoi(argv[2]), std::atoi(argv[3]),
                                          std::atoi(argv[4]), std::atoi(argv[5]))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return 1;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) colours.insert(line[x]);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()),
                           static_cast<qsizetype>(image.sizeInBytes()));
    std::printf("%s %lld\n",
                QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().constData(),
                static_cast<long long>(colours.size()));
    return 0;
}
