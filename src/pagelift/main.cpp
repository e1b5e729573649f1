// pagelift: hands the page shown in an outside browser over to Fferry.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagelift"));
    return 0;
}
