// pagelift: hands a listing page saved from any browser over to Fferry.
#include "pagelift/page_catcher.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // A widget application only for the boxes it may show (a missing page,
    // the address question); it shows no window of its own.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagelift"));
    return ff::pagelift::RunPagelift(QApplication::arguments().mid(1));
}
