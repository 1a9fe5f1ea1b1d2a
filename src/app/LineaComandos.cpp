#include "app/LineaComandos.h"
#include "core/study/ValidaCaptura.h"
#include "core/calc/CalculoEstabilidad.h"
#include "core/files/ArchivoW07.h"
#include "ui/print/LienzoQt.h"
#include "core/print/PaginasImpresas.h"
#include "core/report/LineasInforme.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/calc/DetalleEstadistico.h"
#include "core/print/Grafica.h"
#include "core/report/Exportacion.h"
#include "core/rtl/Conversiones.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

namespace {
// Runs the work; a failure's message goes to the error stream and gives status 1.
int ejecuta(QTextStream &errores, const std::function<void()> &trabajo)
{
    try {
        trabajo();
        return 0;
    } catch (const ErrorAplicacion &e) {
        errores << MensajeConPunto(e.mensaje()) << Qt::endl;
    } catch (const std::exception &e) {
        errores << MensajeConPunto(QString::fromLocal8Bit(e.what())) << Qt::endl;
    }
    return 1;
}

// The study in the file, once the completeness check has passed.
TEstudio estudioCompleto(const QString &archivo)
{
    TEstudio estudio = AbreW07(archivo);
    if (const auto fallo = PrimerFalloCaptura(estudio))
        throw ErrorAplicacion(fallo->mensaje);
    return estudio;
}
} // namespace

int InformeEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores)
{
    return ejecuta(errores, [&] {
        const TEstudio estudio = estudioCompleto(archivo);
        TResultados resultados;
        CalculaEstabilidad(estudio, resultados);
        for (const QString &linea : LineasInforme(estudio, resultados))
            salida << linea << '\n';
        salida.flush();
    });
}

int PaginaEnPdf(PaginaPdf pagina, const QString &pdf, const QString &archivo, QTextStream &errores)
{
    return ejecuta(errores, [&] {
        if (pagina == PaginaPdf::InfoGeneral) {
            const TEstudio estudio = AbreW07(archivo);
            ImprimePdf(pdf, [&](Lienzo &lienzo) { ImprimeInfoGeneral(lienzo, estudio); });
        } else {
            const TEstudio estudio = estudioCompleto(archivo);
            TResultados resultados;
            CalculaEstabilidad(estudio, resultados);
            ImprimePdf(pdf, [&](Lienzo &lienzo) {
                if (pagina == PaginaPdf::Resultados)
                    ImprimeResultados(lienzo, estudio, resultados);
                else
                    ImprimeGrafica(lienzo, estudio, resultados);
            });
        }
    });
}

int GraficaEnSvg(const QString &svg, const QString &archivo, QTextStream &errores)
{
    return ejecuta(errores, [&] {
        const TEstudio estudio = estudioCompleto(archivo);
        TResultados resultados;
        CalculaEstabilidad(estudio, resultados);
        const TDatosGrafica datos = DatosGrafica(estudio, resultados);
        // A row of about 48 pixels per condition under a fixed head and axis.
        const QSize tamano(960, 220 + 48 * int(datos.intervalos.size()));
        ImprimeSvg(svg, tamano, datos.titulo, [&](Lienzo &lienzo) {
            constexpr int Margen = 16;
            DibujaGrafica(lienzo, datos,
                          TAreaGrafica{Margen, Margen, tamano.width() - 2 * Margen, tamano.height() - 2 * Margen}, 10);
        });
    });
}

int CsvEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores)
{
    return ejecuta(errores, [&] {
        const TEstudio estudio = estudioCompleto(archivo);
        TResultados resultados;
        CalculaEstabilidad(estudio, resultados);
        const QByteArray csv =
            ResultadosCsv(estudio, resultados, DetalleEstadistico(estudio, resultados), SeparadorDecimal());
        // The bytes as they are: a text stream would drop the byte-order mark.
        salida.flush();
        if (QIODevice *dispositivo = salida.device())
            dispositivo->write(csv);
        else
            salida << QString::fromUtf8(csv);
    });
}

int JsonEnSalida(const QStringList &archivos, QTextStream &salida)
{
    QJsonArray estudios;
    int estado = 0;
    for (const QString &archivo : archivos) {
        QString mensaje;
        try {
            const TEstudio estudio = estudioCompleto(archivo);
            TResultados resultados;
            CalculaEstabilidad(estudio, resultados);
            estudios.append(ResultadosJson(archivo, estudio, resultados, DetalleEstadistico(estudio, resultados)));
            continue;
        } catch (const ErrorAplicacion &e) {
            mensaje = e.mensaje();
        } catch (const std::exception &e) {
            mensaje = QString::fromLocal8Bit(e.what());
        }
        estudios.append(ErrorJson(archivo, MensajeConPunto(mensaje)));
        estado = 1;
    }
    salida << QString::fromUtf8(QJsonDocument(estudios).toJson(QJsonDocument::Indented));
    salida.flush();
    return estado;
}
