// The baseline of "estabilidad --informe": a bare QCoreApplication that prints one line.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << QStringLiteral("Estabilidad Analítica para Muestras Dependientes") << Qt::endl;
    return 0;
}
