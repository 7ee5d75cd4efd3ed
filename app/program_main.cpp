#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::puts("Kelvara: the program window is not built yet.");
    return 0;
}
