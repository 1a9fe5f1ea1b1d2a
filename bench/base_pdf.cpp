// The baseline of "estabilidad --pdf-resultados": a bare QGuiApplication on the offscreen
// platform that draws one line of text on one QPdfWriter page at 600 dpi, in memory, and
// writes the PDF to standard output.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter escritor(&pdf);
        escritor.setResolution(600);
        QPainter pintor(&escritor);
        pintor.setFont(QFont(QStringLiteral("Arial"), 10));
        pintor.drawText(600, 600, QStringLiteral("Estabilidad Analítica para Muestras Dependientes"));
    }
    QFile salida;
    salida.open(stdout, QIODevice::WriteOnly);
    return salida.write(pdf.data()) == pdf.size() ? 0 : 1;
}
