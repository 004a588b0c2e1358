// The floor of the programs' start-up (startup_bench.cpp): a Qt Widgets program that creates its
// QApplication on Qt's offscreen platform and ends at once, or, with --construct-nothing, ends
// before it constructs anything (what linking Qt Widgets alone costs).
#include <QApplication>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--construct-nothing") == 0) return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return 0;
}
