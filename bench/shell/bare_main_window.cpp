// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up baseline: a bare Qt program that shows an empty main window of the editor's
// default size and, once idle, closes it and ends, as the editor does under
// ORVANDEL_EXIT_WHEN_IDLE=1.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(800, 600);
    w.show();
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    return QApplication::exec();
}
